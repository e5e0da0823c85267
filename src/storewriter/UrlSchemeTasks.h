// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace jv {

// The query values of the URL action "add": each absent (no item of that name, or one without
// "=") or a text, possibly empty.
struct UrlAddParameters
{
    std::optional<QString> title;
    std::optional<QString> multiple;
    std::optional<QString> list;
    std::optional<QString> priority;
    std::optional<QString> url;
    std::optional<QString> notes;
    std::optional<QString> due;
    std::optional<QString> dueAfter;
    std::optional<QString> start;
    std::optional<QString> alarm;
    std::optional<QString> location;
    std::optional<QString> subtasks;
};

// Building the reminders of the URL action "add". Any program or web page can open such a URL,
// so the number of tasks one URL makes and the length of their titles are capped.
namespace UrlSchemeTasks {

inline constexpr int kMaxTitles = 100;
inline constexpr int kMaxTitleLength = 1000;

// The titles to create: with "multiple" exactly 1, one per non-blank line (trimmed of spaces
// and tabs), else the title as it is. At most kMaxTitles, each cut to kMaxTitleLength.
QStringList titles(const UrlAddParameters &parameters);

// The text cut to at most `length` UTF-16 units at the last character boundary that fits, so
// that no character (an emoji, a letter with its accents) is cut in half.
QString cutAtCharacterBoundary(const QString &text, qsizetype length);

// The text of the URL action "smartadd" as it becomes one task (line breaks and all): cut to
// kMaxTitleLength. The confirmation shows exactly this one title.
QString smartAddText(const QString &text);

// The non-blank lines of a text, trimmed of spaces and tabs, in order.
QStringList nonBlankLines(const QString &text);

// A base-10 integer with an optional sign and nothing else.
std::optional<qint64> integerValue(const std::optional<QString> &text);

// The store priority of "priority": 0 none, 1 low (9), 2 medium (5), 3 or more high (1); none
// for a negative value or a text that is no integer.
std::optional<int> storePriority(const std::optional<QString> &priority);

// The moment a date text names, read with the fixed format "yyyy-MM-dd HH:mm" (POSIX locale,
// Gregorian calendar) in the local time zone: "2024-05-17" (00:00), "2024-05-17 10:30",
// "10:30" (today, else tomorrow), "05-17 10:30" and "05-17" (this year, else next year).
std::optional<QDateTime> dateFromURLText(const QString &text, const QDateTime &now);

// The reminder for one title: notes, url, subtasks, priority, dates, alarms and location alarm
// from the parameters; no calendar.
calstore::Reminder reminderForTitle(const QString &title, const UrlAddParameters &parameters,
                                    const QDateTime &now);

} // namespace UrlSchemeTasks

// One run of the URL action "add": saves one reminder per title, a second apart on a timer so
// that the main thread never waits, then reports the stable identifier of the last reminder
// that was saved. Deletes itself when done.
class UrlSchemeTaskRun : public QObject
{
    Q_OBJECT

public:
    using SaveTitle = std::function<std::optional<QString>(const QString &title)>;
    using Finished = std::function<void(int saved, const QString &lastIdentifier)>;

    // `save` saves one title and gives its stable identifier, or none when the save failed.
    static void start(const QStringList &titles, SaveTitle save, Finished finished);

private:
    UrlSchemeTaskRun(const QStringList &titles, SaveTitle save, Finished finished);
    void saveNext();

    QStringList m_titles;
    SaveTitle m_save;
    Finished m_finished;
    qsizetype m_next = 0;
    int m_saved = 0;
    QString m_lastIdentifier;
};

} // namespace jv
