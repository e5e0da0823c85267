// SPDX-License-Identifier: GPL-3.0-or-later

// Removes the identifiers of lists that are gone from the settings that name lists: the
// favourites, the quick actions, the list for new tasks and the notification and auto-snooze
// lists. Only what names a removed list changes, and only what changed is written back.

#include "itemstore/JVDB.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "model/VariantLists.h"
#include "platform/Defaults.h"

namespace jv {

namespace {

const QString kType = QStringLiteral("type");
const QString kTextArray = QStringLiteral("textArray");
const QString kDetailType = QStringLiteral("detailType");
const QString kSelect = QStringLiteral("select");

constexpr qint64 kListStep = 8;
constexpr qint64 kPromptStep = 24;

// Removes the first occurrence of each identifier; true when something was removed.
bool removeIdentifiers(QStringList &texts, const QStringList &identifiers)
{
    bool removed = false;
    for (const QString &identifier : identifiers)
        removed = texts.removeOne(identifier) || removed;
    return removed;
}

// The step type of a stored number: 0 to 27, anything else no type.
std::optional<qint64> stepType(const QVariant &value)
{
    const std::optional<qint64> type = SettingsValue::integer(value);
    if (!type || *type < 0 || *type > 27)
        return std::nullopt;
    return type;
}

// The step without the identifiers; none when it does not change.
std::optional<QVariantMap> stepWithout(const QVariantMap &step, const QStringList &identifiers)
{
    if (step.isEmpty())
        return std::nullopt;
    const std::optional<qint64> type = SettingsValue::integer(step.value(kType));
    if (!type)
        return std::nullopt;
    if (*type == kListStep) {
        std::optional<QStringList> texts = SettingsValue::textList(step.value(kTextArray));
        if (!texts || texts->isEmpty() || !removeIdentifiers(*texts, identifiers))
            return std::nullopt;
        QVariantMap changed = step;
        if (texts->isEmpty()) {
            changed.remove(kTextArray);
            changed.insert(kDetailType, qlonglong(0));
        } else {
            changed.insert(kTextArray, toVariantList(*texts));
        }
        return changed;
    }
    if (*type == kPromptStep && SettingsValue::integer(step.value(kDetailType)) == 8) {
        const std::optional<QList<QVariantMap>> options =
            SettingsValue::mapList(step.value(kSelect));
        if (!options)
            return std::nullopt;
        QList<QVariantMap> rebuilt;
        bool changed = false;
        for (const QVariantMap &option : *options) {
            std::optional<QStringList> texts = SettingsValue::textList(option.value(kTextArray));
            if (stepType(option.value(kType)) != kListStep || !texts || texts->isEmpty() ||
                !removeIdentifiers(*texts, identifiers)) {
                rebuilt.append(option);
                continue;
            }
            changed = true;
            if (texts->isEmpty())
                continue;
            QVariantMap shortened = option;
            shortened.insert(kTextArray, toVariantList(*texts));
            rebuilt.append(shortened);
        }
        if (!changed)
            return std::nullopt;
        QVariantMap result = step;
        result.insert(kSelect, toVariantList(rebuilt));
        return result;
    }
    return std::nullopt;
}

// The quick action without the identifiers; none when it does not change. A quick action of
// an unexpected shape is carried over as it is.
std::optional<QVariantMap> quickActionWithout(const QVariantMap &quickAction,
                                              const QStringList &identifiers)
{
    const std::optional<QList<QVariantMap>> steps =
        SettingsValue::mapList(quickAction.value(QStringLiteral("actions")));
    if (quickAction.isEmpty() || !steps)
        return std::nullopt;
    QList<QVariantMap> rebuilt;
    bool changed = false;
    for (const QVariantMap &step : *steps) {
        if (const std::optional<QVariantMap> shortened = stepWithout(step, identifiers)) {
            rebuilt.append(*shortened);
            changed = true;
        } else {
            rebuilt.append(step);
        }
    }
    if (!changed)
        return std::nullopt;
    QVariantMap result = quickAction;
    result.insert(QStringLiteral("actions"), toVariantList(rebuilt));
    return result;
}

void removeFromTextList(Defaults &suite, const QString &key, const QStringList &identifiers)
{
    std::optional<QStringList> texts = SettingsValue::textList(suite.objectForKey(key));
    if (texts && removeIdentifiers(*texts, identifiers))
        suite.setValue(key, *texts);
}

} // namespace

void JVDB::removeDeletedListReferences(const QStringList &identifiers)
{
    Defaults &suite = JVUser::shared().defaults();

    // Favourites that name a removed list.
    if (const auto favourites =
            SettingsValue::mapList(suite.objectForKey(settingsKeyName(SettingsKey::jvFavs)))) {
        QList<QVariantMap> kept;
        for (const QVariantMap &favourite : *favourites) {
            const QVariant identifier = favourite.value(QStringLiteral("identifier"));
            if (SettingsValue::isText(identifier) && identifiers.contains(identifier.toString()))
                continue;
            kept.append(favourite);
        }
        if (kept.size() != favourites->size())
            suite.setValue(settingsKeyName(SettingsKey::jvFavs), toVariantList(kept));
    }

    // Quick-action steps that name a removed list.
    if (const auto actions = SettingsValue::mapList(
            suite.objectForKey(settingsKeyName(SettingsKey::jvQuickActions2)))) {
        QList<QVariantMap> rebuilt;
        bool changed = false;
        for (const QVariantMap &quickAction : *actions) {
            if (const auto shortened = quickActionWithout(quickAction, identifiers)) {
                rebuilt.append(*shortened);
                changed = true;
            } else {
                rebuilt.append(quickAction);
            }
        }
        if (changed) {
            m_quickActions = rebuilt;
            suite.setValue(settingsKeyName(SettingsKey::jvQuickActions2), toVariantList(rebuilt));
            emit quickActionsChanged();
        }
    }

    // The list for new tasks, when it was a removed list. An empty choice ("no list") is the
    // user's and stays.
    const QVariant defaults = suite.objectForKey(settingsKeyName(SettingsKey::jvNewTaskDefault));
    if (SettingsValue::isMap(defaults)) {
        QVariantMap newTaskDefault = defaults.toMap();
        const QVariant list = newTaskDefault.value(QStringLiteral("list"));
        if (SettingsValue::isText(list) && !list.toString().isEmpty() &&
            identifiers.contains(list.toString())) {
            // The first list of the order that is not itself being removed.
            QString replacement;
            for (const QString &candidate : std::as_const(m_listOrder)) {
                if (!identifiers.contains(candidate)) {
                    replacement = candidate;
                    break;
                }
            }
            newTaskDefault.insert(QStringLiteral("list"), replacement);
            suite.setValue(settingsKeyName(SettingsKey::jvNewTaskDefault), newTaskDefault);
        }
    }

    removeFromTextList(suite, QStringLiteral("notificationsLists"), identifiers);
    removeFromTextList(suite, QStringLiteral("autoSnoozeLists"), identifiers);
}

} // namespace jv
