// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgetintents/WidgetIntentTypes.h"

#include <QByteArray>
#include <QStringList>

namespace jv {

class Defaults;

// The command line of `jorvane-widgetintents`:
//   options CLASS PARAM   the option sections as JSON: [{"title", "options": [{"identifier",
//                         "display"}]}]
//   default CLASS PARAM   the default option as JSON {"identifier", "display"}, or null
// Exit status 0; 2 for an intent class that is not served ("Unhandled intent type: NAME") or
// a parameter it lacks; 64 for a malformed command line.
namespace WidgetIntentsCommand {

int run(const QStringList &arguments, const Defaults *suite, QByteArray *out, QByteArray *err);

QByteArray sectionsJson(const WidgetOptionCollection &sections);
QByteArray optionJson(const std::optional<WidgetOption> &option);
// The reverse, for the widget host's Configure dialog; none for malformed text.
std::optional<WidgetOptionCollection> sectionsFromJson(const QByteArray &json);

} // namespace WidgetIntentsCommand
} // namespace jv
