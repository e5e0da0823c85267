// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/RelativeDays.h"

#include <QCoreApplication>

#include <cstdlib>

namespace jv {

// Words day offsets for a pop-up with one row per day in ascending order, so that a row's index
// less `negativeCount` is its offset.
QString RelativeDays::text(int offset)
{
    if (offset == noDay)
        return QStringLiteral("-");
    if (offset == 0)
        return QCoreApplication::translate("RelativeDays", "The day");
    if (offset == 1)
        return QCoreApplication::translate("RelativeDays", "Next day");
    if (offset == -1)
        return QCoreApplication::translate("RelativeDays", "Previous day");
    if (offset > 1)
        return QCoreApplication::translate("RelativeDays", "%1 Days After").arg(offset);
    return QCoreApplication::translate("RelativeDays", "%1 Days Before").arg(std::abs(offset));
}

// Gives `negativeCount` + 101 rows: with 100 there are 201, where row 0 reads "-" and row 100 "The
// day".
QStringList RelativeDays::titles(int negativeCount)
{
    QStringList list;
    for (int offset = -negativeCount; offset <= daysAfter; ++offset)
        list << text(offset);
    return list;
}

} // namespace jv
