// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

namespace jv {

// The rows of the step editor's "what this step does" pop-up: presets that stand for several
// steps, and step kinds with controls of their own. Each row has a stable identifier; its title
// is made of translated pieces for showing only. Which rows are offered depends on the step
// list being edited (some kinds may appear once, a few end a quick action, the presets only
// for a new step). No widgets here.
class StepRows
{
public:
    enum class Row {
        Today,
        Tomorrow,
        NextWeekWednesday,
        DurationOneDay,
        NowPlusOneHour,
        FollowUpPlus,
        ProceedPlus,
        Log,
        PromptTime,
        Prompt,
        PromptTagsSwitch,
        PromptTagsAdd,
        PromptLists,
        DueDate,
        StartDate,
        AlertDate,
        Alert,
        ClearDate,
        ClearTime,
        ClearStartDate,
        ContextualDate,
        Title,
        Notes,
        Timestamp,
        Subtasks,
        Priorities,
        Tag,
        Switch,
        ClearTags,
        List,
        Repeat,
        Location,
        Duplicate,
        FollowUp,
        Proceed,
        Next,
        Skip,
        Delete,
        Complete,
        OpenUrl,
    };
    static constexpr int kRowCount = 40;

    // What the editor is working on: the opener's step list, the edited position (-1: a new
    // step) and whether it edits an option of a choice prompt.
    struct State
    {
        QList<QVariantMap> currentActions;
        int currentIndex = -1;
        bool isSelect = false;

        // The step is, or will be, the only one of its list.
        bool isInitial() const;
        // The type of the edited step; 25 for a new step or an unreadable one.
        int currentStepType() const;
        bool containsStepType(int type) const;
        // No step of `type` yet, or the edited step is of that type.
        bool unique(int type) const;
    };

    // The offered rows, in order.
    static QList<Row> buildSelections(const State &state);

    static QString title(Row row);
    // The rows with controls of their own; the others show "N/A".
    static bool hasOption(Row row);
    // The steps a row stands for.
    static QList<QVariantMap> presetActions(Row row);

    // The position among `rows` of the row an existing step is shown with; 0 when none fits.
    static int rowOfStep(const QList<Row> &rows, const QVariantMap &step, int stepType);

    // The quick-action editor's rule: no further step after one that ends a quick action.
    static bool canAddStep(const QVariantMap &quickAction);
    // The choice prompt's rule: no further option after one that ends the quick action.
    static bool canAddPromptOption(const QVariantMap &promptStep);
};

} // namespace jv
