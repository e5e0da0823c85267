// SPDX-License-Identifier: GPL-3.0-or-later

// The widget host's Configure dialog of the medium list widget, filled from the suite of the
// fixture store (the answers `jorvane-widgetintents` gives, computed in this process).

#include "ScreenSet.h"
#include "extensions/widgetintents/IntentHandler.h"
#include "extensions/widgets/WidgetConfigureDialog.h"
#include "extensions/widgets/WidgetWindow.h"
#include "itemstore/JVDB.h"
#include "model/JVUser.h"
#include "platform/Clock.h"

namespace {

bool renderWidgetScreens(screenshots::Shooter &shooter)
{
    const std::optional<jv::WidgetIntentHandler> handler =
        jv::IntentHandler::handlerForIntent(QStringLiteral("ConfigurationMacMediumIntent"));
    if (!handler)
        return false;
    jv::WidgetOptionSource source;
    source.options = [&handler](const QString &, const QString &parameter) {
        return handler->options(parameter, &jv::JVUser::shared().defaults());
    };
    source.defaultValue = [&handler](const QString &, const QString &parameter) {
        return handler->defaultValue(parameter).value_or(std::nullopt);
    };
    jv::WidgetConfigureDialog dialog(handler->intent(), {}, source);
    bool ok = shooter.save(dialog, QStringLiteral("widget-configure-medium-list"));

    // The medium list widget's window with the store's first open tasks, light and black.
    jv::WidgetConfig config;
    config.id = QStringLiteral("screens");
    config.kind = QStringLiteral("com.lumbrook.jorvane.JVWidget.medium");
    config.family = jv::WidgetFamily::medium;
    jv::WidgetListItems items;
    items.title = QStringLiteral("All Lists");
    const jv::ItemArray &tasks = jv::JVDB::shared().tasksArray();
    for (qsizetype i = 0; i < tasks.size() && items.items.size() < 5; ++i) {
        if (tasks.at(i).isTask && !tasks.at(i).isCompleted)
            items.items.append(tasks.at(i));
    }
    jv::WidgetEntry entry;
    entry.date = jv::Clock::currentDateTime();
    entry.items = items;
    for (const auto &[name, theme] :
         {std::pair{QStringLiteral("widget-medium-list"), jv::WidgetTheme()},
          std::pair{QStringLiteral("widget-medium-list-black"),
                    jv::WidgetThemes::builtInThemeBlack()}}) {
        jv::WidgetWindow window(config);
        entry.theme = theme;
        window.showEntry(entry);
        ok &= shooter.save(window, name);
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(renderWidgetScreens);
