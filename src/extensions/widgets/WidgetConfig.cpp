// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetConfig.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>

namespace jv {

// Turns stored widget files into WidgetConfig values and back, and maps kinds and families to
// names, sizes and intent classes. loadAll passes the bytes of the files in folder() to fromJson,
// which accepts a config just when isValidId passes its id and intentClassForKind knows its kind;
// save goes the other way through toJson. The id doubles as the file name, so save and remove
// check it before they build a path. Width and height are not stored: fromJson takes them from
// familySize.
std::optional<QString> WidgetConfig::identifier(const QString &parameter) const
{
    const QJsonValue value = intent.value(parameter);
    const QJsonValue identifier = value.toObject().value(QLatin1String("identifier"));
    if (!identifier.isString())
        return std::nullopt;
    return identifier.toString();
}

std::optional<bool> WidgetConfig::boolean(const QString &parameter) const
{
    const QJsonValue value = intent.value(parameter);
    // No coercion: a stored 1 or "true" reads as unset, so the caller can tell a stored false from
    // a missing value.
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

namespace WidgetConfigs {

namespace {
const QString kPrefix = QStringLiteral("com.lumbrook.jorvane.JVWidget");
}

QSize familySize(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small:
        return {170, 170};
    case WidgetFamily::medium:
        return {360, 170};
    case WidgetFamily::large:
        return {360, 380};
    case WidgetFamily::extraLarge:
        return {800, 380};
    }
    return {170, 170};
}

QString familyName(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small:
        return QStringLiteral("small");
    case WidgetFamily::medium:
        return QStringLiteral("medium");
    case WidgetFamily::large:
        return QStringLiteral("large");
    case WidgetFamily::extraLarge:
        return QStringLiteral("extraLarge");
    }
    return QStringLiteral("small");
}

QString familyDisplayName(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small:
        return QCoreApplication::translate("WidgetConfigs", "Small");
    case WidgetFamily::medium:
        return QCoreApplication::translate("WidgetConfigs", "Medium");
    case WidgetFamily::large:
        return QCoreApplication::translate("WidgetConfigs", "Large");
    case WidgetFamily::extraLarge:
        return QCoreApplication::translate("WidgetConfigs", "Extra Large");
    }
    return {};
}

std::optional<WidgetFamily> familyFromName(const QString &name)
{
    // Searches through familyName so that the two directions cannot drift apart. The match is
    // case-sensitive: "extraLarge" is found, "extralarge" gives none. A new family has to be added
    // to this list as well as to the switches.
    for (WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large,
                                WidgetFamily::extraLarge}) {
        if (familyName(family) == name)
            return family;
    }
    return std::nullopt;
}

QString intentClassForKind(const QString &kind)
{
    // Whole-string comparisons, so the order of the tests does not matter. The empty result for an
    // unknown kind is what makes fromJson reject a config; a new kind must be added here before
    // its files load.
    if (kind == kPrefix)
        return QStringLiteral("ConfigurationMacIntent");
    if (kind == kPrefix + QLatin1String(".medium"))
        return QStringLiteral("ConfigurationMacMediumIntent");
    if (kind == kPrefix + QLatin1String(".large"))
        return QStringLiteral("ConfigurationMacLargeIntent");
    if (kind == kPrefix + QLatin1String(".favorites"))
        return QStringLiteral("FavoritesMacIntent");
    if (kind == kPrefix + QLatin1String(".favorites.medium"))
        return QStringLiteral("FavoritesMacMediumIntent");
    if (kind == kPrefix + QLatin1String(".next"))
        return QStringLiteral("NextIntent");
    if (kind == kPrefix + QLatin1String(".extralarge"))
        return QStringLiteral("ConfigurationBoardIntent");
    return {};
}

