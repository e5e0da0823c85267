// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgetintents/WidgetIntentDefinitions.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace jv {

namespace {

// The definition, made into a string literal by the build.
const char kDefinition[] =
#include "WidgetIntentDefinitionsData.h"
    ;

// The root is kept beside the built intents because enumOptions and defaultOption look up their
// builders in it at each call.
struct Definition
{
    QJsonObject root;
    QList<WidgetIntentClass> intents;
};

// Missing keys do not fail: they read as empty text, false or 0, and a kind other than "bool" or
// "enum" becomes Object.
WidgetIntentParameter parameterFrom(const QJsonObject &object)
{
    WidgetIntentParameter parameter;
    parameter.name = object.value(QLatin1String("name")).toString();
    const QString kind = object.value(QLatin1String("kind")).toString();
    parameter.kind = kind == QLatin1String("bool")   ? WidgetIntentParameter::Kind::Boolean
                     : kind == QLatin1String("enum") ? WidgetIntentParameter::Kind::Enum
                                                     : WidgetIntentParameter::Kind::Object;
    parameter.type = object.value(QLatin1String("type")).toString();
    parameter.optionsBuilder = object.value(QLatin1String("options")).toString();
    parameter.defaultBuilder = object.value(QLatin1String("default")).toString();
    // Falls back to the name, which must therefore be read before the title.
    parameter.title = object.value(QLatin1String("title")).toString(parameter.name);
    for (const QJsonValue value : object.value(QLatin1String("cases")).toArray()) {
        const QJsonArray pair = value.toArray();
        // JSON numbers are read as doubles and then narrowed, which is exact for whole numbers up
        // to 2^53. The pair [2, "Week"] becomes value 2 with the text "Week".
        parameter.cases.append({qint64(pair.at(0).toDouble()), pair.at(1).toString()});
    }
    // One key serves both kinds, and the conversion that does not fit gives false or 0: an initial
    // of true is stored as true and 0, an initial of 3 as false and 3.
    const QJsonValue initial = object.value(QLatin1String("initial"));
    parameter.initialBool = initial.toBool();
    parameter.initialValue = qint64(initial.toDouble());
    return parameter;
}

// The short form of the intents no widget uses: a letter for the kind (o WidgetList,
// s WidgetSingleList, t WidgetThemeType, b Boolean, e integer enum) and the name.
WidgetIntentParameter parameterFromShortForm(const QString &text)
{
    WidgetIntentParameter parameter;
    // `text` must hold at least its kind letter, which is read below without a check. "bShowDate"
    // gives a Boolean named and titled "ShowDate".
    parameter.name = text.mid(1);
    parameter.title = parameter.name;
    switch (text.at(0).toLatin1()) {
    case 'b':
        parameter.kind = WidgetIntentParameter::Kind::Boolean;
        break;
    case 'e':
        parameter.kind = WidgetIntentParameter::Kind::Enum;
        break;
    case 's':
        parameter.type = QStringLiteral("WidgetSingleList");
        break;
    case 't':
        parameter.type = QStringLiteral("WidgetThemeType");
        break;
    // The letter o is not tested by name: whatever is not b, e, s or t ends here.
    default:
        parameter.type = QStringLiteral("WidgetList");
    }
    return parameter;
}

// Each intent is built in a fixed order: its parameters, then `insert`, then `replace`. A
// replacement can therefore also change the parameter that was just inserted.
Definition load()
{
    Definition definition;
    definition.root = QJsonDocument::fromJson(QByteArray(kDefinition)).object();
    // The text is part of the program, so an empty root means a broken definition and not bad user
    // input.
    Q_ASSERT(!definition.root.isEmpty());
    const QJsonObject sets = definition.root.value(QLatin1String("parameterSets")).toObject();
    for (const QJsonValue value : definition.root.value(QLatin1String("intents")).toArray()) {
        const QJsonObject object = value.toObject();
        WidgetIntentClass intent;
        intent.className = object.value(QLatin1String("class")).toString();
        intent.served = object.value(QLatin1String("served")).toBool();
        const QJsonValue parameters = object.value(QLatin1String("parameters"));
        // A string holds the whole list in short form, so "bA,oB" gives two parameters; an array
        // holds full objects and references to sets.
        if (parameters.isString()) {
            for (const QString &text : parameters.toString().split(QLatin1Char(',')))
                intent.parameters.append(parameterFromShortForm(text));
        } else {
            for (const QJsonValue entry : parameters.toArray()) {
                if (entry.isString()) {
                    // A string entry names a parameter set after one leading character, which is
                    // dropped without being tested. The members of the set take the place of the
                    // entry, so the order of the definition is kept; an unknown set adds nothing.
                    const QString set = entry.toString().mid(1);
                    for (const QJsonValue member : sets.value(set).toArray())
                        intent.parameters.append(parameterFrom(member.toObject()));
                } else {
                    intent.parameters.append(parameterFrom(entry.toObject()));
                }
            }
        }
        const QJsonObject insert = object.value(QLatin1String("insert")).toObject();
        if (!insert.isEmpty()) {
            const QString after = insert.value(QLatin1String("after")).toString();
            // Only the first parameter of that name gets the new one behind it: A, B, C with
            // `after` B becomes A, B, new, C. The break ends the loop as soon as the list has
            // grown. If no name matches, the insertion is dropped.
            for (qsizetype i = 0; i < intent.parameters.size(); ++i) {
                if (intent.parameters.at(i).name == after) {
                    intent.parameters.insert(
                        i + 1, parameterFrom(insert.value(QLatin1String("parameter")).toObject()));
                    break;
                }
            }
        }
        const QJsonObject replace = object.value(QLatin1String("replace")).toObject();
        for (auto it = replace.begin(); it != replace.end(); ++it) {
            for (WidgetIntentParameter &parameter : intent.parameters) {
                if (parameter.name != it.key())
                    continue;
                // Both builders are overwritten, so a change that names only `options` empties the
                // default, which WidgetIntentHandler::defaultValue then reports as no default.
                // There is no break: every parameter of that name is changed.
                const QJsonObject change = it.value().toObject();
                parameter.optionsBuilder = change.value(QLatin1String("options")).toString();
                parameter.defaultBuilder = change.value(QLatin1String("default")).toString();
            }
        }
        definition.intents.append(intent);
    }
    return definition;
}

const Definition &definition()
{
    // Parsed on first use and then kept until the program ends, so the reference from intents()
    // stays valid. C++ runs this initialization once even when several threads arrive together.
    static const Definition loaded = load();
    return loaded;
}

QStringList partsOf(const QJsonValue &value)
{
    QStringList parts;
    for (const QJsonValue part : value.toArray())
        parts.append(part.toString());
    return parts;
}

} // namespace

