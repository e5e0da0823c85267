// SPDX-License-Identifier: GPL-3.0-or-later

#include "DayNotices.h"

#include "NoticeIdentifiers.h"
#include "model/JVFormatter.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Builds the daily start and end notices from a time setting. A request is made only after the
// state check and the time parsing succeed; its text then gets a random emoji, and an empty result
// means there is no notice to schedule.
constexpr int kTodayFinishedState = 100;

} // namespace

QString cheerSuffix(quint32 random)
{
    // The bands are tested from the top down, so each needs only its lower bound: 128 becomes 28,
    // which fails 31 and matches 26. Values 0 to 10 keep the initial emoji.
    const quint32 r = random % 100;
    char32_t emoji = U'\U0001F970';
    QString presentation;
    if (r >= 91)
        emoji = U'\U0001F44D';
    else if (r >= 81)
        emoji = U'\U0001F60E';
    else if (r >= 71)
        emoji = U'\U0001F609';
    else if (r >= 61)
        emoji = U'\U0001F600';
    else if (r >= 51) {
        // This character also has a plain text form; the variation selector U+FE0F appended to it
        // asks for the emoji form.
        emoji = U'\u263A';
        presentation = QChar(0xFE0F);
    } else if (r >= 41)
        emoji = U'\U0001F44B';
    else if (r >= 31) {
        emoji = U'\u2764';
        presentation = QChar(0xFE0F);
    } else if (r >= 26)
        emoji = U'\U0001F389';
    else if (r >= 21)
        emoji = U'\U0001F308';
    else if (r >= 11)
        emoji = U'\U0001F60D';
    return QStringLiteral(". ") + QString::fromUcs4(&emoji, 1) + presentation;
}

std::optional<QTime> dayNoticeTime(const QString &setting)
{
    if (setting.isEmpty())
        return std::nullopt;
    const std::optional<QDateTime> parsed =
        JVFormatter::shared().hourTimeFormatter().dateFromString(setting);
    if (!parsed || !parsed->isValid())
        return std::nullopt;
    // Rebuilt from hour and minute alone, so the notice falls on the full minute.
    return QTime(parsed->time().hour(), parsed->time().minute());
}

std::optional<NoticeRequest> dayNoticeRequest(DayNotice which, const QString &setting,
                                              std::optional<int> todayViewState, quint32 random)
{
    // An empty optional compares unequal to the number, so an unknown state also gives no end
    // notice.
    if (which == DayNotice::End && todayViewState != kTodayFinishedState)
        return std::nullopt;
    const std::optional<QTime> time = dayNoticeTime(setting);
    if (!time)
        return std::nullopt;
    NoticeRequest request;
    const bool start = which == DayNotice::Start;
    request.identifier = start ? NoticeIdentifiers::TodayStart : NoticeIdentifiers::TodayEnd;
    request.body = (start ? QCoreApplication::translate("DayNotices", "Start the day")
                          : QCoreApplication::translate("DayNotices", "Finish the day")) +
                   cheerSuffix(random);
    request.userInfo.insert(NoticeIdentifiers::TodayKey,
                            start ? QStringLiteral("start") : QStringLiteral("end"));
    request.trigger = NoticeTrigger::daily(*time);
    return request;
}

} // namespace jv
