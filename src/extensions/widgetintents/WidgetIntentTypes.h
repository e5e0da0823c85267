// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace jv {

// The option objects of the widget configuration intents (`WidgetList`, `WidgetSingleList`,
// `WidgetThemeType`, `WidgetEnumString`): an identifier, which is what a configured widget
// keeps, and the text the user saw.
struct WidgetOption
{
    std::optional<QString> identifier;
    QString displayString;

    bool operator==(const WidgetOption &) const = default;
};

// A flat collection is one untitled section.
struct WidgetOptionSection
{
    QString title;
    QList<WidgetOption> options;

    bool operator==(const WidgetOptionSection &) const = default;
};
using WidgetOptionCollection = QList<WidgetOptionSection>;

// The integer enumerations: raw values from 0 (`unknown`, never set) up to the last case;
// `fromRaw` gives none outside that range.
template<typename Enum, qint64 Last>
struct WidgetIntentEnum
{
    static std::optional<Enum> fromRaw(qint64 raw)
    {
        if (raw < 0 || raw > Last)
            return std::nullopt;
        return Enum(raw);
    }
    static qint64 raw(Enum value) { return qint64(value); }
};

enum class WidgetMode : qint64 { unknown = 0, standard = 1, compact = 2, full = 3, compact2 = 4 };
enum class WidgetView : qint64 { unknown = 0, list, day, week, month };
enum class FavWidgetMode : qint64 { unknown = 0, standard = 1, iconOnly = 2 };
enum class FavWidgetColorType : qint64 { unknown = 0, standard = 1, mono = 2, fill = 3 };
enum class WidgetIcon : qint64 { unknown = 0, shown, hidden };
enum class CalendarTypeMedium : qint64 { unknown = 0, day, month };
enum class CalendarTypeLarge : qint64 { unknown = 0, dayAndMonth, month };
enum class CalendarBackgroundType : qint64 { unknown = 0, none = 1, style1 = 2, style2 = 3 };
enum class WidgetOpenView : qint64 {
    unknown = 0,
    list,
    day,
    week,
    month,
    boardDate,
    boardPriority,
    boardList,
    boardTag
};
enum class WidgetBoardView : qint64 {
    unknown = 0,
    boardDate = 1,
    boardPriority = 2,
    boardList = 3,
    boardTag = 4
};
enum class WidgetModeAcc : qint64 { unknown = 0, standard, compact, full };
enum class WidgetCount : qint64 { unknown = 0, one, two, three, four };

using WidgetModeValue = WidgetIntentEnum<WidgetMode, 4>;
using WidgetViewValue = WidgetIntentEnum<WidgetView, 4>;
using FavWidgetModeValue = WidgetIntentEnum<FavWidgetMode, 2>;
using FavWidgetColorTypeValue = WidgetIntentEnum<FavWidgetColorType, 3>;
using WidgetIconValue = WidgetIntentEnum<WidgetIcon, 2>;
using CalendarTypeMediumValue = WidgetIntentEnum<CalendarTypeMedium, 2>;
using CalendarTypeLargeValue = WidgetIntentEnum<CalendarTypeLarge, 2>;
using CalendarBackgroundTypeValue = WidgetIntentEnum<CalendarBackgroundType, 3>;
using WidgetOpenViewValue = WidgetIntentEnum<WidgetOpenView, 8>;
using WidgetBoardViewValue = WidgetIntentEnum<WidgetBoardView, 4>;
using WidgetModeAccValue = WidgetIntentEnum<WidgetModeAcc, 3>;
using WidgetCountValue = WidgetIntentEnum<WidgetCount, 4>;

// The response codes every intent shares (0 to 6).
enum class WidgetIntentResponseCode : qint64 {
    unspecified = 0,
    ready,
    continueInApp,
    inProgress,
    success,
    failure,
    failureRequiringAppLaunch
};
using WidgetIntentResponseCodeValue = WidgetIntentEnum<WidgetIntentResponseCode, 6>;

// What the list widgets make of their option letters.
WidgetMode widgetModeFromLetter(const std::optional<QString> &letter);
CalendarBackgroundType calendarBackgroundFromLetter(const std::optional<QString> &letter);
// "a" list (0), "b" day (1), "c" week (2), "d" month (3); the default view is the day view.
int viewStateFromLetter(const std::optional<QString> &letter, int fallback = 1);
// The open view adds the boards: "e" to "h" are the view states 10 to 13.
int openViewStateFromLetter(const std::optional<QString> &letter, int fallback);

} // namespace jv
