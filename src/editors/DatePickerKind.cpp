// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/DatePickerKind.h"

#include <QCoreApplication>

namespace jv {

// Gives the date picker its heading for each kind of date, with an empty string for an unknown
// kind, and tells whether a date carries a time of day.
QString DatePickerKind::title(int kind)
{
    switch (kind) {
    case 0:
    case 4:
        return QCoreApplication::translate("DatePickerPanel", "Due Date");
    case 1:
    case 7:
    case 8:
        return QCoreApplication::translate("DatePickerPanel", "Start Date");
    case 2:
        return QCoreApplication::translate("DatePickerPanel", "Alert");
    case 3:
        return QCoreApplication::translate("DatePickerPanel", "End Repeat");
    case 5:
    case 6:
        return QCoreApplication::translate("DatePickerPanel", "End Date");
    case 9:
        return QCoreApplication::translate("DatePickerPanel", "Completed Date");
    default:
        return QString();
    }
}

// Looks at local hours and minutes only: 00:00:30 still counts as a whole day, and an invalid date
// does not.
bool DatePickerKind::isWholeDay(const QDateTime &date)
{
    const QTime time = date.toLocalTime().time();
    return date.isValid() && time.hour() == 0 && time.minute() == 0;
}

} // namespace jv
