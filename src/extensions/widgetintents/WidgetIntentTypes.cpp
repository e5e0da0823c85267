// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgetintents/WidgetIntentTypes.h"

namespace jv {

WidgetMode widgetModeFromLetter(const std::optional<QString> &letter)
{
    if (!letter || *letter == QLatin1String("a"))
        return WidgetMode::standard;
    if (*letter == QLatin1String("b"))
        return WidgetMode::compact;
    if (*letter == QLatin1String("c"))
        return WidgetMode::compact2;
    return WidgetMode::full;
}

CalendarBackgroundType calendarBackgroundFromLetter(const std::optional<QString> &letter)
{
    if (!letter || *letter == QLatin1String("a"))
        return CalendarBackgroundType::none;
    if (*letter == QLatin1String("b"))
        return CalendarBackgroundType::style1;
    return CalendarBackgroundType::style2;
}

int viewStateFromLetter(const std::optional<QString> &letter, int fallback)
{
    static const QString letters = QStringLiteral("abcd");
    if (!letter || letter->size() != 1)
        return fallback;
    const qsizetype index = letters.indexOf(letter->at(0));
    return index < 0 ? fallback : int(index);
}

int openViewStateFromLetter(const std::optional<QString> &letter, int fallback)
{
    static const QString letters = QStringLiteral("abcdefgh");
    if (!letter || letter->size() != 1)
        return fallback;
    const qsizetype index = letters.indexOf(letter->at(0));
    if (index < 0)
        return fallback;
    return index < 4 ? int(index) : int(index) + 6;
}

} // namespace jv
