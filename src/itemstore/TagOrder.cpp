// SPDX-License-Identifier: GPL-3.0-or-later

#include "TagOrder.h"

#include "itemstore/JVData.h"
#include "model/ItemStoreServices.h"
#include "model/ItemTags.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/List.h"
#include "model/ModelUtils.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QThread>

namespace jv {

namespace {

using SettingsValue::integer;
using SettingsValue::isMap;
using SettingsValue::isText;
using SettingsValue::mapList;
using SettingsValue::textList;

// An ordered set of tags that admits a text only when the tag type accepts it.
class TagCollector
{
public:
    explicit TagCollector(qint64 tagType)
        : m_tagType(tagType)
    {}

    // Values that are not text, empty texts and texts the tag type refuses are passed over
    // silently, so callers can hand in raw stored values.
    void add(const QVariant &value)
    {
        if (!isText(value))
            return;
        const QString text = value.toString();
        if (!text.isEmpty() && TagOrder::tagTypeAccepts(m_tagType, text))
            append(text);
    }

    void addEach(const QVariant &values)
    {
        if (!SettingsValue::isList(values))
            return;
        const QVariantList list = values.toList();
        for (const QVariant &value : list)
            add(value);
    }

    // Appends without the tag-type filter.
    void append(const QString &text)
    {
        // The set makes the duplicate test cheap while the list keeps the order; a tag stays where
        // it was first seen.
        if (text.isEmpty() || m_seen.contains(text))
            return;
        m_seen.insert(text);
        m_tags.append(text);
    }

