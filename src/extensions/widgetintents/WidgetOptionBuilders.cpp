// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgetintents/WidgetOptionBuilders.h"

#include "extensions/widgetintents/WidgetIntentDefinitions.h"
#include "model/JVUserValues.h"
#include "model/ListDictionary.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QMetaType>
#include <QSet>

namespace jv::WidgetOptionBuilders {

namespace {

using WidgetIntentDefinitions::localized;

const QString kNext = QStringLiteral("jvNext");
const QString kConnectedCalendars = QStringLiteral("jvConnectedCalendars");
const QString kConnectedLists = QStringLiteral("jvConnectedLists");

QVariant stored(const Defaults *suite, const QString &key)
{
    return suite ? suite->objectForKey(key) : QVariant();
}

QVariant stored(const Defaults *suite, SettingsKey key)
{
    return stored(suite, settingsKeyName(key));
}

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

std::optional<QList<List>> storedLists(const Defaults *suite)
{
    const QVariant data = stored(suite, SettingsKey::jvListsData);
    if (data.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    std::optional<QList<List>> lists = listFromDictionary(data.toByteArray());
    if (!lists || lists->isEmpty())
        return std::nullopt;
    return lists;
}

std::optional<QVariantList> mapArray(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QVariantList array = value.toList();
    for (const QVariant &entry : std::as_const(array)) {
        if (entry.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
    }
    return array;
}

// A dictionary from text to a dictionary from text to text; none for any other form.
std::optional<QVariantMap> connectedEntries(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = value.toMap();
    for (const QVariant &entry : map) {
        if (entry.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        for (const QVariant &field : entry.toMap()) {
            if (!isText(field))
                return std::nullopt;
        }
    }
    return map;
}

QSet<QString> textSet(const QVariant &value)
{
    QSet<QString> set;
    if (value.typeId() != QMetaType::QVariantList)
        return set;
    for (const QVariant &entry : value.toList()) {
        if (!isText(entry))
            return {};
        set.insert(entry.toString());
    }
    return set;
}

QList<WidgetOption> connectedOptions(const Defaults *suite, const QString &connectedKey,
                                     SettingsKey excludedKey, const QSet<QString> &local)
{
    QList<WidgetOption> options;
    const std::optional<QVariantMap> connected = connectedEntries(stored(suite, connectedKey));
    if (!connected)
        return options;
    const QSet<QString> hidden = textSet(stored(suite, excludedKey));
    for (auto it = connected->cbegin(); it != connected->cend(); ++it) {
        if (hidden.contains(it.key()) || !local.contains(it.key()))
            continue;
        const QVariantMap value = it.value().toMap();
        if (!value.contains(QStringLiteral("title")))
            continue;
        options.append({it.key(), value.value(QStringLiteral("title")).toString()});
    }
    return options;
}

WidgetOptionCollection flat(const QList<WidgetOption> &options)
{
    return {WidgetOptionSection{QString(), options}};
}

} // namespace

QList<WidgetOption> listOptions(const Defaults *suite)
{
    QList<WidgetOption> options;
    const std::optional<QList<List>> lists = storedLists(suite);
    if (!lists)
        return options;
    for (const List &list : *lists) {
        if (!list.identifier || list.identifier->isEmpty())
            continue;
        options.append({*list.identifier, list.title.value_or(QStringLiteral("List"))});
    }
    return options;
}

QList<WidgetOption> nextListOptions(const Defaults *suite)
{
    QList<WidgetOption> options;
    const std::optional<QList<List>> lists = storedLists(suite);
    if (!lists)
        return options;
    const std::optional<QVariantList> entries = mapArray(stored(suite, kNext));
    if (!entries)
        return options;
    for (qsizetype position = 0; position < entries->size(); ++position) {
        const QVariantMap entry = entries->at(position).toMap();
        const QVariant identifier = entry.value(QStringLiteral("identifier"));
        const QVariant view = entry.value(QStringLiteral("view"));
        if (!isText(identifier) || !SettingsValue::isInteger(view))
            continue;
        const qint64 state = view.toLongLong();
        const QString viewText = state == 1   ? localized(QStringLiteral("Day"))
                                 : state == 2 ? localized(QStringLiteral("Week"))
                                 : state == 3 ? localized(QStringLiteral("Month"))
                                              : localized(QStringLiteral("List"));
        for (const List &list : *lists) {
            if (list.identifier && *list.identifier == identifier.toString())
                options.append(
                    {QString::number(position), list.title.value_or(QStringLiteral("List")) +
                                                    QStringLiteral(" - ") + viewText});
        }
    }
    return options;
}

WidgetOptionCollection calendarAndListSections(const Defaults *suite)
{
    WidgetOptionCollection sections;
    sections.append({QString(), {{QStringLiteral("z"), localized(QStringLiteral("None"))}}});
    QList<WidgetOption> calendars;
    QList<WidgetOption> lists;
    if (suite) {
        QSet<QString> local;
        const QVariant identifiers = stored(suite, SettingsKey::jvCalendarIdentifiersLocal);
        if (identifiers.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = identifiers.toMap();
            bool allText = true;
            for (const QVariant &value : map)
                allText = allText && isText(value);
            if (allText)
                local = QSet<QString>(map.keyBegin(), map.keyEnd());
        }
        calendars =
            connectedOptions(suite, kConnectedCalendars, SettingsKey::jvExcludedCalendars, local);
        lists = connectedOptions(suite, kConnectedLists, SettingsKey::jvExcludedLists, local);
    }
    sections.append({localized(QStringLiteral("Calendars")), calendars});
    sections.append({localized(QStringLiteral("Lists")), lists});
    return sections;
}

QList<WidgetOption> themeOptions(const Defaults *suite)
{
    QList<WidgetOption> options{
        {QStringLiteral("z"), localized(QStringLiteral("Default"))},
        {QStringLiteral("light"), localized(QStringLiteral("Light"))},
        {QStringLiteral("dark"), localized(QStringLiteral("Dark"))},
        {QStringLiteral("black"), localized(QStringLiteral("Black"))},
    };
    const std::optional<QVariantList> themes = mapArray(stored(suite, SettingsKey::widgetThemes));
    if (!themes)
        return options;
    for (const QVariant &entry : *themes) {
        for (const QVariant &field : entry.toMap()) {
            if (!isText(field))
                return options;
        }
    }
    for (const QVariant &entry : *themes) {
        const QVariantMap theme = entry.toMap();
        options.append({theme.value(QStringLiteral("uuid")).toString(),
                        theme.value(QStringLiteral("title")).toString()});
    }
    return options;
}

QList<WidgetOption> favoriteOptions(const Defaults *suite)
{
    QList<WidgetOption> options;
    const std::optional<QVariantList> favourites = mapArray(stored(suite, SettingsKey::jvFavs));
    if (!favourites)
        return options;
    for (const QVariant &entry : *favourites) {
        const QVariantMap favourite = entry.toMap();
        const QVariant identifier = favourite.value(QStringLiteral("favID"));
        const QVariant title = favourite.value(QStringLiteral("title"));
        if (isText(identifier) && isText(title))
            options.append({identifier.toString(), title.toString()});
    }
    return options;
}

QList<WidgetOption> favoriteMediumOptions(const Defaults *suite)
{
    QList<WidgetOption> options{{QStringLiteral("00"), localized(QStringLiteral("None"))}};
    options += favoriteOptions(suite);
    return options;
}

std::optional<WidgetOptionCollection> collection(const QString &builder, const Defaults *suite)
{
    if (builder == QLatin1String("lists"))
        return flat(listOptions(suite));
    if (builder == QLatin1String("next"))
        return flat(nextListOptions(suite));
    if (builder == QLatin1String("calendarsAndLists"))
        return calendarAndListSections(suite);
    if (builder == QLatin1String("themes"))
        return flat(themeOptions(suite));
    if (builder == QLatin1String("favorites"))
        return flat(favoriteOptions(suite));
    if (builder == QLatin1String("favoritesMedium"))
        return flat(favoriteMediumOptions(suite));
    if (const std::optional<QList<WidgetOption>> fixed =
            WidgetIntentDefinitions::enumOptions(builder))
        return flat(*fixed);
    return std::nullopt;
}

} // namespace jv::WidgetOptionBuilders
