// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgetintents/IntentHandler.h"

#include "extensions/widgetintents/WidgetOptionBuilders.h"

namespace jv {

namespace {

// Answers a widget's questions about its parameters from the intent definitions. handlerForIntent
// gives a handler only for an intent marked as served; the handler then passes each question
// through objectParameter, which treats an unknown name and a parameter of another kind alike.
// What gets through is answered with the builder names that the parameter carries.
const WidgetIntentParameter *objectParameter(const WidgetIntentClass &intent, const QString &name)
{
    const WidgetIntentParameter *parameter = intent.parameter(name);
    if (!parameter || parameter->kind != WidgetIntentParameter::Kind::Object)
        return nullptr;
    return parameter;
}

} // namespace

std::optional<WidgetOptionCollection> WidgetIntentHandler::options(const QString &parameter,
                                                                   const Defaults *suite) const
{
    const WidgetIntentParameter *found = objectParameter(m_intent, parameter);
    if (!found)
        return std::nullopt;
    // A builder that yields no collection gives an empty one, so none keeps its single meaning: no
    // such object parameter.
    return WidgetOptionBuilders::collection(found->optionsBuilder, suite)
        .value_or(WidgetOptionCollection{});
}

std::optional<std::optional<WidgetOption>>
WidgetIntentHandler::defaultValue(const QString &parameter) const
{
    const WidgetIntentParameter *found = objectParameter(m_intent, parameter);
    if (!found)
        return std::nullopt;
    // The outer optional is set and the inner one empty: the parameter exists but has no default.
    // A plain std::nullopt would say that there is no such parameter.
    if (found->defaultBuilder.isEmpty())
        return std::optional<WidgetOption>();
    return WidgetIntentDefinitions::defaultOption(found->defaultBuilder);
}

namespace IntentHandler {

std::optional<WidgetIntentHandler> handlerForIntent(const QString &className)
{
    const std::optional<WidgetIntentClass> intent = WidgetIntentDefinitions::intent(className);
    if (!intent || !intent->served)
        return std::nullopt;
    return WidgetIntentHandler(*intent);
}

QString unhandledText(const QString &className)
{
    return QStringLiteral("Unhandled intent type: ") + className;
}

} // namespace IntentHandler
} // namespace jv
