// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QRect>
#include <QSize>
#include <QString>

namespace jv {

// The rules of the popover date field: what a time-less value is, which elements the field
// shows, the size of its popover and where the popover opens.
class PopoverDateRules
{
public:
    enum class Elements { Date, DateAndTime };

    // Midnight of the date's day in the Gregorian calendar (seconds dropped as well).
    static QDateTime startOfDay(const QDateTime &date);
    // Hour or minute not zero; seconds are not looked at (00:00:30 has no time of day).
    static bool hasTimeOfDay(const QDateTime &date);
    // The elements the field shows at rest; `noTimeChecked` tells whether "No Time" is ticked.
    static Elements elements(bool dateOnly, bool hasNoTimeFeature, const QDateTime &value,
                             bool *noTimeChecked = nullptr);
    // The elements while the field is being edited: the time shows unless in date-only mode.
    static Elements editingElements(bool dateOnly);
    static QSize popoverSize(bool hasNoTimeFeature, bool dateOnly);
    // The popover's top-left corner below the field (above it when there is no room), kept
    // inside the available area of the screen.
    static QPoint popoverTopLeft(const QRect &field, const QSize &popover, const QRect &available);
    // The field's format: the program's short date (JVFormatter's date-only pattern), with the
    // time of `timeFormat` after it for date and time.
    static QString displayFormat(Elements elements);
    // A date pattern of the formatter (ICU's letters) as a date editor's display format.
    static QString editorFormat(const QString &pattern);
    // A time editor's format: the locale's short time format with hours and minutes only: a
    // time picked here has no seconds, so none are shown ("HH:mm:ss" of the C locale reads
    // "HH:mm").
    static QString timeFormat(const QLocale &locale = QLocale());
    static QString withoutSeconds(const QString &timeFormat);
};

} // namespace jv
