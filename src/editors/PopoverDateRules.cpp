// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/PopoverDateRules.h"

#include "model/JVFormatter.h"
#include "platform/DateFormatter.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace jv {

// These are stateless rules that decide whether a value counts as having a time of day, which
// elements a date field shows, how large its popover is and where it opens, and which formats the
// editors use. Values are converted to local time before their day or time is read, so the answers
// depend on the machine's time zone. displayFormat ties the format helpers together: it runs the
// formatter's pattern through editorFormat and, for date and time, appends timeFormat, which is
// the locale's short time without its seconds.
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
    // noTimeChecked is written only past this point, so a caller must give it a starting value. A
    // value at 00:00 then yields Date and true, one at 09:30 DateAndTime and false.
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

// With a field at (100, 700) of height 24, a popover of 324 x 210 and a screen of 1280 x 800, the
// bottom would be at 934, so the popover flips to y = 490.
QPoint PopoverDateRules::popoverTopLeft(const QRect &field, const QSize &popover,
                                        const QRect &available)
{
    QPoint point(field.x(), field.y() + field.height());
    if (point.y() + popover.height() > available.y() + available.height())
        point.setY(field.y() - popover.height());
    // This follows the flip, so a popover with room neither below nor above ends at the top edge
    // and may cover the field.
    if (point.y() < available.y())
        point.setY(available.y());
    const int right = available.x() + available.width();
    if (point.x() + popover.width() > right)
        point.setX(right - popover.width());
    // The left edge is checked last and wins: a popover wider than the screen keeps its left side
    // visible.
    if (point.x() < available.x())
        point.setX(available.x());
    return point;
}

// Each pass handles a quoted literal or a run of one repeated character: "EEEE, d MMMM y" becomes
// "dddd, d MMMM yyyy".
QString PopoverDateRules::editorFormat(const QString &pattern)
{
    QString result;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // A quoted literal ('' is a quote) is written the same way in both.
            const qsizetype end = pattern.indexOf(QLatin1Char('\''), i + 1);
            // A quote that is never closed takes the rest of the pattern with it.
            const qsizetype stop = end < 0 ? pattern.size() : end + 1;
            result += pattern.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        const char letter = c.unicode() < 0x80 ? char(c.unicode()) : 0;
        switch (letter) {
        case 'y':
        case 'u':
            result += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case 'M':
        case 'L':
            result += QString(std::min<qsizetype>(run, 4), QLatin1Char('M'));
            break;
        case 'd':
            result += QString(std::min<qsizetype>(run, 2), QLatin1Char('d'));
            break;
        case 'E':
        case 'c':
        case 'e':
            result += run <= 3 ? QStringLiteral("ddd") : QStringLiteral("dddd");
            break;
        case 'H':
        case 'h':
        case 'm':
        case 's':
            result += QString(std::min<qsizetype>(run, 2), c);
            break;
        case 'k':
            result += QString(std::min<qsizetype>(run, 2), QLatin1Char('H'));
            break;
        case 'a':
            result += QStringLiteral("AP");
            break;
        default:
            // Letters without a counterpart are quoted, so the editor prints them instead of
            // reading them as a field.
            if (c.isLetter())
                result += QLatin1Char('\'') + QString(run, c) + QLatin1Char('\'');
            else
                result += QString(run, c);
            break;
        }
        i += run;
    }
    return result;
}

QString PopoverDateRules::displayFormat(Elements elements)
{
    const QLocale locale;
    // The day as the program writes it everywhere else (its short date).
    const QString date = editorFormat(JVFormatter::shared().dateOnlyFormatter().dateFormat());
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
    // "h:mm:ss AP" becomes "h:mm AP"; trimming removes a space left at either end.
    return QString(timeFormat).remove(seconds).trimmed();
}

} // namespace jv
