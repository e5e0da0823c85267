// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetEntry.h"

#include "extensions/widgetintents/WidgetIntentTypes.h"
#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/WidgetFonts.h"
#include "extensions/widgets/data/WidgetFormatter.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QVariantList>

namespace jv {

// Gathers what a list widget shows and flattens it into a map of plain values for drawing. build
// turns the config into a ListRequest, asks JVWidgetDB for the items and, in the callback, fills a
// WidgetEntry with date, scheme, theme and items. toVariant then derives colours, font and rows
// from that entry. Absent items mark the empty state in both steps: build sets a reload delay and
// toVariant returns a message instead of a title and rows.
QVariantMap WidgetEntry::toVariant() const
{
    QVariantMap map;
    map.insert(QStringLiteral("backgroundColor"), WidgetThemes::backgroundColor(theme, scheme));
    map.insert(QStringLiteral("textColor"), WidgetThemes::textColor(theme, scheme));
    map.insert(QStringLiteral("subTextColor"), WidgetThemes::subTextColor(theme, scheme));
    const QString family = WidgetThemes::fontFamily(theme);
    // Only the resolved family name is kept; the size and weight passed here do not reach the map.
    map.insert(QStringLiteral("fontFamily"),
               WidgetFonts::themeFont(family, 11, QFont::Normal).family());
    map.insert(QStringLiteral("headerDate"), WidgetFormatter::widgetHeaderDateText(theme, date));
    // Tests for absent items, not for an empty list: a list that loaded with nothing in it still
    // gets its title and an empty "items". The theme values above are set first because the empty
    // state needs them too.
    if (!items) {
        map.insert(QStringLiteral("emptyText"),
                   QCoreApplication::translate("WidgetEntry", "Open Jorvane to load your tasks."));
        return map;
    }
    map.insert(QStringLiteral("title"), items->title);
    const bool highlight = JVUser::shared().boolValue(SettingsKey::highlightOverdueTitle);
    QVariantList rows;
    for (const JVItem &item : items->items) {
        // The placeholder rows show no date line; a due task counts as having one.
        const QString dateLine = item.dueDateInt ? QStringLiteral("due") : QString();
        // Non-tasks are never overdue. The comparison uses the entry's own date and not the
        // current time, so the colours belong to the same moment as the header date.
        const bool overdue = item.isTask && WidgetThemes::isOverdue(highlight, item.dueDateInt,
                                                                    item.isAllDay, dateLine, date);
        rows.append(QVariantMap{
            {QStringLiteral("identifier"), item.identifier},
            {QStringLiteral("title"), item.title},
            {QStringLiteral("isTask"), item.isTask},
            {QStringLiteral("titleColor"), WidgetThemes::titleColor(theme, overdue, scheme)},
        });
    }
    map.insert(QStringLiteral("items"), rows);
    return map;
}

namespace WidgetEntries {

ListRequest listRequest(const WidgetConfig &config)
{
    ListRequest request;
    request.list = config.identifier(QStringLiteral("list")).value_or(QString());
    request.view = viewStateFromLetter(config.identifier(QStringLiteral("view")), 1);
    // "z" is the identifier for no choice. Unset and "z" both become an empty string, while "b"
    // stays "b".
    const auto none = [](const std::optional<QString> &value) {
        return !value || *value == QLatin1String("z") ? QString() : *value;
    };
    request.holiday = none(config.identifier(QStringLiteral("holiday")));
    request.special = none(config.identifier(QStringLiteral("special")));
    // The themes go the other way: an unset one becomes "z", and "z" is passed on to
    // themeDictionary as it is.
    request.themeId = config.identifier(QStringLiteral("themeId")).value_or(QStringLiteral("z"));
    request.themeDarkId =
        config.identifier(QStringLiteral("themeDarkId")).value_or(QStringLiteral("z"));
    return request;
}

void build(const WidgetConfig &config, WidgetColorScheme scheme,
           std::function<void(WidgetEntry)> done, int waitMs)
{
    const ListRequest request = listRequest(config);
    // The callback holds its own copies of the request, the scheme and done, so it does not depend
    // on build's locals still being there when the items arrive.
    JVWidgetDB::listItems(
        request.list, request.view, request.holiday, request.special,
        [request, scheme, done](std::optional<WidgetListItems> items) {
            WidgetEntry entry;
            // Taken when the items arrive, not when build was called, so time spent waiting does
            // not make the entry's date stale.
            entry.date = Clock::currentDateTime();
            entry.scheme = scheme;
            entry.theme = JVWidgetManager::shared().themeDictionary(request.themeId,
                                                                    request.themeDarkId, scheme);
            // Zero when there are items, even an empty list; the delay is set only when none could
            // be had, so that the widget tries again.
            entry.reloadAfterSeconds = items ? 0 : JVWidgetDB::kEmptyStateReloadSeconds;
            entry.items = std::move(items);
            done(entry);
        },
        waitMs);
}

} // namespace WidgetEntries
} // namespace jv
