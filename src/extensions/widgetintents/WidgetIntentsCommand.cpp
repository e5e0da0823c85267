// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgetintents/WidgetIntentsCommand.h"

#include "extensions/widgetintents/IntentHandler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace jv::WidgetIntentsCommand {

namespace {

QJsonValue optionValue(const WidgetOption &option)
{
    return QJsonObject{{QStringLiteral("identifier"), option.identifier
                                                          ? QJsonValue(*option.identifier)
                                                          : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("display"), option.displayString}};
}

} // namespace

QByteArray sectionsJson(const WidgetOptionCollection &sections)
{
    QJsonArray array;
    for (const WidgetOptionSection &section : sections) {
        QJsonArray options;
        for (const WidgetOption &option : section.options)
            options.append(optionValue(option));
        array.append(QJsonObject{{QStringLiteral("title"), section.title},
                                 {QStringLiteral("options"), options}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QByteArray optionJson(const std::optional<WidgetOption> &option)
{
    if (!option)
        return QByteArrayLiteral("null");
    return QJsonDocument(optionValue(*option).toObject()).toJson(QJsonDocument::Compact);
}

std::optional<WidgetOptionCollection> sectionsFromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    WidgetOptionCollection sections;
    for (const QJsonValue value : document.array()) {
        const QJsonObject object = value.toObject();
        WidgetOptionSection section;
        section.title = object.value(QLatin1String("title")).toString();
        for (const QJsonValue entry : object.value(QLatin1String("options")).toArray()) {
            const QJsonObject option = entry.toObject();
            const QJsonValue identifier = option.value(QLatin1String("identifier"));
            section.options.append(
                {identifier.isString() ? std::optional(identifier.toString()) : std::nullopt,
                 option.value(QLatin1String("display")).toString()});
        }
        sections.append(section);
    }
    return sections;
}

int run(const QStringList &arguments, const Defaults *suite, QByteArray *out, QByteArray *err)
{
    if (arguments.size() != 3 || (arguments.at(0) != QLatin1String("options") &&
                                  arguments.at(0) != QLatin1String("default"))) {
        *err += "usage: jorvane-widgetintents options|default CLASS PARAMETER\n";
        return 64;
    }
    const QString &className = arguments.at(1);
    const QString &parameter = arguments.at(2);
    const std::optional<WidgetIntentHandler> handler = IntentHandler::handlerForIntent(className);
    if (!handler) {
        *err += IntentHandler::unhandledText(className).toUtf8() + '\n';
        return 2;
    }
    if (arguments.at(0) == QLatin1String("options")) {
        const std::optional<WidgetOptionCollection> options = handler->options(parameter, suite);
        if (!options) {
            *err +=
                "no option parameter " + parameter.toUtf8() + " in " + className.toUtf8() + '\n';
            return 2;
        }
        *out += sectionsJson(*options) + '\n';
        return 0;
    }
    const std::optional<std::optional<WidgetOption>> value = handler->defaultValue(parameter);
    if (!value) {
        *err += "no option parameter " + parameter.toUtf8() + " in " + className.toUtf8() + '\n';
        return 2;
    }
    *out += optionJson(*value) + '\n';
    return 0;
}

} // namespace jv::WidgetIntentsCommand
