// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ViewKind.h"

#include <QCoreApplication>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace jv {

// The rules of the view state the main window shows: 0 list, 1 day, 2 week, 3 month (the task
// list, middle pane tab 0) and 10 to 13 the boards by date, priority, list and tag (tab 1).
class ViewModes
{
    Q_DECLARE_TR_FUNCTIONS(ViewModes)

public:
    struct Switch
    {
        int view = 0;
        int previousView = 0;
        friend bool operator==(const Switch &, const Switch &) = default;
    };

    static bool isBoard(int view) { return isBoardSideCode(view); }
    static int tabForView(int view) { return isBoard(view) ? 1 : 0; }
    static int segmentForView(int view)
    {
        return isBoard(view) ? view - viewCode(ViewKind::BoardByDate) : view;
    }
    static QStringList segmentLabels(bool board);

    // The switch between task list and board: back to the mode last used on the other side
    // ("previousView"), else the first mode of that side; the side left is remembered.
    static Switch toggled(int view, int previousView);
    // The mode control's segment chosen: the new view state, none when it is already shown.
    static std::optional<int> viewForSegment(int view, int segment);
    // The list, day, week and month commands (0..3) pick the same segment of the shown side.
    static int viewForModeCommand(int view, int command);
    // The view state that agrees with the shown tab: the board's first mode when the board is
    // shown with a list state, the list mode when the list is shown with a board state.
    static int viewForTab(int view, int tab);
    // A record's "view": an integer from 0 to 13.
    static std::optional<int> viewFromRecord(const QVariant &value);
    // A continued activity's "view": 10 to 23 name the states 0 to 13.
    static std::optional<int> viewFromActivity(const QVariant &value);
};

} // namespace jv
