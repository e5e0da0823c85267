// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace jv {

enum class WidgetFamily { small, medium, large, extraLarge };

// One widget on the desktop, kept as $XDG_CONFIG_HOME/jorvane/widgets/<id>.json: its kind, its
// family, where it stands and its configured intent (parameter name to the chosen option's
// {"identifier", "display"}, a Boolean or an integer).
struct WidgetConfig
{
    QString id;
    QString kind;
    WidgetFamily family = WidgetFamily::small;
    QRect geometry;
    QJsonObject intent;

    // The chosen option's identifier of an object parameter; none when unset.
    std::optional<QString> identifier(const QString &parameter) const;
    std::optional<bool> boolean(const QString &parameter) const;
};

namespace WidgetConfigs {

// 170×170, 360×170, 360×380, 800×380.
QSize familySize(WidgetFamily family);
QString familyName(WidgetFamily family);
// "Small", "Medium", "Large", "Extra Large", translated.
QString familyDisplayName(WidgetFamily family);
std::optional<WidgetFamily> familyFromName(const QString &name);

// The configuration intent class of a widget kind; empty for an unknown kind.
QString intentClassForKind(const QString &kind);
// The family a kind has when none is stored.
WidgetFamily defaultFamily(const QString &kind);

QString folder();
QList<WidgetConfig> loadAll();
// Malformed or hostile files read as nothing: an id is letters, digits and "-".
std::optional<WidgetConfig> fromJson(const QByteArray &json);
QByteArray toJson(const WidgetConfig &config);
bool save(const WidgetConfig &config);
bool remove(const QString &id);
bool isValidId(const QString &id);

} // namespace WidgetConfigs
} // namespace jv