// The pointer leads into this object's own list, so it must not outlive the object or a change of
// `parameters`. The first match wins.
const WidgetIntentParameter *WidgetIntentClass::parameter(const QString &name) const
{
    for (const WidgetIntentParameter &candidate : parameters) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

namespace WidgetIntentDefinitions {

const QList<WidgetIntentClass> &intents()
{
    return definition().intents;
}

std::optional<WidgetIntentClass> intent(const QString &className)
{
    for (const WidgetIntentClass &candidate : intents()) {
        if (candidate.className == className)
            return candidate;
    }
    return std::nullopt;
}

std::optional<QList<WidgetOption>> enumOptions(const QString &builder)
{
    const QJsonObject lists = definition().root.value(QLatin1String("enumOptions")).toObject();
    // None means an unknown builder; a known one without entries gives an empty list.
    if (!lists.contains(builder))
        return std::nullopt;
    QList<WidgetOption> options;
    for (const QJsonValue entry : lists.value(builder).toArray()) {
        const QJsonArray pair = entry.toArray();
        // Each entry is a pair of the identifier and an array of display parts: ["x", ["L:Day", "
        // 1"]] gives the identifier "x" and the translation of "Day" followed by " 1".
        options.append({pair.at(0).toString(), displayFromParts(partsOf(pair.at(1)))});
    }
    return options;
}

std::optional<WidgetOption> defaultOption(const QString &builder)
{
    const QJsonObject defaults = definition().root.value(QLatin1String("defaults")).toObject();
    // Checked first, because an unknown builder would otherwise come out as an option with empty
    // fields.
    if (!defaults.contains(builder))
        return std::nullopt;
    const QJsonObject entry = defaults.value(builder).toObject();
    return WidgetOption{entry.value(QLatin1String("identifier")).toString(),
                        displayFromParts(partsOf(entry.value(QLatin1String("display"))))};
}

QString displayFromParts(const QStringList &parts)
{
    QString display;
    // The parts are joined without a separator, so a space has to be part of one of them. "L:"
    // marks a key to translate and is cut off; other parts are taken as they are.
    for (const QString &part : parts)
        display += part.startsWith(QLatin1String("L:")) ? localized(part.mid(2)) : part;
    return display;
}

QString localized(const QString &key)
{
    // translate returns the key itself when no translation is found, so keys have to read well as
    // text. The key is known only at run time, so Qt's lupdate cannot collect it from this call.
    return QCoreApplication::translate("WidgetIntents", key.toUtf8().constData());
}

} // namespace WidgetIntentDefinitions
} // namespace jv
