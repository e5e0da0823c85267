// SPDX-License-Identifier: GPL-3.0-or-later

#include "NoticeRequest.h"

#include <QJsonValue>
#include <QTimeZone>

namespace jv {

// Works out when a notice trigger fires next and carries triggers and requests to and from JSON. A
// trigger holds wall-clock parts, not an instant, so nextFireDate works the moment out afresh from
// the time it is given. Reading reports no failure: missing or malformed fields become empty or
// invalid values, and a trigger without a valid time, or a one-off without a valid date, then
// yields no fire date. A request's JSON nests its trigger's, and the keys must stay the same in
// the writing and reading methods.
NoticeTrigger NoticeTrigger::once(const QDateTime &moment, const QByteArray &timeZoneId)
{
    NoticeTrigger trigger;
    trigger.kind = Kind::Once;
    // For 12:00 UTC on a January day and the zone Europe/Berlin this keeps 13:00 and that day's
    // date; nextFireDate joins them with the same zone and gets 12:00 UTC back.
    const QDateTime wall =
        timeZoneId.isEmpty() ? moment.toLocalTime() : moment.toTimeZone(QTimeZone(timeZoneId));
    trigger.date = wall.date();
    trigger.time = wall.time();
    trigger.timeZoneId = timeZoneId;
    return trigger;
}

NoticeTrigger NoticeTrigger::daily(const QTime &time)
{
    NoticeTrigger trigger;
    trigger.kind = Kind::Daily;
    trigger.time = time;
    return trigger;
}

std::optional<QDateTime> NoticeTrigger::nextFireDate(const QDateTime &now) const
{
    if (!time.isValid())
        return std::nullopt;
    if (kind == Kind::Daily) {
        const QDateTime localNow = now.toLocalTime();
        QDateTime candidate(localNow.date(), time);
        // Equality counts as past, or a caller passing the moment that just fired would get it
        // again: for 09:00, a call at 08:59 gives today, one at exactly 09:00 gives tomorrow.
        if (candidate <= now)
            candidate = QDateTime(localNow.date().addDays(1), time);
        return candidate;
    }
    if (!date.isValid())
        return std::nullopt;
    // Without a zone the parts are read in the system's zone at this call, so the same trigger can
    // give another instant after that zone changes.
    const QDateTime moment =
        timeZoneId.isEmpty() ? QDateTime(date, time) : QDateTime(date, time, QTimeZone(timeZoneId));
    if (!moment.isValid() || moment <= now)
        return std::nullopt;
    return moment;
}

QString escapeNoticeMarkup(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // One pass over the source text, so the ampersands that the replacements bring in are not
    // escaped again.
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

QJsonObject NoticeTrigger::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("repeats"),
                  kind == Kind::Daily ? QStringLiteral("daily") : QStringLiteral("once"));
    if (kind == Kind::Once)
        object.insert(QStringLiteral("date"), date.toString(Qt::ISODate));
    // Milliseconds are dropped here: 08:30:15.250 is read back as 08:30:15.
    object.insert(QStringLiteral("time"), time.toString(QStringLiteral("HH:mm:ss")));
    if (!timeZoneId.isEmpty())
        object.insert(QStringLiteral("timeZone"), QString::fromUtf8(timeZoneId));
    return object;
}

NoticeTrigger NoticeTrigger::fromJson(const QJsonObject &object)
{
    NoticeTrigger trigger;
    // Anything but "daily", a missing key included, reads as one-off; an empty object then has no
    // valid date or time and does not fire.
    trigger.kind = object.value(QStringLiteral("repeats")).toString() == QStringLiteral("daily")
                       ? Kind::Daily
                       : Kind::Once;
    if (trigger.kind == Kind::Once)
        trigger.date =
            QDate::fromString(object.value(QStringLiteral("date")).toString(), Qt::ISODate);
    trigger.time = QTime::fromString(object.value(QStringLiteral("time")).toString(),
                                     QStringLiteral("HH:mm:ss"));
    const QByteArray zone = object.value(QStringLiteral("timeZone")).toString().toUtf8();
    if (!zone.isEmpty() && QTimeZone::isTimeZoneIdAvailable(zone))
        trigger.timeZoneId = zone;
    return trigger;
}

QJsonObject NoticeRequest::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("identifier"), identifier);
    object.insert(QStringLiteral("title"), title);
    object.insert(QStringLiteral("subtitle"), subtitle);
    object.insert(QStringLiteral("body"), body);
    object.insert(QStringLiteral("sound"), sound);
    object.insert(QStringLiteral("category"), categoryIdentifier);
    object.insert(QStringLiteral("userInfo"), QJsonObject::fromVariantMap(userInfo));
    object.insert(QStringLiteral("timeSensitive"), timeSensitive);
    object.insert(QStringLiteral("trigger"), trigger.toJson());
    return object;
}

NoticeRequest NoticeRequest::fromJson(const QJsonObject &object)
{
    const auto text = [&](const char *key) {
        return object.value(QLatin1StringView(key)).toString();
    };
    NoticeRequest request;
    request.identifier = text("identifier");
    request.title = text("title");
    request.subtitle = text("subtitle");
    request.body = text("body");
    request.sound = text("sound");
    request.categoryIdentifier = text("category");
    request.userInfo = object.value(QStringLiteral("userInfo")).toObject().toVariantMap();
    request.timeSensitive = object.value(QStringLiteral("timeSensitive")).toBool();
    request.trigger = NoticeTrigger::fromJson(object.value(QStringLiteral("trigger")).toObject());
    return request;
}

} // namespace jv
