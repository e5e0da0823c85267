// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace jv::PrefNewTaskRules {

// The day offset that means no date.
constexpr int kNoDate = -100;

// Which value a relative-date sheet of the New Task tab edits; the sheet carries it as its tag.
enum Which { StartDate = 1, DueDate = 2, Alert = 3 };

// A stored "HH:mm" time as minutes of the day; none when the text is not of that form.
std::optional<int> minutesOfDay(const QString &text);
QString timeString(int minutes);

// "jvNewTaskDefault" as stored, its absent fields read as their registered defaults.
QVariantMap read();
void write(const QVariantMap &defaults);

// A start (or due) day and time chosen in the sheet; the other date follows so that both are
// set, the start is not after the due day and, on one day, not later than the due time.
void startSelected(QVariantMap &defaults, int day, int minutes);
void dueSelected(QVariantMap &defaults, int day, int minutes);
// None in the start sheet: the start becomes the due date. None in the due sheet: no dates.
void startCleared(QVariantMap &defaults);
void dueCleared(QVariantMap &defaults);

// "Next day, 18:00"; the day alone for no time ("" or "00:00") or no date ("-").
QString dateLabel(int day, const QString &time);
QString dueLabel(const QVariantMap &defaults);
// "-" when the start is the due date and time.
QString startLabel(const QVariantMap &defaults);
// "alertTimeString" in the short time style, "-" when empty or unreadable.
QString alertTimeLabel(const QString &alertTime);
// "All", "None" or the words of the switches on, joined by ", ".
QString contextualSummary(bool list, bool date, bool time, bool smartList);
QString contextualSummary();

} // namespace jv::PrefNewTaskRules
