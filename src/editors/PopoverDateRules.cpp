// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/PopoverDateRules.h"

#include <QLocale>
#include <QRegularExpression>

namespace jv {

QDateTime PopoverDateRules::startOfDay(const QDateTime &date)
{
    // QDate counts in the proleptic Gregorian calendar whatever the user's calendar is.
    return QDateTime(date.toLocalTime().date(), QTime(0, 0));
}

bool PopoverDateRules::hasTimeOfDay(const QDateTime &date)
{
    const QTime time = date.toLocalTime().time();
    return time.hour() != 0 || time.minute() != 0;
}

PopoverDateRules::Elements PopoverDateRules::elements(bool dateOnly, bool hasNoTimeFeature,
                                                      const QDateTime &value, bool *noTimeChecked)
{
    if (dateOnly)
        return Elements::Date;
    if (!hasNoTimeFeature)
        return Elements::DateAndTime;
    const bool timed = hasTimeOfDay(value);
    if (noTimeChecked)
        *noTimeChecked = !timed;
    return timed ? Elements::DateAndTime : Elements::Date;
}

PopoverDateRules::Elements PopoverDateRules::editingElements(bool dateOnly)
{
    return dateOnly ? Elements::Date : Elements::DateAndTime;
}

QSize PopoverDateRules::popoverSize(bool hasNoTimeFeature, bool dateOnly)
{
    if (dateOnly)
        return {180, 180};
    return {324, hasNoTimeFeature ? 210 : 180};
}

QPoint PopoverDateRules::popoverTopLeft(const QRect &field, const QSize &popover,
                                        const QRect &available)
{
    QPoint point(field.x(), field.y() + field.height());
    if (point.y() + popover.height() > available.y() + available.height())
        point.setY(field.y() - popover.height());
    if (point.y() < available.y())
        point.setY(available.y());
    const int right = available.x() + available.width();
    if (point.x() + popover.width() > right)
        point.setX(right - popover.width());
    if (point.x() < available.x())
        point.setX(available.x());
    return point;
}

QString PopoverDateRules::displayFormat(Elements elements)
{
    const QLocale locale;
    const QString date = locale.dateFormat(QLocale::ShortFormat);
    if (elements == Elements::Date)
        return date;
    // Hours and minutes: a due time has no seconds.
    return date + QLatin1Char(' ') + timeFormat(locale);
}

QString PopoverDateRules::timeFormat(const QLocale &locale)
{
    return withoutSeconds(locale.timeFormat(QLocale::ShortFormat));
}

QString PopoverDateRules::withoutSeconds(const QString &timeFormat)
{
    // The seconds with the separator before them ("HH:mm:ss", "h.mm.ss AP"), and fractions.
    static const QRegularExpression seconds(QStringLiteral("[:.,]?s{1,2}(\\.z{1,3})?"));
    return QString(timeFormat).remove(seconds).trimmed();
}

} // namespace jv
