// SPDX-License-Identifier: GPL-3.0-or-later

// The widget host's Configure dialog of the medium list widget, filled from the suite of the
// fixture store (the answers `jorvane-widgetintents` gives, computed in this process).

#include "ScreenSet.h"
#include "extensions/widgetintents/IntentHandler.h"
#include "extensions/widgets/WidgetConfigureDialog.h"
#include "model/JVUser.h"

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
    return shooter.save(dialog, QStringLiteral("widget-configure-medium-list"));
}

} // namespace

JV_SCREEN_SET(renderWidgetScreens);
