// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/ListWidgetProvider.h"

#include "extensions/widgetintents/WidgetIntentTypes.h"
#include "platform/Clock.h"

namespace jv::ListWidgetProvider {

// Turns a list widget's configured intent into the timeline of entries it shows. decode() maps the
// option letters to plain values and takes the size from the kind through sizeForKind().
// timeline() decodes once, asks JVWidgetDB for the matching items and builds the entries in the
// callback. The callback holds its own copies of the decoded values and of `done`, so it does not
// depend on the caller's variables still being there.
std::optional<ListWidgetSize> sizeForKind(const QString &kind)
{
    const QString prefix = QStringLiteral("com.lumbrook.jorvane.JVWidget");
    if (kind == prefix)
        return ListWidgetSize::small;
    if (kind == prefix + QLatin1String(".medium"))
        return ListWidgetSize::medium;
    if (kind == prefix + QLatin1String(".large"))
        return ListWidgetSize::large;
    return std::nullopt;
}

ListWidgetConfiguration decode(const WidgetConfig &config)
{
    ListWidgetConfiguration decoded;
    // An unknown kind is treated as the small widget.
    decoded.size = sizeForKind(config.kind).value_or(ListWidgetSize::small);
    const auto letter = [&config](const char *name) {
        return config.identifier(QString::fromLatin1(name));
    };
    decoded.list = letter("list").value_or(QString());
    // An option without an identifier is the list view; no option at all the day view.
    const bool viewWithoutIdentifier =
        config.intent.value(QLatin1String("view")).isObject() && !letter("view");
    decoded.view = viewWithoutIdentifier ? 0 : viewStateFromLetter(letter("view"), 1);
    // The fallback is the view decoded just above, so this line has to stay after it: without a
    // letter of its own, the widget opens the view it shows.
    decoded.openView = openViewStateFromLetter(letter("openView"), decoded.view);
    decoded.calendarType = letter("calendarType") == QStringLiteral("a") ? 1 : 0;
    // A missing option and the letter "z" both mean no calendar, passed on as an empty string.
    const auto none = [](const std::optional<QString> &value) {
        return !value || *value == QLatin1String("z") ? QString() : *value;
    };
    decoded.holiday = none(letter("holiday"));
    decoded.special = none(letter("special"));
    // With calendarType 1 the small widget draws no month grid, so these items would have nowhere
    // to appear.
    if (decoded.size == ListWidgetSize::small && decoded.calendarType == 1) {
        decoded.holiday.clear();
        decoded.special.clear();
    }
    decoded.theme = letter("themeId").value_or(QStringLiteral("z"));
    decoded.themeDark = letter("themeDarkId").value_or(QStringLiteral("z"));
    decoded.showCalendar = config.boolean(QStringLiteral("showCalendar")).value_or(true);
    decoded.oneColumn = config.boolean(QStringLiteral("oneColumn")).value_or(false);
    decoded.showHeatmap = config.boolean(QStringLiteral("heatmap")).value_or(false);
    decoded.mode = int(widgetModeFromLetter(letter("mode")));
    decoded.calendarBackgroundType =
        int(calendarBackgroundFromLetter(letter("calendarBackgroundType")));
    return decoded;
}

void timeline(const WidgetConfig &config, Done done, int waitMs)
{
    const ListWidgetConfiguration decoded = decode(config);
    JVWidgetDB::listItems(
        {.listIdentifier = decoded.list,
         .view = decoded.view,
         .holiday = decoded.holiday,
         .special = decoded.special},
        [decoded, done](std::optional<WidgetListItems> items) {
            // The clock is read when the items arrive, not when they were asked for, so time spent
            // waiting does not make the first entry start too early.
            const QDateTime now = Clock::currentDateTime();
            ListWidgetEntry first = ListWidgetTimeline::baseEntry(decoded, now);
            // No value is different from an empty list: a list without items goes on to the normal
            // timeline below, and only a missing result gives the empty state.
            if (!items) {
                first.emptyState = true;
                Timeline<ListWidgetEntry> empty;
                empty.entries.append(first);
                empty.reloadAfter = now.addSecs(JVWidgetDB::kEmptyStateReloadSeconds);
                done(empty);
                return;
            }
            first.listTitle = items->title;
            first.itemsArray = items->items;
            first.holidayItemsArray = items->holidayItems;
            first.specialItemsArray = items->specialItems;
            Timeline<ListWidgetEntry> built = ListWidgetTimeline::build(first, now);
            built.sort();
            done(built);
        },
        waitMs);
}

} // namespace jv::ListWidgetProvider
