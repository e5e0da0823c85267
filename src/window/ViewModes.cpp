// SPDX-License-Identifier: GPL-3.0-or-later

#include "ViewModes.h"

#include "model/JVUserValues.h"

namespace jv {

QStringList ViewModes::segmentLabels(bool board)
{
    if (board)
        return {tr("Date"), tr("Priority"), tr("List"), tr("Tag")};
    return {tr("List"), tr("Day"), tr("Week"), tr("Month")};
}

ViewModes::Switch ViewModes::toggled(int view, int previousView)
{
    if (!isBoard(view)) {
        if (previousView >= 10 && previousView <= 13)
            return {previousView, view};
        return {10, view};
    }
    if (previousView >= 0 && previousView <= 3)
        return {previousView, view};
    return {0, view};
}

std::optional<int> ViewModes::viewForSegment(int view, int segment)
{
    if (segment < 0 || segment > 3 || segment == segmentForView(view))
        return std::nullopt;
    return isBoard(view) ? segment + 10 : segment;
}

int ViewModes::viewForModeCommand(int view, int command)
{
    return isBoard(view) ? command + 10 : command;
}

int ViewModes::viewForTab(int view, int tab)
{
    if (tab != 0 && !isBoard(view))
        return 10;
    if (tab == 0 && isBoard(view))
        return 0;
    return view;
}

std::optional<int> ViewModes::viewFromRecord(const QVariant &value)
{
    if (!SettingsValue::isInteger(value))
        return std::nullopt;
    const qlonglong view = value.toLongLong();
    if (view < 0 || view > 13)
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
