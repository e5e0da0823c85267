// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ComputeTypes.h"

#include <QVariantMap>

namespace jv {

// One rule of a smart list applied to tasks. The rule's "type" picks the test: 0 undated,
// 1 scheduled, 2 recurring, 3 location, 4 recent, 5 alert, 6 text, 7 priority, 8 subtasks,
// 9 completed, 10 attachments; a missing type or one outside 0..10 selects nothing.
//
// The result keeps the input order, except where a rule sorts (the recent rule and the
// "count" limits); the input is never changed. Reads the settings, the view state's today and
// week and month starts, and the clock at every call; keeps nothing.
class TaskRules
{
public:
    static QList<JVItem> tasksForRule(const QVariantMap &rule, const ItemArray &tasks);

    // The same on positions: picks from `input` (positions in `tasks`).
    static Selection select(const QVariantMap &rule, const ItemArray &tasks,
                            const Selection &input);
};

} // namespace jv
