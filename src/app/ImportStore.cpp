// SPDX-License-Identifier: GPL-3.0-or-later

#include "ImportStore.h"

#include "AppLog.h"

#include "actions/TemplateRecords.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/ListDictionary.h"
#include "model/SettingsKeys.h"

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>

namespace jv::ImportStore {

namespace {

// Adds a shared item to what the user already has and reports the outcome as a text, where empty
// means success. importItem checks the payload and picks the import function for its kind. Themes
// and templates are appended to an array read from the settings, quick actions and smart lists to
// the ones JVDB holds. List titles inside a quick action are exchanged for identifiers through
// titleMap. Each import function returns its errors before its first write, so a refused item
// changes nothing stored.
QString tr(const char *text)
{
    return QCoreApplication::translate("ImportStore", text);
}

QString newIdentifier()
{
    // Upper case without braces, so identifiers made here all have one spelling.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

bool isText(const QVariant &value)
{
    // Tests the stored type, not convertibility: a number is refused although QVariant could turn
    // it into a string.
    return value.typeId() == QMetaType::QString;
}

// The titles turned into identifiers, in order; titles of no list are dropped.
QStringList mappedTitles(const QStringList &titles, const QHash<QString, QString> &map)
{
    QStringList identifiers;
    for (const QString &title : titles)
        if (const auto it = map.constFind(title); it != map.constEnd())
            identifiers.append(*it);
    return identifiers;
}

// Accepts a string list or a variant list holding strings only. An empty list passes, since all_of
// is true when there is nothing to test.
bool isTextArray(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return true;
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = value.toList();
    return std::all_of(list.begin(), list.end(), isText);
}

QVariantMap mappedListStep(QVariantMap step, const QHash<QString, QString> &titles)
{
    const QVariant texts = step.value(QStringLiteral("textArray"));
    // Only a step of type 8 carries list titles in "textArray"; a missing type reads as 0 and
    // leaves the step alone. With a map of Home to A1, the titles Home and Gone become just A1,
    // and if none match the array ends up empty.
    if (step.value(QStringLiteral("type")).toLongLong() == 8 && isTextArray(texts))
        step.insert(QStringLiteral("textArray"), mappedTitles(texts.toStringList(), titles));
    return step;
}

// A stored array the import appends to; none when something else is stored there, which the
// import must not overwrite.
std::optional<QVariantList> storedArray(SettingsKey key)
{
    const QVariant stored = JVUser::shared().object(key);
    // Nothing stored yet counts as an empty array, so the first import creates it. The caller must
    // tell this apart from nullopt, which means stop without writing.
    if (!stored.isValid())
        return QVariantList();
    if (stored.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return stored.toList();
}

} // namespace

QHash<QString, QString> titleMap(const QList<List> &lists)
{
    QHash<QString, QString> map;
    for (const List &list : lists) {
        // Only single lists take part, and one lacking a title or an identifier has nothing to
        // map.
        if (list.type != ListType::Single || !list.title || !list.identifier)
            continue;
        map.insert(*list.title, *list.identifier);
    }
    return map;
}

QVariantMap mappedQuickAction(QVariantMap payload, const QHash<QString, QString> &titles)
{
    // Replaces any identifier that came with the payload, so importing the same item twice gives
    // two separate quick actions.
    payload.insert(QStringLiteral("identifier"), newIdentifier());
    const QVariant actions = payload.value(QStringLiteral("actions"));
    if (actions.typeId() != QMetaType::QVariantList)
        return payload;
    QVariantList steps = actions.toList();
    for (QVariant &value : steps) {
        if (value.typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap step = value.toMap();
        const qint64 type = step.value(QStringLiteral("type")).toLongLong();
        const QVariant select = step.value(QStringLiteral("select"));
        // A step of type 24 with detailType 8 keeps its steps in "select", so the titles are
        // mapped one level down, in each option. An option still needs type 8 itself to be
        // changed. Every other step goes through the same mapping directly.
        if (type == 24 && step.value(QStringLiteral("detailType")).toLongLong() == 8 &&
            select.typeId() == QMetaType::QVariantList) {
            QVariantList options = select.toList();
            for (QVariant &option : options)
                if (option.typeId() == QMetaType::QVariantMap)
                    option = mappedListStep(option.toMap(), titles);
            step.insert(QStringLiteral("select"), options);
        } else {
            step = mappedListStep(step, titles);
        }
        // The step was edited as a copy, so it has to be put back into the list; the same holds
        // for the list and the payload below.
        value = step;
    }
    payload.insert(QStringLiteral("actions"), steps);
    return payload;
}

QVariantMap mappedTemplate(QVariantMap payload, const QHash<QString, QString> &titles)
{
    const QVariant list = payload.value(QStringLiteral("list"));
    // A title that names no list becomes an empty text, the default of QHash::value. A missing,
    // empty or non-text "list" is left as it is.
    if (isText(list) && !list.toString().isEmpty())
        payload.insert(QStringLiteral("list"), titles.value(list.toString()));
    return payload;
}

QString importItem(ImportKind kind, const QVariantMap &payload)
{
    // The full check for the kind runs here and not in the functions below, apart from the text
    // test for themes, so payloads should enter through this function.
    if (QString error = ImportPayload::validate(payload, kind); !error.isEmpty())
        return error;
    switch (kind) {
    case ImportKind::WidgetTheme:
        return importWidgetTheme(payload);
    case ImportKind::QuickAction:
        return importQuickAction(payload);
    case ImportKind::Template:
        return importTemplate(payload);
    case ImportKind::SmartList:
        return importSmartList(payload);
    }
    // Reached only when the kind holds a number outside the enum, for instance after a cast from
    // an integer.
    return tr("This kind of item cannot be imported.");
}

QString importWidgetTheme(const QVariantMap &payload)
{
    const SettingsKey key = SettingsKey::widgetThemes;
    std::optional<QVariantList> themes = storedArray(key);
    if (!themes)
        return tr("The stored widget themes cannot be read; nothing was imported.");
    QVariantMap theme;
    for (auto it = payload.begin(); it != payload.end(); ++it) {
        if (!isText(it.value()))
            return tr("A widget theme holds texts only.");
        theme.insert(it.key(), it.value());
    }
    // Set after the copy so that it overrides a "uuid" key from the payload.
    theme.insert(QStringLiteral("uuid"), newIdentifier());
    themes->append(theme);
    JVUser::shared().setValue(key, *themes);
    JVData::shared().viewState().setWidgetStatusChanged(true);
    qCInfo(lcApp, "imported a widget theme");
    return {};
}

QString importQuickAction(const QVariantMap &payload)
{
    JVDB &store = JVDB::shared();
    const QVariantMap quickAction = mappedQuickAction(payload, titleMap(store.listsArray()));
    QVariantList stored;
    for (const QVariantMap &existing : store.quickActions())
        stored.append(existing);
    // The setting is replaced as a whole, so the existing actions are gathered first and the new
    // one goes last.
    stored.append(quickAction);
    JVUser::shared().setValue(SettingsKey::jvQuickActions2, stored);
    store.loadQuickActions();
    // Saving again uploads them when the settings sync is on.
    store.saveQuickActions();
    qCInfo(lcApp, "imported a quick action");
    return {};
}

QString importTemplate(const QVariantMap &payload)
{
    const SettingsKey key = SettingsKey::templates;
    std::optional<QVariantList> templates = storedArray(key);
    if (!templates)
        return tr("The stored templates cannot be read; nothing was imported.");
    templates->append(TemplateRecords::boundToLists(payload, JVDB::shared().listsArray()));
    TemplateRecords::writeTemplates(*templates);
    qCInfo(lcApp, "imported a template");
    return {};
}

QString importSmartList(const QVariantMap &payload)
{
    const SharedListImport made = listFromSharedDictionary(payload);
    // The general text stands in when no reason was given, because an empty return would be taken
    // for success.
    if (!made.list)
        return made.error.isEmpty() ? tr("The smart list cannot be read.") : made.error;
    JVDB &store = JVDB::shared();
    QList<List> lists = store.listsArray();
    lists.append(*made.list);
    // The extended array is set before the refresh calls, which would otherwise run on lists
    // without the new one.
    store.setListsArray(lists);
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        store.saveLists();
    store.postListsRefreshed();
    store.scheduleEventStoreRefresh();
    store.refreshData();
    qCInfo(lcApp, "imported a smart list");
    return {};
}

} // namespace jv::ImportStore
