// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "StepRows.h"

#include <QList>
#include <QString>
#include <QTime>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jv {

// What the step editor's controls write into a step, without widgets: the date kinds and their
// codes, the fixed repeat rules, the prompt kinds, the checks and last writes of Done and how
// the finished step enters the step list.
namespace StepValues {

// --- dates (due, start and alert date steps)
struct DateItem
{
    QString title;
    int detailType = 0; // the relative kind stands for 101 to 110
};
// The pop-up of a due-date step has sixteen kinds, the others four.
QList<DateItem> dateItems(int stepType);
int timeItem(int stepType);
int relativeItem(int stepType);
// The kind an existing step shows: its "detailType" read for the step's type ("None" for what
// the type does not know).
int dateItemOf(int stepType, const QVariantMap &step);
// 101 + 2 × unit (0 minutes .. 4 months; anything else months), + 1 for "-".
int relativeCode(int unitSegment, bool minus);
int unitOfCode(int code);
bool isMinusCode(int code);
// A stored time: "HH:mm", also with one hour digit ("9:00"); none when it does not read.
std::optional<QTime> parseHourTime(const QString &text);
QString hourTimeText(const QTime &time);
// Choosing a kind in the pop-up: its code, "09:00" for a time, 101 and 1 for a relative date.
// Earlier keys stay.
void chooseDateItem(QVariantMap &step, int item);

// --- repeat steps
// The rule dictionary of a fixed item (1 "Weekdays" .. 7 "Every Year"); empty for 0 "None" and
// the others. `after` adds "after" true.
QVariantMap fixedRepeatRule(int item, bool after);
QStringList repeatItemTitles();
constexpr int kRepeatCustomItem = 8;
// The item a stored rule shows: none (-1) without a rule, the fixed item whose text equals the
// rule's description, else "Custom".
int repeatItemOf(const QVariantMap &ruleDictionary);
bool repeatsAfterCompletion(const QVariantMap &ruleDictionary);

// --- prompt steps
QStringList promptItemTitles();
constexpr int kPromptSelectItem = 8;
bool promptShowsReplace(int kind);
bool promptShowsAtStart(int kind);
// Stores the kind; a kind other than "Select" drops the options.
void choosePromptKind(QVariantMap &step, int kind);

// --- Done
// What Done reads from the controls that do not write at once.
struct DoneInputs
{
    QString tagText;
    int dateItem = -1;
    QTime time;
    bool timeFromToday = true; // "Calculate from Today when Overdue" of the time row
    QString numberText;
    bool minus = false;
    int unitSegment = 0;
    bool dateFromToday = true; // the same box of the relative row
};
// Finishes the step by its type; a text for the user when it cannot be saved as it is.
std::optional<QString> finishStep(QVariantMap &step, const DoneInputs &inputs);
// Puts the finished step into the list: a new step as the chosen row's steps (the edited step
// when the row stands for one), an edited one in its place.
void commitStep(QList<QVariantMap> &steps, int currentIndex, std::optional<StepRows::Row> row,
                const QVariantMap &step);

// The value line of text, list and tag-list steps; `listTitle` names one list by identifier.
QString valueSummary(const QVariantMap &step,
                     const std::function<QString(const QString &)> &listTitle);

} // namespace StepValues
} // namespace jv
