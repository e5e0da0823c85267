// SPDX-License-Identifier: GPL-3.0-or-later

#include "BadgeSettings.h"

#include "PrefRows.h"
#include "PreferencesServices.h"

#include "model/JVUser.h"

namespace jv {

namespace {

// Reads and changes the launcher badge's options as one dictionary held by JVUser. Each writer
// takes the stored map, changes its own keys and hands the whole map to store(), so keys it does
// not know survive. store() writes first and touches the badge and the upload afterwards.
const QString kOn = QStringLiteral("appIconBadge");

} // namespace

QVariantMap BadgeSettings::stored()
{
    return JVUser::shared().dictionary(SettingsKey::v3AppIconBadge);
}

// The type is checked strictly: a stored number 1 or text "true" is not converted but counts as
// mistyped.
bool BadgeSettings::flag(const QVariantMap &settings, const QString &key, bool absent)
{
    const QVariant value = settings.value(key);
    return value.typeId() == QMetaType::Bool ? value.toBool() : absent;
}

BadgeSettings::Mode BadgeSettings::mode(const QVariantMap &settings)
{
    if (flag(settings, QStringLiteral("isDate")))
        return Mode::Date;
    if (flag(settings, QStringLiteral("isAllTasks")))
        return Mode::AllTasks;
    if (flag(settings, QStringLiteral("isAllItems")))
        return Mode::AllItems;
    return Mode::Overdue;
}

// The new map is in JVUser before the badge is cleared or recounted, so whatever reads it back
// from there meets the new options.
void BadgeSettings::store(const QVariantMap &settings, bool turnedOff)
{
    JVUser::shared().setValue(SettingsKey::v3AppIconBadge, settings);
    if (turnedOff)
        PreferencesServices::shared().clearBadge();
    else
        PreferencesServices::shared().recountBadge();
    PrefRows::uploadBadge();
}

void BadgeSettings::setOn(bool on)
{
    QVariantMap settings = stored();
    settings.insert(kOn, on);
    store(settings, !on);
}

void BadgeSettings::setListIdentifier(const QString &identifier)
{
    QVariantMap settings = stored();
    settings.insert(QStringLiteral("listIdentifier"), identifier);
    store(settings, false);
}

// Every flag is rewritten so that no older one outranks the choice in mode(). Changing Date to
// AllItems must clear "isDate", or mode() would still return Date; Overdue is stored as three
// false flags.
void BadgeSettings::setMode(Mode mode)
{
    QVariantMap settings = stored();
    settings.insert(QStringLiteral("isAllItems"), mode == Mode::AllItems);
    settings.insert(QStringLiteral("isAllTasks"), mode == Mode::AllTasks);
    settings.insert(QStringLiteral("isDate"), mode == Mode::Date);
    store(settings, false);
}

void BadgeSettings::setInclude(const QString &key, bool on)
{
    QVariantMap settings = stored();
    settings.insert(key, on);
    store(settings, false);
}

QList<List> BadgeSettings::offeredLists(const QList<List> &lists, const QString &recentSearches)
{
    // The members of the folder: the lists after it up to the next list, folder or separator.
    QSet<int> members;
    for (int i = 0; i < lists.size(); ++i) {
        const List &list = lists.at(i);
        if (list.type != ListType::Folder || list.title != recentSearches)
            continue;
        // With the folder at index 2, plain lists at 3 and 4 and a separator at 5, the members are
        // 3 and 4. An entry without a type does not end the folder.
        for (int j = i + 1; j < lists.size(); ++j) {
            const std::optional<ListType> type = lists.at(j).type;
            if (type == ListType::Single || type == ListType::Folder || type == ListType::Blank)
                break;
            members.insert(j);
        }
    }
    QList<List> offered;
    for (int i = 0; i < lists.size(); ++i) {
        const List &list = lists.at(i);
        if (!members.contains(i) && list.identifier && list.title)
            offered.append(list);
    }
    return offered;
}

} // namespace jv
