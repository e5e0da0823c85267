// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace jv {

// The day pop-up of the relative date and time sheet: from `negativeCount` days before the
// reference day to 100 days after it, in ascending order.
class RelativeDays
{
public:
    static constexpr int daysAfter = 100;
    static constexpr int noDay = -100;

    // "The day", "Next day", "Previous day", "3 Days After", "2 Days Before"; "-" for -100.
    static QString text(int offset);
    static QStringList titles(int negativeCount);
    static int offsetAt(int index, int negativeCount) { return index - negativeCount; }
    static int indexOf(int offset, int negativeCount) { return offset + negativeCount; }
};

} // namespace jv
