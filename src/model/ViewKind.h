// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv {

// How the main window shows the current list. The values are stored (the widget settings'
// "currentView", board offsets) and passed between processes, so they never change.
enum class ViewKind : int {
    List = 0,
    Day = 1,
    Week = 2,
    Month = 3,
    BoardByDate = 10,
    BoardByPriority = 11,
    BoardByList = 12,
    BoardByTag = 13,
};

constexpr int viewCode(ViewKind kind)
{
    return static_cast<int>(kind);
}

// The kind a stored code names; a code of no known kind is kept as it is, so it reads back
// unchanged and compares unequal to every named kind.
constexpr ViewKind viewKindFromCode(int code)
{
    return static_cast<ViewKind>(code);
}

// Whether a stored code, known kind or not, is on the board's side of the main window: the
// board codes and every code above them.
constexpr bool isBoardSideCode(int code)
{
    return code >= viewCode(ViewKind::BoardByDate);
}

// Whether a code names `kind`.
constexpr bool isViewCode(int code, ViewKind kind)
{
    return code == viewCode(kind);
}

constexpr bool isDateView(ViewKind kind)
{
    return kind == ViewKind::Day || kind == ViewKind::Week || kind == ViewKind::Month;
}

constexpr bool isBoardView(ViewKind kind)
{
    return viewCode(kind) >= viewCode(ViewKind::BoardByDate) &&
           viewCode(kind) <= viewCode(ViewKind::BoardByTag);
}

} // namespace jv
