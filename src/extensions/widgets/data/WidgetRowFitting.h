// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/data/WidgetItemTexts.h"

#include <QColor>
#include <QList>

#include <functional>

namespace jv {

// Which of a list's items fit a widget's column (or two) of a fixed height, how many lines each
// row shows, and the count and first three colours of what is left over. Future occurrences of
// repeating tasks are not counted as left over.
struct WidgetRowFit
{
    QList<JVItem> itemsArray;
    QList<bool> showDateArray;
    QList<int> substringsCountArray;
    QList<QColor> moreItemColors;
    int moreCount = 0;
};

struct WidgetColumnsRowFit
{
    WidgetRowFit first;
    WidgetRowFit second;
    QList<QColor> moreItemColors;
    int moreCount = 0;
};

namespace WidgetRowFitting {

// The colour a left-over item's dot takes: its list's colour, or (0.153, 0.271, 0.373) when it
// has no list.
using ItemColor = std::function<QColor(const JVItem &)>;
QColor defaultItemColor(const JVItem &item);
QColor noListColor();

struct Context
{
    int mode = 1;
    QString locale;
    WidgetItemTexts::RowMetrics metrics;
    ItemColor color = defaultItemColor;
};

// The detail lines (date line included) the next row needs; -1 past the end.
int lineCount(const QList<JVItem> &items, qsizetype index, const QString &locale);

// The small widget's one column: its last row may use 15 points more, or stand when below 25.
WidgetRowFit fitSmallWidgetRows(const QList<JVItem> &items, const Context &context,
                                qreal available);
// The medium and large widgets' one column.
WidgetRowFit fitWidgetRows(const QList<JVItem> &items, const Context &context, qreal available);
// Two columns: once an item went to the second column, no later one goes back to the first.
// With the reserve on, the second column starts `reserve` points shorter.
WidgetColumnsRowFit fitWidgetRowsTwoColumns(const QList<JVItem> &items, bool useReserve,
                                            const Context &context, qreal columnHeight,
                                            qreal reserve);

} // namespace WidgetRowFitting
} // namespace jv
