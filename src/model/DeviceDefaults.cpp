// SPDX-License-Identifier: GPL-3.0-or-later

#include "DeviceDefaults.h"

#include "DefaultSmartAddRules.h"
#include "JVUser.h"
#include "JVUserValues.h"
#include "SettingsKeys.h"
#include "platform/Defaults.h"

#include <cmath>

namespace jv::DeviceDefaults {

namespace {

// Supplies the starting values of the device-local settings and carries out two repairs of stored
// ones. registerLocalDefaults() hands the table from localDefaults() to the standard defaults; the
// small builders here assemble its nested entries. The repairs work on stored values: one copies
// from the standard defaults to the shared suite, the other extends the Smart Add rules in place.
// Both pass what they read through a strict converter first, and a value that doesn't convert
// leaves its target untouched.
QVariantMap automation(qint64 range, qint64 rangeCount, const QString &identifier,
                       const QVariantMap &step)
{
    // "actions" holds a list even for a single step, so the step is wrapped in a list of one.
    const QVariantMap quickAction{{QStringLiteral("identifier"), identifier},
                                  {QStringLiteral("actions"), QVariantList{step}}};
    return {{QStringLiteral("type"), qint64(0)},
            {QStringLiteral("range"), range},
            {QStringLiteral("rangeCount"), rangeCount},
            {QStringLiteral("qa"), quickAction},
            {QStringLiteral("isOn"), false}};
}

QVariantMap dateStep()
{
    // The explicit qint64 matters: a bare 21 would be held as an int, which is a different
    // QVariant type.
    return {{QStringLiteral("type"), qint64(21)}, {QStringLiteral("detailType"), qint64(0)}};
}

QVariantMap tagStep(const QString &tag)
{
    return {{QStringLiteral("type"), qint64(5)}, {QStringLiteral("text"), tag}};
}

// The value as an integer when it is one exactly: an integer, a Boolean (0 or 1) or a
// floating-point number without fraction.
std::optional<qint64> exactInteger(const QVariant &value)
{
    if (const std::optional<qint64> integer = SettingsValue::integer(value))
        return integer;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        // The bound keeps the cast defined, as qint64 ends near 9.22e18 and a larger double would
        // overflow it. 3.0 gives 3, while 3.5, NaN and infinity fall through to nullopt.
        if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e18)
            return qint64(number);
    }
    return std::nullopt;
}

// The value as a Boolean when it is one exactly: a Boolean or a number that is 0 or 1.
std::optional<bool> exactBool(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const std::optional<qint64> number = exactInteger(value);
    // An empty optional equals neither number, so what isn't an exact integer ends in nullopt. 1.0
    // gives true, 2 gives nullopt.
    if (number == 0 || number == 1)
        return *number == 1;
    return std::nullopt;
}

// The rules when the value is a list of dictionaries whose values are all texts.
std::optional<QList<QVariantMap>> stringRules(const QVariant &value)
{
    const std::optional<QList<QVariantMap>> maps = SettingsValue::mapList(value);
    if (!maps)
        return std::nullopt;
    for (const QVariantMap &map : *maps) {
        // One value that isn't text rejects the whole list, not just its map, so a caller never
        // gets a shortened list to write back. An empty map passes.
        if (!std::all_of(map.cbegin(), map.cend(), SettingsValue::isText))
            return std::nullopt;
    }
    return maps;
}

} // namespace

QVariantMap localDefaults()
{
    return {
        {settingsKeyName(SettingsKey::themeMac), qint64(3)},
        {settingsKeyName(SettingsKey::theme), QStringLiteral("0")},
        {settingsKeyName(SettingsKey::themeAutoSwitch), qint64(3)},
        {settingsKeyName(SettingsKey::themeUser), QVariantList{}},
        {settingsKeyName(SettingsKey::inWindowTaskDetail), false},
        {settingsKeyName(SettingsKey::themeAutoSwitchDark),
         QVariantMap{{QStringLiteral("uuid"), QStringLiteral("1")}}},
        {settingsKeyName(SettingsKey::syncLists), true},
        {settingsKeyName(SettingsKey::syncAppIconBadge), true},
        {settingsKeyName(SettingsKey::syncAppearance), true},
        {settingsKeyName(SettingsKey::syncThemes), true},
        {settingsKeyName(SettingsKey::syncQuickActions), true},
        {settingsKeyName(SettingsKey::syncOthers), true},
        {settingsKeyName(SettingsKey::syncAttachments), true},
        {settingsKeyName(SettingsKey::RecentlySearchedM), false},
        {settingsKeyName(SettingsKey::CloudTriggerOn), true},
        {settingsKeyName(SettingsKey::analyticsOptOutD), true},
        {settingsKeyName(SettingsKey::automations),
         QVariantList{
             automation(1, 0, QStringLiteral("Default7"), dateStep()),
             automation(2, 1, QStringLiteral("Default9"), dateStep()),
             automation(0, 3, QStringLiteral("Default10"), tagStep(QStringLiteral("#Later"))),
             automation(0, 1, QStringLiteral("Default11"), tagStep(QStringLiteral("#Home")))}},
    };
}

void registerLocalDefaults()
{
    Defaults::standard().registerDefaults(localDefaults());
}

void copyBoardSettingsToSharedDefaults()
{
    // The keys are split by type because each group has its own converter and setter. A new key
    // must go into the array of the type its readers expect.
    static constexpr SettingsKey integerKeys[] = {SettingsKey::boardDateDays,
                                                  SettingsKey::boardPriorityType};
    static constexpr SettingsKey boolKeys[] = {SettingsKey::boardTapCurrentViewFirst,
                                               SettingsKey::boardHideListMemo,
                                               SettingsKey::boardHideAdd,
                                               SettingsKey::boardDateHideEmpty,
                                               SettingsKey::boardPriorityHideEmpty,
                                               SettingsKey::boardListHideEmpty,
                                               SettingsKey::boardNoTagsFirst,
                                               SettingsKey::boardTagHideEmpty};
    const Defaults &local = Defaults::standard();
    Defaults &shared = JVUser::shared().defaults();
    for (const SettingsKey setting : integerKeys) {
        const QString key = settingsKeyName(setting);
        // The local value wins: when it converts, it replaces whatever the shared suite holds. It
        // also stays in the standard defaults, so another call copies it again. A stored 2.0
        // arrives as the integer 2; 2.5 is skipped.
        if (const std::optional<qint64> value = exactInteger(local.objectForKey(key)))
            shared.setInteger(key, *value);
    }
    for (const SettingsKey setting : boolKeys) {
        const QString key = settingsKeyName(setting);
        if (const std::optional<bool> value = exactBool(local.objectForKey(key)))
            shared.setBool(key, *value);
    }
}

void ensureTagSmartAddRules()
{
    JVUser &user = JVUser::shared();
    const SettingsKey key = SettingsKey::v3SmartAddRules;
    std::optional<QList<QVariantMap>> rules = stringRules(user.object(key));
    if (!rules)
        return;
    for (const QVariantMap &rule : {hashTagSmartAddRule(), atTagSmartAddRule()}) {
        // Rules are compared whole, with every key and value, so a tag rule that differs in one
        // text counts as missing and the default one is added beside it. When both are missing,
        // "#" lands before "@".
        if (!rules->contains(rule))
            rules->append(rule);
    }
    QVariantList stored;
    for (const QVariantMap &rule : *rules)
        stored.append(rule);
    // The write happens even when nothing was appended.
    user.setValue(key, stored);
}

} // namespace jv::DeviceDefaults
