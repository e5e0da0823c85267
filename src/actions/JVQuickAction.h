// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace jv {

using ItemPtr = std::shared_ptr<JVItem>;

// The texts of one step or of a whole quick action, for every menu item, button and option
// that shows one.
struct ActionDescription
{
    QString shortText;   // the value of the step (a date, a tag, "!!"), or its name
    QString detailText;  // a label or a preview for a second line
    QString fullText;    // the whole sentence used in lists ("Title: Call")
    qint64 rawType = -1; // the stored "type" as read; -1 when missing or not an integer

    friend bool operator==(const ActionDescription &, const ActionDescription &) = default;
};

// Where a quick action runs: the caller's view and its dates. Only the contextual-date step
// reads them.
struct QuickActionContext
{
    int view = 0; // 0 list, 1 day, 2 week, 3 month, 10 to 13 boards
    std::optional<QDateTime> currentDate;
    std::optional<QDateTime> selectedDate;
};

// The quick actions: user-defined chains of edit steps. A quick action is a dictionary
// {"identifier", "title", "actions", "deselect"}; each step a dictionary with "type" 0 to 27
// and the keys of its type. Everything here is read leniently: a key that is missing or holds
// a value of another type is absent, and the step then does nothing.
//
// Running one on a task goes through the change operations of `JVAction`, which write into the
// item at once and queue the edit; nothing here saves, commits or refreshes a view. Main thread.
class JVQuickAction
{
public:
    enum Type : int {
        None = -1,
        Duplicate = 0,
        Title = 1,
        Notes = 2,
        Subtasks = 3,
        Priority = 4,
        Tag = 5,
        SwitchTag = 6,
        ClearTags = 7,
        ListStep = 8,
        RepeatRule = 9,
        Location = 10,
        Skip = 11,
        Delete = 12,
        Complete = 13,
        OpenUrl = 14,
        OpenInWindow = 15,
        ClearDate = 16,
        ClearTime = 17,
        ClearStartDate = 18,
        ContextualDate = 19,
        Alert = 20,
        DueDate = 21,
        StartDate = 22,
        AlertDate = 23,
        Prompt = 24,
        Unused = 25,
        Timestamp = 26,
        ChoicePrompt = 27,
    };

    // 0 to 27 keep their number; every other number is `None`.
    static Type actionType(qint64 rawValue);
    // The step's type; `None` when "type" is missing or not an integer.
    static Type typeOf(const QVariantMap &step);

    // --- dates set by the date steps
    // The date a due, start or alert date step names from `base` (the task's date, or the
    // previous step's result); none when the step names no date.
    static std::optional<QDateTime> dateForAction(const QVariantMap &step,
                                                  const std::optional<QDateTime> &base);

    // --- questions asked at run time
    enum PromptKind { NothingToAsk = 0, AskNumber = 1, AskText = 2, AskChoice = 100 };
    struct PromptQuestion
    {
        int kind = NothingToAsk;
        QString text;
    };
    // Turns every choice-prompt step into the steps that ask for and apply a tag or a list of
    // `list` (none: all tags and lists); drops unreadable steps.
    static QVariantMap expandPromptActions(const QVariantMap &quickAction, const List *list);
    // What the first prompt step asks, and how.
    static PromptQuestion promptText(const QVariantMap &quickAction);
    // Puts the chosen option in place of every choice step; an empty selection changes nothing.
    static QVariantMap applyPromptSelection(const QVariantMap &quickAction,
                                            const QVariantMap &selection);
    // The options of the last choice step.
    static QList<QVariantMap> promptChoices(const QVariantMap &quickAction);
    // The button title of an option, worded for `context`.
    static QString choiceTitle(const QVariantMap &option, const JVItem *context);
    // What the prompt hands on: the typed answer, whether to run, and the chosen option.
    struct PromptOutcome
    {
        QString answer;
        bool confirmed = false;
        QVariantMap selection;
    };
    // The text alert: 1000 "Run", 1001 "Cancel"; any other response answers nothing.
    static std::optional<PromptOutcome> promptAlertTextCompletion(int response,
                                                                  const QString &text);
    // The choice alert: 1000 + i chooses option i; the Cancel code and anything else cancel.
    static PromptOutcome promptAlertChoiceCompletion(int response, int cancelCode,
                                                     const QList<QVariantMap> &options);

    // --- the runner
    // Applies the steps of the quick action to the task in order; `finished` runs once after
    // the last step. A delete step ends the walk for the task. A current-location step sets its
    // alarm later, when the position arrives.
    static void runActions(const QVariantMap &quickAction, const ItemPtr &task,
                           const QString &answer, const QuickActionContext &context,
                           const std::function<void()> &finished = {});

    // --- descriptions
    static ActionDescription actionDescription(const QVariantMap &step, bool valueAsDetail,
                                               const JVItem *item,
                                               const QuickActionContext &context = {});
    // The whole quick action: its first steps, with a preview of the due date it would set.
    static ActionDescription actionsDescription(const QVariantMap &quickAction, bool valueAsDetail,
                                                const JVItem *item,
                                                const QuickActionContext &context = {});
    // The display record: its own title when it has one, else the value of its steps.
    static ActionDescription title(const QVariantMap &quickAction, const JVItem *item = nullptr,
                                   const QuickActionContext &context = {});
    // The single line of the lists: the title, or the full text of its steps.
    static QString titleForList(const QVariantMap &quickAction);

    // The stored quick action with the identifier, looked up now; none when it is gone.
    static std::optional<QVariantMap> quickActionWithIdentifier(const QString &identifier);
    // The informative text of a prompt: the one task's title, "" for none, "%i Selected".
    static QString targetsText(const QList<JVItem> &targets);

    // --- pieces the runner and the describer share (tests use them directly)
    // The first case-insensitive occurrence of `tag`; -1 when none.
    static qsizetype tagPosition(const QString &text, const QString &tag);
    // Whether that occurrence is followed by a space, a line break or the end of the text.
    static bool tagStandsAlone(const QString &text, const QString &tag);
    // A prompt answer as a whole number: an optional sign and decimal digits only.
    static std::optional<qint64> wholeNumber(const QString &answer);
    // The recurrence keys of a repeat step's dictionary, without the per-item settings.
    static QVariantMap recurrenceKeys(const QVariantMap &ruleDictionary);
};

} // namespace jv
