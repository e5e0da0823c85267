// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace jv {

// What a widget row shows of an item: its detail lines, its date texts in a theme's locale
// (empty for the user's own) and the height its row claims. "Today" is the day of jv::Clock.
namespace WidgetItemTexts {

// The open subtasks as "⚬ " lines (an event: its location on one line), then the real notes.
QStringList substrings(const JVItem &item);
// The row's date: the relative day, the time when due today, both otherwise; an event from
// its start to its end ("A ~ B").
QString dateText(const JVItem &item, const QString &locale);
// The date followed by the subtask counter "(done/total)"; the counter alone without a date.
QString dateSubtaskText(const JVItem &item, const QString &locale);
// The short form: nothing for an all-day task due today, an event's start only ("A ~").
QString shortDateText(const JVItem &item, const QString &locale);
// The due text of a task whatever the item is, then " " and the counter.
QString dueDateSubtaskText(const JVItem &item, const QString &locale);
// "(done/total)".
QString subtaskCounter(const JVItem &item);

// The two text heights a row is measured with: a title in the system font at 14 points (one
// point to a pixel of the widget) in a box 1000 wide, and one detail line ("AA" at 11 points).
// Tests put fixed numbers in.
struct RowMetrics
{
    std::function<qreal(const QString &title)> titleHeight;
    qreal lineHeight = 0;
    // The system font's measures.
    static RowMetrics system();
};

struct RowHeight
{
    qreal height = 0;
    bool showsDate = false;
    int lines = 0;
    friend bool operator==(const RowHeight &, const RowHeight &) = default;
};

// Where a row stands and how it is measured: its row mode (1 standard, 2 compact, 3 full,
// 4 compact 2; any other as 1), its index in the column and the room `available` still free
// there. `nextLines` is the next row's line count (-1 for the last row), `fitToSpace` claims no
// detail line without room, and `lastRowAllowance` lets the last row use 15 points more for its
// detail lines. The date texts are in `locale` (empty for the user's own).
struct RowPlacement
{
    int mode = 1;
    bool fitToSpace = false;
    int nextLines = -1;
    int rowIndex = 0;
    bool lastRowAllowance = false;
    QString locale;
    qreal available = 0;
};

// The height of the item's row placed so.
RowHeight rowHeight(const JVItem &item, const RowPlacement &placement, const RowMetrics &metrics);

} // namespace WidgetItemTexts
} // namespace jv
