// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/NextWidgetProvider.h"

#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/ListIcons.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"

namespace jv::NextWidgetProvider {

// Turns a widget configuration into the timeline the widget shows. The source is chosen from the
// focus state, the configured list and the jvNext setting; its items are then requested from the
// widget database, and the callback builds the entries. The active focus is loaded before the
// choice, because the view state and focus data read right after it decide which list wins.
NextWidgetSource source(const WidgetConfig &config)
{
    JVData &data = JVData::shared();
    data.loadActiveFocus();
    return NextWidgetTimeline::chooseSource(
        data.viewState().isFocusRunning(), data.currentFocusData(),
        config.identifier(QStringLiteral("list")), JVUser::shared().object(SettingsKey::jvNext));
}

void timeline(const WidgetConfig &config, Done done, int waitMs)
{
    const NextWidgetSource chosen = source(config);
    const QString theme =
        config.identifier(QStringLiteral("themeId")).value_or(QStringLiteral("z"));
    const QString themeDark =
        config.identifier(QStringLiteral("themeDarkId")).value_or(QStringLiteral("z"));
    // The callback holds copies of the source and theme names, as it may run after this function
    // has returned and config is gone.
    JVWidgetDB::listItems(
        {.listIdentifier = chosen.list, .view = chosen.view, .holiday = {}, .special = {}},
        [chosen, theme, themeDark, done](std::optional<WidgetListItems> items) {
            const QDateTime now = Clock::currentDateTime();
            NextWidgetEntry first;
            first.date = now;
            first.theme = theme;
            first.themeDark = themeDark;
            first.currentListIdentifier = chosen.list;
            first.currentView = chosen.view;
            first.focusDate = chosen.focusDate;
            // Without items the entry still carries theme, list and focus date, but no title, icon
            // or item.
            if (!items) {
                first.emptyState = true;
                Timeline<NextWidgetEntry> empty;
                empty.entries.append(first);
                empty.reloadAfter = now.addSecs(JVWidgetDB::kEmptyStateReloadSeconds);
                done(empty);
                return;
            }
            first.listTitle = items->title.toUpper();
            first.listIconString = listIconImageName(items->icon, true);
            first.listColor = items->color;
            // The entry has to be filled in before build reads it.
            first.item = NextWidgetTimeline::currentItem(items->items);
            Timeline<NextWidgetEntry> built = NextWidgetTimeline::build(first, items->items, now);
            built.sort();
            done(built);
        },
        waitMs);
}

} // namespace jv::NextWidgetProvider
