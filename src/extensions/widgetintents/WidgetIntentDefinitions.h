// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgetintents/WidgetIntentTypes.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// The sixteen widget configuration intents as one JSON definition (WidgetIntentDefinitions.json),
// read by the configuration answerer and by the widget host's Configure dialog: their classes,
// parameters in declaration order with kinds, option builders, enum cases and defaults.
struct WidgetIntentParameter
{
    enum class Kind { Object, Boolean, Enum };
    QString name;
    Kind kind = Kind::Object;
    // The option type of an object ("WidgetList", ...) or the enumeration of an integer.
    QString type;
    // Object parameters: the builder of the options, and of the default when the handler
    // gives one (empty otherwise).
    QString optionsBuilder;
    QString defaultBuilder;
    // Static parameters: the cases shown (raw value, title) and the initial value.
    QList<QPair<qint64, QString>> cases;
    qint64 initialValue = 0;
    bool initialBool = false;
    // The label of the Configure dialog.
    QString title;
};

struct WidgetIntentClass
{
    QString className;
    // Whether the configuration answerer serves it (the seven intents widgets use).
    bool served = false;
    QList<WidgetIntentParameter> parameters;

    const WidgetIntentParameter *parameter(const QString &name) const;
};

namespace WidgetIntentDefinitions {

// Every intent in the order of the definition.
const QList<WidgetIntentClass> &intents();
std::optional<WidgetIntentClass> intent(const QString &className);

// A fixed option list of the definition ("views", "modes", ...); none for another name.
std::optional<QList<WidgetOption>> enumOptions(const QString &builder);
// A default of the definition ("view", "theme", ...), built anew; none for another name.
std::optional<WidgetOption> defaultOption(const QString &builder);

// Joins display parts: "L:Key" is the localised key, any other part fixed text.
QString displayFromParts(const QStringList &parts);
// The localised text of a key of the configuration texts.
QString localized(const QString &key);

} // namespace WidgetIntentDefinitions
} // namespace jv
