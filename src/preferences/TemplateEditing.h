// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PrefReorder.h"

#include "model/List.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace jv {

// The rules of the template and automation sheets, without widgets.
namespace TemplateEditing {

// --- reordering by drag: rows dropped above row `row`, moved in the order given by the
// preference tables' one reorder rule.
template<typename T>
void moveRows(QList<T> &items, const QList<int> &rows, int row)
{
    PrefReorder::move(items, rows, row);
}

// --- templates
// A copy of the template titled with its title and " 2"; none without a text title.
std::optional<QVariantMap> duplicated(const QVariantMap &record);

// --- template tasks
enum class DateRow { Start = 1, Due = 2, Alert = 3 };
// The keys of a date row: minutes, day, time.
struct DateKeys
{
    QString minutes;
    QString day;
    QString time;
};
DateKeys dateKeys(DateRow row);
// The text of a date row; `shown` false when the row has no value in the task's mode.
struct DateText
{
    QString text;
    bool shown = false;
    bool keepsText = false; // the stored value cannot be read: the old text stays
};
DateText dateText(const QVariantMap &task, DateRow row, bool relativeTime);
// What the relative-date sheet answered.
struct RelativeDateAnswer
{
    bool relativeTime = false;
    bool none = false;
    int minutes = 0; // relative time
    qint64 days = 0; // day mode
    QString time;    // day mode, "HH:mm"
};
// Applies the answer for the row: switches the mode (dropping the other mode's keys) and keeps
// the start before the due date.
void applyRelativeDate(QVariantMap &task, bool &relativeTime, DateRow row,
                       const RelativeDateAnswer &answer);
// The delete button of a date row.
void deleteDate(QVariantMap &task, DateRow row);
// The sheet's opening count and unit for stored minutes: hours for 1440 or more or a multiple
// of 60, else minutes; 1 minute when unreadable.
std::pair<int, int> minutesToCountAndUnit(const QVariant &stored);
// The priority item (0 "•", 1 "!", 2 "!!", 3 "!!!") for a stored priority, and back.
int priorityItem(const QVariant &stored);
int priorityForItem(int item);
// The keys of the other mode, removed on Done.
void removeOtherModeKeys(QVariantMap &task, bool relativeTime);

// --- automations
// Whether the quick action is offered to automations: none with a step that needs the user or
// the screen (delete, open link, open elsewhere, questions, the current location).
bool isOfferedQuickAction(const QVariantMap &quickAction);
QList<QVariantMap> offeredQuickActions(const QList<QVariantMap> &quickActions);
// The lists offered: those with an identifier, without the saved searches under the "Recent
// Searches" folder.
QList<List> offeredLists(const QList<List> &lists, const QString &recentSearchesTitle);
// The record "Add" appends.
QVariantMap newAutomation(const QList<QVariantMap> &quickActions,
                          const QList<QVariantMap> &templates);
// Showing a record: its "date" set when missing, the keys of the other type removed, the first
// quick action or template put in when it has none.
QVariantMap shownAutomation(QVariantMap record, const QList<QVariantMap> &quickActions,
                            const QList<QVariantMap> &templates, qint64 nowSeconds);
// The row's title and description.
QString automationTitle(const QVariantMap &record);
QString automationDescription(const QVariantMap &record);
// The repeat items and the rule dictionaries they build (index 7 "Custom" builds none).
QStringList repeatItems();
std::optional<QVariantMap> repeatRuleDictionary(int item);
// The repeat item of a stored record: "Every Day" without a rule, the item of the rule's
// description, else "Custom".
int repeatItem(const QVariantMap &record);

} // namespace TemplateEditing
} // namespace jv
