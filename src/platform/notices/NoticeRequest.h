// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QVariantMap>

#include <optional>

namespace jv {

// When a local notice fires. A one-off trigger names a wall-clock date and time; without a time
// zone it is floating (it follows whatever zone the computer is in when it fires), with one it
// is that moment in that zone. A daily trigger fires every day at its time of day, floating.
struct NoticeTrigger
{
    enum class Kind { Once, Daily };

    Kind kind = Kind::Once;
    QDate date;            // one-off only
    QTime time;            // time of day, to the second
    QByteArray timeZoneId; // one-off only; empty: floating

    static NoticeTrigger once(const QDateTime &moment, const QByteArray &timeZoneId = {});
    static NoticeTrigger daily(const QTime &time);

    // The first moment strictly after `now` at which the trigger fires; none for a one-off
    // trigger whose moment has passed (it never fires) or an invalid trigger.
    std::optional<QDateTime> nextFireDate(const QDateTime &now) const;

    QJsonObject toJson() const;
    // Reads what `toJson()` wrote; anything unreadable gives an invalid trigger, which never
    // fires.
    static NoticeTrigger fromJson(const QJsonObject &object);

    bool operator==(const NoticeTrigger &) const = default;
};

// One button of a notice category.
struct NoticeButton
{
    QString identifier;
    QString title;

    bool operator==(const NoticeButton &) const = default;
};

// One local notice as the application asks for it. A request with the identifier of a pending
// one replaces it.
struct NoticeRequest
{
    QString identifier;
    QString title;
    QString subtitle;
    QString body;
    QString sound; // file name of the sound (".wav" included); empty: the default sound
    QString categoryIdentifier;
    QVariantMap userInfo;
    bool timeSensitive = false;
    NoticeTrigger trigger;

    QJsonObject toJson() const;
    static NoticeRequest fromJson(const QJsonObject &object);

    bool operator==(const NoticeRequest &) const = default;
};

// The text with "&", "<" and ">" escaped, for a notification server that reads markup.
QString escapeNoticeMarkup(const QString &text);

} // namespace jv

Q_DECLARE_METATYPE(jv::NoticeRequest)
