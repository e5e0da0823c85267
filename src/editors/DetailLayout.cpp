// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailLayout.h"

#include "model/JVUserValues.h"

#include <QMetaType>

namespace jv {

QList<int> DetailLayout::sectionOrder(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QVariantList)
        return defaultOrder();
    const QVariantList entries = stored.toList();
    if (entries.size() != 4)
        return defaultOrder();
    QList<int> order;
    for (const QVariant &entry : entries) {
        // One entry that is no integer discards the whole list, not just itself.
        if (!SettingsValue::isInteger(entry))
            return defaultOrder();
        order << entry.toInt();
    }
    return order;
}

int DetailLayout::stripRows(qint64 setting)
{
    return setting >= 1 && setting <= 5 ? int(setting) : 3;
}

std::optional<int> DetailLayout::stripHeight(qint64 rowsSetting, bool vertical,
                                             int quickActionCount, bool focusMode)
{
    // Zero is tested before stripRows, which would turn it into 3 rows.
    if (focusMode || rowsSetting == 0)
        return std::nullopt;
    const int rows = stripRows(rowsSetting);
    // Adding rows - 1 rounds the division up: 7 actions in 3 rows give (7 + 2) / 3 = 3 lines, so
    // 186. A negative count is taken as 0 and gives height 0.
    if (vertical)
        return (std::max(0, quickActionCount) + rows - 1) / rows * 62;
    return rows * 60 + 20;
}

bool DetailLayout::isVertical(const QVariant &stored)
{
    return stored.typeId() == QMetaType::Bool && stored.toBool();
}

QSize DetailLayout::stripItemSize(bool vertical, qint64 rowsSetting, int stripWidth)
{
    if (!vertical)
        return {100, 60};
    // A width of 305 with 3 rows gives items 100 wide; a strip narrower than 5 gives 0 instead of
    // a negative width.
    return {std::max(0, (stripWidth - 5) / stripRows(rowsSetting)), 60};
}

} // namespace jv
