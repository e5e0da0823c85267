// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgetintents/WidgetIntentDefinitions.h"

#include <optional>

namespace jv {

class Defaults;

// The answer to one widget's configuration questions: for its intent class, the options of
// each object parameter and the default of those the definition gives one. A fresh handler per
// request; it keeps nothing and reads the suite at every question.
class WidgetIntentHandler
{
public:
    explicit WidgetIntentHandler(WidgetIntentClass intent)
        : m_intent(std::move(intent))
    {}

    const WidgetIntentClass &intent() const { return m_intent; }

    // None when the intent has no object parameter of that name.
    std::optional<WidgetOptionCollection> options(const QString &parameter,
                                                  const Defaults *suite) const;
    // The outer none: no object parameter of that name; the inner: no default.
    std::optional<std::optional<WidgetOption>> defaultValue(const QString &parameter) const;

private:
    WidgetIntentClass m_intent;
};

namespace IntentHandler {

// The handler of the seven served intents; none for any other class.
std::optional<WidgetIntentHandler> handlerForIntent(const QString &className);
// "Unhandled intent type: " and the name.
QString unhandledText(const QString &className);

} // namespace IntentHandler
} // namespace jv
