// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/WidgetRowFitting.h"

#include "model/ItemStoreServices.h"

namespace jv::WidgetRowFitting {

namespace {

// Fills widget columns with items in list order until a row no longer fits, then summarises the
// rest as a count and a few colours. Each item is measured against the height still free, with the
// line count of the item after it, and either placed or handed to the overflow step, which ends
// the loop. The one-column and two-column fits share these steps, and the arrays of a fit stay
// parallel: one entry in each per placed row.
void place(WidgetRowFit &fit, const JVItem &item, const WidgetItemTexts::RowHeight &row)
{
    fit.itemsArray.append(item);
    fit.showDateArray.append(row.showsDate);
    fit.substringsCountArray.append(row.lines);
}

// Counts the items from `from` on, leaving out future recurring ones, and takes colours from the
// first three counted. Five items left with one of them future recurring give a count of 4 and
// three colours.
void overflow(const QList<JVItem> &items, qsizetype from, const ItemColor &color,
              QList<QColor> &colors, int &count)
{
    for (qsizetype i = from; i < items.size(); ++i) {
        const JVItem &item = items.at(i);
        if (item.isFutureRecurring)
            continue;
        ++count;
        if (colors.size() < 3)
            colors.append(color(item));
    }
}

} // namespace

QColor noListColor()
{
    return QColor::fromRgbF(0.153f, 0.271f, 0.373f, 1.0f);
}

QColor defaultItemColor(const JVItem &item)
{
    if (item.calendarJVIdentifier.isEmpty())
        return noListColor();
    return ItemStoreServices::shared().calendarColorForIdentifier(item.calendarJVIdentifier,
                                                                  item.isTask);
}

// Lines an item shows besides its title: date, open subtasks or an event's location, and notes. A
// dated task with notes and three subtasks, one completed, gives 1 + 2 + 1 = 4. An index outside
// the list gives -1, which keeps "no next item" apart from a next item with no extra lines.
int lineCount(const QList<JVItem> &items, qsizetype index, const QString &locale)
{
    if (index < 0 || index >= items.size())
        return -1;
    const JVItem &item = items.at(index);
    int count = WidgetItemTexts::dateText(item, locale).isEmpty() ? 0 : 1;
    if (item.isTask) {
        for (const Subtask &subtask : item.subtasks)
            count += subtask.completed ? 0 : 1;
    } else if (!item.locationTitle.isEmpty()) {
        ++count;
    }
    if (!item.realNotes.isEmpty())
        ++count;
    return count;
}

static WidgetRowFit fitOneColumn(const QList<JVItem> &items, const Context &context,
                                 qreal available, bool small)
{
    WidgetRowFit fit;
    qreal remaining = available;
    const qsizetype last = items.size() - 1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const JVItem &item = items.at(i);
        const WidgetItemTexts::RowHeight row =
            WidgetItemTexts::rowHeight(item,
                                       {.mode = context.mode,
                                        .fitToSpace = true,
                                        .nextLines = lineCount(items, i + 1, context.locale),
                                        .rowIndex = int(i),
                                        .lastRowAllowance = small,
                                        .locale = context.locale,
                                        .available = remaining},
                                       context.metrics);
        // In a small widget the last item may overrun by less than 15: with 40 left, a row of 50
        // is placed. One under 25 high is placed whatever is left, so `remaining` can go negative,
        // but only after the final item.
        const qreal limit = small && i == last ? remaining + 15 : remaining;
        if (row.height < limit || (small && i == last && row.height < 25)) {
            place(fit, item, row);
            remaining = limit - row.height;
            continue;
        }
        // The first item that does not fit ends the column; later, shorter ones are not tried, so
        // the rows shown are an unbroken start of the list.
        overflow(items, i, context.color, fit.moreItemColors, fit.moreCount);
        break;
    }
    return fit;
}

WidgetRowFit fitSmallWidgetRows(const QList<JVItem> &items, const Context &context, qreal available)
{
    return fitOneColumn(items, context, available, true);
}

WidgetRowFit fitWidgetRows(const QList<JVItem> &items, const Context &context, qreal available)
{
    return fitOneColumn(items, context, available, false);
}

// The first column is filled before the second, and `reserve` shortens only the second: 200 high
// with 30 reserved leaves 170 there.
WidgetColumnsRowFit fitWidgetRowsTwoColumns(const QList<JVItem> &items, bool useReserve,
                                            const Context &context, qreal columnHeight,
                                            qreal reserve)
{
    WidgetColumnsRowFit fit;
    qreal first = columnHeight;
    qreal second = useReserve ? columnHeight - reserve : columnHeight;
    bool inSecond = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const JVItem &item = items.at(i);
        const int next = lineCount(items, i + 1, context.locale);
        if (!inSecond) {
            // Measured without fitting to space here; an item too tall for the first column is
            // measured again below, fitted to the second. `rowIndex` is the place in the whole
            // list, so it does not restart at 0 in the second column.
            const WidgetItemTexts::RowHeight row =
                WidgetItemTexts::rowHeight(item,
                                           {.mode = context.mode,
                                            .fitToSpace = false,
                                            .nextLines = next,
                                            .rowIndex = int(i),
                                            .lastRowAllowance = false,
                                            .locale = context.locale,
                                            .available = first},
                                           context.metrics);
            if (row.height < first) {
                place(fit.first, item, row);
                first -= row.height;
                continue;
            }
        }
        const WidgetItemTexts::RowHeight row =
            WidgetItemTexts::rowHeight(item,
                                       {.mode = context.mode,
                                        .fitToSpace = true,
                                        .nextLines = next,
                                        .rowIndex = int(i),
                                        .lastRowAllowance = false,
                                        .locale = context.locale,
                                        .available = second},
                                       context.metrics);
        if (row.height < second) {
            place(fit.second, item, row);
            second -= row.height;
            // From here on the first column is closed, even if a later item would fit its leftover
            // height; otherwise the reading order would break.
            inSecond = true;
            continue;
        }
        overflow(items, i, context.color, fit.moreItemColors, fit.moreCount);
        break;
    }
    return fit;
}

} // namespace jv::WidgetRowFitting
