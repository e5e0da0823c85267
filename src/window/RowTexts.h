// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace jv {

class JVItem;

// The texts a task or event row shows beside its title, as free functions without state: they
// read the settings and the shared formatters at every call and take the view state's days
// from their caller. The task list, the board and the Today and Next page rows call them.

// The text with the tags taken out (each tag once, only as a word of its own, with one
// neighbouring blank) and the found tags in the order of `tags`, joined by blanks.
std::pair<QString, QString> splitTagsFromText(const QStringList &tags, const QString &text);

// The system's word for the day (today, tomorrow ...) where it has one, else the one-line date.
QString dayText(const QDateTime &date);
// The same with the weekday before the system's word.
QString relativeDayText(const QDateTime &date);

// The days an open task is overdue from, as the view state holds them: today in the list and
// day views and the boards, the first day of this week in the week view and of this month (or of
// the five weeks from this week) in the month view. Without the day of the view no task is
// overdue and none shows a date.
struct OverdueDays
{
    std::optional<QDateTime> today{};
    std::optional<QDateTime> thisWeek{};
    std::optional<QDateTime> thisMonth{};
};

// The date line of a row. `eventStart` and `eventEnd` are given for events only (the end of an
// all-day event one second earlier); `sectionSubtitle` is a board column's subtitle.
struct RowDateOptions
{
    int dateFormat = 0;
    QString sortKey{};
    int currentView = 0;
    std::optional<QDateTime> eventStart{};
    std::optional<QDateTime> eventEnd{};
    int duration = 0;
    QString sectionSubtitle{};
    OverdueDays overdueDays{};
};
QString rowDateText(const JVItem &item, const RowDateOptions &options);
// The same date without the program's relative words, for the "(...)" of the duration option.
QString rowAbsoluteDateText(const JVItem &item, const std::optional<QDateTime> &eventStart,
                            const std::optional<QDateTime> &eventEnd);

// The names of the check and event images by the settings "taskIcon" and "v3JV2EventIcon".
QString checkOnImage();
QString checkOffImage();
QString calendarEventImage();

} // namespace jv
