// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "platform/calstore/CalendarTypes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace jv {

// The values the application's intents carry. An intent is the dictionary of its parameters
// by name ("list", "title", "dueDate", ...): a parameter left empty is absent, an enumeration
// left empty reads 0. Over the session bus the same dictionary is an a{sv}.

// The response codes of every intent (0 to 6).
enum class IntentResponseCode {
    Unspecified = 0,
    Ready = 1,
    ContinueInApp = 2,
    InProgress = 3,
    Success = 4,
    Failure = 5,
    FailureRequiringAppLaunch = 6,
};
std::optional<IntentResponseCode> intentResponseCodeFromRaw(qint64 raw);

// `ShortcutsListView` 0 unknown, 1 list, 2 day, 3 week, 4 month, 5 to 8 the boards by date,
// priority, list and tag.
inline constexpr int kShortcutsListViewCount = 9;
// `ShortcutsPriority` 0 unknown, 1 none, 2 low, 3 medium, 4 high.
inline constexpr int kShortcutsPriorityCount = 5;
// `ShortcutsGetTaskType` 0 unknown, 1 all, 2 list, 3 title.
enum class ShortcutsGetTaskType { Unknown = 0, All = 1, List = 2, Title = 3 };
// `ShortcutsIsCompleted` 0 unknown, 1 completed, 2 not completed.
enum class ShortcutsIsCompleted { Unknown = 0, Completed = 1, NotCompleted = 2 };
// `ShortcutsHasSubtasks` 0 unknown, 1 any subtask, 2 a completed one, 3 an open one.
enum class ShortcutsHasSubtasks {
    Unknown = 0,
    HasSubtasks = 1,
    HasCompletedSubtasks = 2,
    HasIncompleteSubtasks = 3
};

// A task as an intent names it and as answers describe it.
struct ShortcutsTask
{
    QString identifier; // the task's `externalIdentifier`
    QString displayString;
    QString taskIdentifier; // the same identifier, for the user's shortcuts; never read back

    static ShortcutsTask forItem(const JVItem &item);
    static ShortcutsTask forIdentifier(const QString &identifier, const QString &title);
    QVariantMap toMap() const;
    bool operator==(const ShortcutsTask &) const = default;
};

// One answer: the code, and what the intent's response carries.
struct IntentResponse
{
    IntentResponseCode code = IntentResponseCode::Unspecified;
    std::optional<QList<ShortcutsTask>> tasks; // get tasks: `result` is an array
    std::optional<ShortcutsTask> task;         // edit, create, run: `result` is one task
    std::optional<QString> error;
    QVariantMap userActivity; // open list: the list activity's user info

    static IntentResponse withCode(IntentResponseCode code);
    static IntentResponse failure(const QString &error);
    // {"code", "result", "error", "userActivity"}, the absent ones left out.
    QVariantMap toMap() const;
};

// Reading an intent's parameters leniently: a parameter of another type is absent.
namespace IntentParameters {

std::optional<QString> string(const QVariantMap &intent, const QString &name);
// A whole number (an integer, or a text of decimal digits with an optional sign).
std::optional<qint64> integer(const QVariantMap &intent, const QString &name);
// An enumeration: its raw value when it lies in [0, count), else 0 (not set).
int enumeration(const QVariantMap &intent, const QString &name, int count);
// A Boolean number: true, false, or a number (non-zero counts as true); "true"/"false" texts.
std::optional<bool> boolean(const QVariantMap &intent, const QString &name);
// A number as the edit intent's `isCompleted` holds it: only 0 and 1 are values.
std::optional<int> zeroOrOne(const QVariantMap &intent, const QString &name);
std::optional<QStringList> strings(const QVariantMap &intent, const QString &name);
// Date components from ISO text: "YYYY-MM-DD" a date alone, "YYYY-MM-DDTHH:MM" a wall-clock
// time of that day. Any other text gives none.
std::optional<calstore::DateComponents> dateComponents(const QVariantMap &intent,
                                                       const QString &name);
std::optional<calstore::DateComponents> dateComponentsFromText(const QString &text);

} // namespace IntentParameters

// The "view" of the list activity for a `ShortcutsListView`: 9 none, 10 to 13 list to month,
// 20 to 23 the boards.
int listActivityViewCode(int shortcutsListView);
// The view state (0 to 3, 10 to 13) a `ShortcutsListView` names; none for unknown.
std::optional<int> viewStateForListView(int shortcutsListView);
// The store priority an edit writes for a `ShortcutsPriority`; none keeps the task's.
std::optional<int> editPriority(int shortcutsPriority);

} // namespace jv
