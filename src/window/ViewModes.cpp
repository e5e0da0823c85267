// SPDX-License-Identifier: GPL-3.0-or-later

#include "ViewModes.h"

#include "model/JVUserValues.h"

namespace jv {

// Maps between view states, mode segments and tabs by plain arithmetic, without keeping any state.
// A board state is its segment plus the code of the first board, so segment 2 is the week in the
// list and state 12 on the board. Values read from outside are checked for type and range before
// they become a state.
QStringList ViewModes::segmentLabels(bool board)
{
    if (board)
        return {tr("Date"), tr("Priority"), tr("List"), tr("Tag")};
    return {tr("List"), tr("Day"), tr("Week"), tr("Month")};
}

ViewModes::Switch ViewModes::toggled(int view, int previousView)
{
    // The previous view counts only if it lies on the other side: from 2 with 11 remembered the
    // result is 11 with 2 remembered, while from 2 with 1 remembered it is 10.
    if (!isBoard(view)) {
        if (previousView >= viewCode(ViewKind::BoardByDate) &&
            previousView <= viewCode(ViewKind::BoardByTag))
            return {previousView, view};
        return {viewCode(ViewKind::BoardByDate), view};
    }
    if (previousView >= viewCode(ViewKind::List) && previousView <= viewCode(ViewKind::Month))
        return {previousView, view};
    return {viewCode(ViewKind::List), view};
}

std::optional<int> ViewModes::viewForSegment(int view, int segment)
{
    if (segment < 0 || segment > 3 || segment == segmentForView(view))
        return std::nullopt;
    return isBoard(view) ? segment + viewCode(ViewKind::BoardByDate) : segment;
}

int ViewModes::viewForModeCommand(int view, int command)
{
    return isBoard(view) ? command + viewCode(ViewKind::BoardByDate) : command;
}

int ViewModes::viewForTab(int view, int tab)
{
    if (tab != 0 && !isBoard(view))
        return viewCode(ViewKind::BoardByDate);
    if (tab == 0 && isBoard(view))
        return viewCode(ViewKind::List);
    return view;
}

std::optional<int> ViewModes::viewFromRecord(const QVariant &value)
{
    if (!SettingsValue::isInteger(value))
        return std::nullopt;
    const qlonglong view = value.toLongLong();
    // The range is tested on the 64-bit value, so a huge number cannot wrap into a valid state
    // when narrowed.
    if (view < viewCode(ViewKind::List) || view > viewCode(ViewKind::BoardByTag))
        return std::nullopt;
    return int(view);
}

std::optional<int> ViewModes::viewFromActivity(const QVariant &value)
{
    if (!SettingsValue::isInteger(value))
        return std::nullopt;
    const qlonglong view = value.toLongLong();
    if (view < 10 || view > 23)
        return std::nullopt;
    return int(view - 10);
}

} // namespace jv