    QStringList tags() const { return m_tags; }

private:
    qint64 m_tagType;
    QStringList m_tags;
    QSet<QString> m_seen;
};

// Reads one step's tags: type 5 carries a single text, type 6 a list of texts. A missing or
// non-integer type equals neither, so such a step adds nothing.
void addStepTags(TagCollector &tags, const QVariantMap &step)
{
    const std::optional<qint64> type = integer(step.value(QStringLiteral("type")));
    if (type == 5)
        tags.add(step.value(QStringLiteral("text")));
    else if (type == 6)
        tags.addEach(step.value(QStringLiteral("textArray")));
}

void addQuickActionTags(TagCollector &tags)
{
    // A stored value that is not a list of dictionaries counts as no quick actions.
    const QVariant stored = JVUser::shared().object(SettingsKey::jvQuickActions2);
    if (!SettingsValue::isList(stored))
        return;
    const QVariantList actions = stored.toList();
    for (const QVariant &action : actions) {
        if (!isMap(action))
            continue;
        const QVariant steps = action.toMap().value(QStringLiteral("actions"));
        if (!SettingsValue::isList(steps))
            continue;
        const QVariantList stepList = steps.toList();
        for (const QVariant &stepValue : stepList) {
            if (!isMap(stepValue))
                continue;
            const QVariantMap step = stepValue.toMap();
            const std::optional<qint64> type = integer(step.value(QStringLiteral("type")));
            // This kind of step offers a selection, and each choice in it is shaped like a step of
            // its own. The tags are therefore read from the choices, and the outer step is skipped
            // afterwards.
            if (type == 24 && integer(step.value(QStringLiteral("detailType"))) == 8) {
                const QVariant select = step.value(QStringLiteral("select"));
                if (!SettingsValue::isList(select))
                    continue;
                const QVariantList choices = select.toList();
                for (const QVariant &choice : choices) {
                    if (isMap(choice))
                        addStepTags(tags, choice.toMap());
                }
                continue;
            }
            addStepTags(tags, step);
        }
    }
}

void addListTags(TagCollector &tags)
{
    const QList<List> lists = ItemStoreServices::shared().listsArray();
    // Lists inside this folder are left out, so their rules and tags do not enter the tag list.
    // The title is compared in its translated form. Without such a folder both bounds are -1, the
    // test below is never true and every list is read.
    const auto [sectionStart, sectionEnd] =
        TagOrder::folderSection(lists, QCoreApplication::translate("Jorvane", "Recent Searches"));
    for (qsizetype i = 0; i < lists.size(); ++i) {
        if (i >= sectionStart && i < sectionEnd)
            continue;
        const List &list = lists.at(i);
        if (list.type == ListType::NewFilter) {
            for (const QVariantMap &rule : list.filters) {
                if (integer(rule.value(QStringLiteral("type"))) == 6)
                    tags.add(rule.value(QStringLiteral("text")));
            }
        }
        // Checked for smart lists too, not as an alternative to their rules. A list's own tags
        // count only while "tag" is among its sorts; tags left on a list sorted otherwise are
        // ignored.
        if (list.tags && !list.tags->isEmpty() && list.sorts &&
            list.sorts->contains(QStringLiteral("tag"))) {
            for (const QString &tag : *list.tags)
                tags.add(tag);
        }
    }
}

// Writes belong to the main thread; a rebuild on the store's worker hands the copy over.
void storeCurrentTags(const QStringList &tags)
{
    QCoreApplication *app = QCoreApplication::instance();
    QVariantList copy;
    for (const QString &tag : tags)
        copy.append(tag);
    // The closure owns its copy of the tags, because a queued write runs after this function has
    // returned.
    auto write = [copy] {
        Defaults::standard().setValue(settingsKeyName(SettingsKey::currentTags), copy);
    };
    // Without an application object there is no event loop to queue on, so the write happens at
    // once on the calling thread.
    if (!app || QThread::currentThread() == app->thread())
        write();
    else
        QMetaObject::invokeMethod(app, write, Qt::QueuedConnection);
}

// The order of the sources decides the order of the tags: quick actions, then lists, then the
// user's order. With "#a" from a quick action and a "v3Tags" of "#b", "#a", the result is "#a",
// "#b".
QStringList buildTags()
{
    JVUser &user = JVUser::shared();
    // A missing or non-integer tag type falls back to 0, which accepts every text.
    TagCollector tags(integer(user.object(SettingsKey::tagType)).value_or(0));
    addQuickActionTags(tags);
    addListTags(tags);
    if (const std::optional<QStringList> order = textList(user.object(SettingsKey::v3Tags))) {
        // Added with append and not add, so tags the user ordered explicitly stay even when the
        // tag type would refuse them.
        for (const QString &tag : *order)
            tags.append(tag);
    }
    return tags.tags();
}

} // namespace

void TagOrder::refreshTagsArray()
{
    QStringList tags = buildTags();
    JVData &data = JVData::shared();
    if (JVUser::shared().boolValue(SettingsKey::readRemindersTags)) {
        const QSet<QString> seen = data.cachedTagsStringsSet();
        // Reminder tags go in after the others and without the tag-type filter; the contains test
        // keeps the list free of duplicates.
        for (const QString &tag : seen) {
            if (!tags.contains(tag))
                tags.append(tag);
        }
    }
    data.setCurrentTagsArray(tags);
    storeCurrentTags(tags);
}

QStringList TagOrder::tagsArray()
{
    const QStringList current = JVData::shared().currentTagsArray();
    if (!current.isEmpty())
        return current;
    refreshTagsArray();
    // Read again from the cache that the rebuild has just filled. When no source yields a tag the
    // result is still empty, and the next call rebuilds once more.
    return JVData::shared().currentTagsArray();
}

QStringList TagOrder::sortedTags()
{
    const std::optional<QStringList> order = textList(JVUser::shared().object(SettingsKey::v3Tags));
    if (order && !order->isEmpty())
        return *order;
    return tagsArray();
}

QStringList TagOrder::tagsForList(const List *list)
{
    if (list && list->tags && !list->tags->isEmpty())
        return *list->tags;
    return sortedTags();
}

bool TagOrder::itemHasTag(const JVItem &item, const QString &tag, bool readRemindersTags)
{
    if (containsTag(item.notes, tag) || containsTag(item.title, tag))
        return true;
    return readRemindersTags && item.remindersTags.contains(tag);
}

bool TagOrder::itemMentionsTag(const JVItem &item, const QString &tag, bool readRemindersTags)
{
    // Every string contains the empty string, so an empty tag would otherwise match every item.
    if (tag.isEmpty())
        return false;
    if (item.notes.contains(tag, Qt::CaseSensitive) || item.title.contains(tag, Qt::CaseSensitive))
        return true;
    return readRemindersTags && item.remindersTags.contains(tag);
}

int TagOrder::compareItemsByTag(const JVItem &a, const JVItem &b, const List *list)
{
    const QStringList tags = tagsForList(list);
    if (tags.isEmpty())
        return 0;
    const bool readReminderTags = JVUser::shared().boolValue(SettingsKey::readRemindersTags);
    // The first tag that only one of the items has decides, and later tags are not looked at. With
    // the order "#home", "#work", an item with only "#work" sorts after one with only "#home",
    // since "#home" is tested first and the result is 1.
    for (const QString &tag : tags) {
        const bool hasA = itemMentionsTag(a, tag, readReminderTags);
        const bool hasB = itemMentionsTag(b, tag, readReminderTags);
        if (hasA != hasB)
            return hasA ? -1 : 1;
    }
    return 0;
}

bool TagOrder::tagTypeAccepts(qint64 tagType, const QString &candidate)
{
    switch (tagType) {
    case 0:
        return true;
    case 1:
        return candidate.startsWith(u'#');
    case 2:
        return candidate.startsWith(u'@');
    case 3:
        return candidate.startsWith(u'#') || candidate.startsWith(u'@');
    default:
        return false;
    }
}

std::pair<qsizetype, qsizetype> TagOrder::folderSection(const QList<List> &lists,
                                                        const QString &title)
{
    for (qsizetype i = 0; i < lists.size(); ++i) {
        const List &folder = lists.at(i);
        if (folder.type != ListType::Folder || folder.title != title)
            continue;
        // The end is exclusive. For a single list, the folder, two smart lists and another folder,
        // the result is {2, 4}. A folder in last place gives an empty range at the end of the
        // lists.
        qsizetype end = i + 1;
        while (end < lists.size()) {
            // An entry without a type matches none of the three kinds and so stays inside the
            // section.
            const std::optional<ListType> type = lists.at(end).type;
            if (type == ListType::Single || type == ListType::Folder || type == ListType::Blank)
                break;
            ++end;
        }
        return {i + 1, end};
    }
    return {-1, -1};
}

} // namespace jv