WidgetFamily defaultFamily(const QString &kind)
{
    // Matches the ending, so the plain and the favourites ".medium" kinds share one line.
    // ".extralarge" does not end with ".large", since the character before "large" is "a" and not
    // a dot. Kinds with none of these endings, such as ".next", are small.
    if (kind.endsWith(QLatin1String(".medium")))
        return WidgetFamily::medium;
    if (kind.endsWith(QLatin1String(".large")))
        return WidgetFamily::large;
    if (kind.endsWith(QLatin1String(".extralarge")))
        return WidgetFamily::extraLarge;
    return WidgetFamily::small;
}

QString folder()
{
    return Paths::configFolder() + QStringLiteral("/widgets");
}

bool isValidId(const QString &id)
{
    // From 1 to 64 characters, so an empty id fails. Neither "/" nor "." matches, which lets save
    // and remove join the id to the folder path.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

std::optional<WidgetConfig> fromJson(const QByteArray &json)
{
    // Text that does not parse, or whose top level is not an object, gives an empty object here;
    // its id is then empty and the check below rejects it.
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    WidgetConfig config;
    config.id = object.value(QLatin1String("id")).toString();
    config.kind = object.value(QLatin1String("kind")).toString();
    if (!isValidId(config.id) || intentClassForKind(config.kind).isEmpty())
        return std::nullopt;
    // A missing or unknown family does not reject the file; it falls back to the kind's default.
    // For example, "huge" on a ".large" kind reads as large.
    config.family = familyFromName(object.value(QLatin1String("family")).toString())
                        .value_or(defaultFamily(config.kind));
    const QJsonObject geometry = object.value(QLatin1String("geometry")).toObject();
    const QSize size = familySize(config.family);
    // Missing or non-integer coordinates become 0. The size follows the family, so a width or
    // height in the file has no effect: a medium widget at x 40, y 20 gets the rectangle (40, 20,
    // 360, 170).
    config.geometry =
        QRect(geometry.value(QLatin1String("x")).toInt(),
              geometry.value(QLatin1String("y")).toInt(), size.width(), size.height());
    config.intent = object.value(QLatin1String("intent")).toObject();
    return config;
}

QByteArray toJson(const WidgetConfig &config)
{
    // Writes the keys fromJson reads. Of the geometry it keeps just the position, as the size can
    // be derived from the family.
    const QJsonObject object{
        {QStringLiteral("id"), config.id},
        {QStringLiteral("kind"), config.kind},
        {QStringLiteral("family"), familyName(config.family)},
        {QStringLiteral("geometry"), QJsonObject{{QStringLiteral("x"), config.geometry.x()},
                                                 {QStringLiteral("y"), config.geometry.y()}}},
        {QStringLiteral("intent"), config.intent},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QList<WidgetConfig> loadAll()
{
    QList<WidgetConfig> configs;
    const QDir dir(folder());
    for (const QString &name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        // A file that cannot be read is skipped, and the remaining ones still load.
        const std::optional<FileContent> content = AtomicFile::read(dir.filePath(name));
        if (!content)
            continue;
        // The file name must be the id plus ".json". A copy named "a-copy.json" that still holds
        // the id "a" is skipped, so no two configs in the result share an id and each one is found
        // again by save and remove.
        if (std::optional<WidgetConfig> config = fromJson(content->data);
            config && config->id + QLatin1String(".json") == name)
            configs.append(*config);
    }
    return configs;
}

bool save(const WidgetConfig &config)
{
    if (!isValidId(config.id) || !Paths::ensureFolder(folder()))
        return false;
    const QString path = folder() + QLatin1Char('/') + config.id + QStringLiteral(".json");
    // The stamp is taken just before the write, not when the config was loaded, so it describes
    // the file as it stands now.
    const std::optional<FileStamp> current = FileStamp::of(path);
    return AtomicFile::write(path, toJson(config), current).ok();
}

bool remove(const QString &id)
{
    if (!isValidId(id))
        return false;
    const QString path = folder() + QLatin1Char('/') + id + QStringLiteral(".json");
    // A file that is already gone counts as removed, so removing the same id twice succeeds both
    // times.
    return !QFile::exists(path) || QFile::remove(path);
}

} // namespace WidgetConfigs
} // namespace jv
