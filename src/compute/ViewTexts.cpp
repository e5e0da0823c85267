// SPDX-License-Identifier: GPL-3.0-or-later

#include "ViewTexts.h"

#include "ComputeDates.h"
#include "ComputeServices.h"
#include "model/DateTexts.h"
#include "model/JVFormatter.h"
#include "model/List.h"
#include "model/ModelUtils.h"
#include "model/SettingsKeys.h"
#include "model/SettingsLookups.h"
#include "model/ViewKind.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"

#include <QCoreApplication>

namespace jv {

// Builds the heading, the count line and the plain text for the current view from the state that
// ComputeServices holds. Both view texts pick their form by the view code and then read the one
// date that form needs. They give nothing when that date is missing or the view is not a list,
// day, week or month, so callers must handle an absent text. The title also needs a current list,
// which the count line does not ask for. Nothing is kept between calls, and the methods can be
// called in any order.
std::optional<QString> ViewTexts::currentViewTitle()
{
    ComputeServices &services = ComputeServices::shared();
    const std::optional<List> list = services.currentList();
    if (!list)
        return std::nullopt;
    // A list without a title still gets a heading: the title becomes an empty string, and in a day
    // view the text then begins with the separator.
    const QString title = list->title.value_or(QString());
    const JVFormatter &formatters = JVFormatter::shared();
    const QString separator = QStringLiteral(", ");
    switch (viewKindFromCode(services.currentView())) {
    case ViewKind::List:
        return title;
    case ViewKind::Day: {
        const std::optional<QDateTime> date = services.currentDate();
        if (!date)
            return std::nullopt;
        return title + separator + formatters.fullDayFormatter().string(*date);
    }
    case ViewKind::Week: {
        const std::optional<QDateTime> start = services.startingDateWeekView();
        if (!start)
            return std::nullopt;
        // The heading names the first and the last day of the week, so the end is six days on, not
        // seven: a start on November 3 gives November 9.
        const QDateTime last = ComputeDates::addDays(*start, 6);
        if (!last.isValid())
            return std::nullopt;
        return title + separator + formatters.fullDayFormatter().string(*start) +
               QStringLiteral(" ~ ") + formatters.fullDayFormatter().string(last);
    }
    case ViewKind::Month: {
        const std::optional<QDateTime> start = services.startingDateMonthView();
        if (!start)
            return std::nullopt;
        return title + separator + formatters.monthDateFormatter().string(*start);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> ViewTexts::currentViewCountText()
{
    ComputeServices &services = ComputeServices::shared();
    const qsizetype n = services.currentListItems().size();
    // Zero and one have strings of their own; other counts are put into the translated "%i Tasks"
    // pattern.
    const QString count =
        n == 0   ? QCoreApplication::translate("ViewTexts", "No Tasks")
        : n == 1 ? QCoreApplication::translate("ViewTexts", "1 Task")
                 : localizedWithNumber(QCoreApplication::translate("ViewTexts", "%i Tasks"), n);
    const QString stop = QStringLiteral(". ");
    switch (viewKindFromCode(services.currentView())) {
    case ViewKind::List:
        return count;
    case ViewKind::Day: {
        const std::optional<QDateTime> date = services.currentDate();
        if (!date)
            return std::nullopt;
        return relativeDateText(*date) + QStringLiteral(", ") +
               JVFormatter::shared().weekdayLongFormatter().string(*date) + stop + count;
    }
    case ViewKind::Week: {
        const std::optional<QDateTime> start = services.startingDateWeekView();
        if (!start)
            return std::nullopt;
        // The week number is that of the week's first day, also when the week runs over into a new
        // year.
        return services.relativeWeekText(*start) + stop +
               QCoreApplication::translate("ViewTexts", "CW") +
               QString::number(SettingsLookups::weekOfYear(*start)) + stop + count;
    }
    case ViewKind::Month: {
        const std::optional<QDateTime> start = services.startingDateMonthView();
        if (!start)
            return std::nullopt;
        return services.relativeMonthText(*start) + stop + count;
    }
    default:
        return std::nullopt;
    }
}

QString ViewTexts::itemsPlainText(const QList<JVItem> &items)
{
    // The setting is read at each call, so the text follows its present value.
    const bool hideCompleted =
        Defaults::standard().boolForKey(settingsKeyName(SettingsKey::hideCompletedSubtask));
    return ComputeServices::shared().shareText(items, hideCompleted);
}

} // namespace jv
