// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QSize>
#include <QVariant>

#include <optional>

namespace jv {

// The detail editor's layout rules: the order of its four sections ("taskDetailOrder"), the
// quick-action strip's shape ("quickActionRows", "quickActionIsVertical") and the font sizes
// the size settings give.
class DetailLayout
{
public:
    enum Section { Notes = 0, General = 1, QuickActions = 2, Subtasks = 3 };

    // Notes, Quick Actions, General, Subtasks.
    static QList<int> defaultOrder() { return {Notes, QuickActions, General, Subtasks}; }
    // The stored order when it is a list of exactly four integers, else the default order.
    static QList<int> sectionOrder(const QVariant &stored);

    // 1 to 5 as set; any other value counts as 3.
    static int stripRows(qint64 setting);
    // The strip's height, or none when it is left as it was (no strip, or focus mode): the grid
    // is ceil(count / rows) lines of 62, the band rows of 60 plus 20.
    static std::optional<int> stripHeight(qint64 rowsSetting, bool vertical, int quickActionCount,
                                          bool focusMode);
    // "quickActionIsVertical" counts only as a stored true Bool.
    static bool isVertical(const QVariant &stored);
    // One strip item: in the grid the strip's width less 5 shared by the items of a line, else
    // 100 by 60.
    static QSize stripItemSize(bool vertical, qint64 rowsSetting, int stripWidth);

    // The title's point size: the setting from 13 on, else 16.
    static int titleFontSize(qint64 setting) { return setting >= 13 ? int(setting) : 16; }
    // The rows' point size: 15 when the setting is 13 or more, else 13.
    static int detailFontSize(qint64 setting) { return setting >= 13 ? 15 : 13; }
    // The controls and notes: the setting, never below 13.
    static int controlFontSize(qint64 setting) { return setting > 13 ? int(setting) : 13; }
};

} // namespace jv
