// SPDX-License-Identifier: GPL-3.0-or-later

#include "SortDescriptors.h"

#include "TagOrder.h"
#include "model/ItemStoreServices.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/List.h"
#include "model/PerItemData.h"
#include "model/SettingsKeys.h"
#include "model/SortKeys.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace jv {

namespace {

struct KeyRow
{
    const char *key;
    const char *property;
    bool ascending;
    SortDescriptor::Comparison comparison;
};

using C = SortDescriptor::Comparison;

constexpr KeyRow kKeys[] = {
    {"dateA", "sortUsedDueDateInt", true, C::ZeroLast},
    {"dateB", "sortUsedDueDateInt", false, C::ZeroLast},
    {"priority", "priority", true, C::Priority},
    {"alertA", "alertInt", true, C::ZeroLast},
    {"alertB", "alertInt", false, C::ZeroFirst},
    {"createdTimeA", "creationDate", true, C::Natural},
    {"createdTimeB", "creationDate", false, C::Natural},
    {"alphabetA", "title", true, C::Text},
    {"alphabetB", "title", false, C::Text},
    {"sort", "sort", true, C::Natural},
    {"listOrder", "calendarJVIdentifier", true, C::Position},
    {"completed", "isCompleted", true, C::Natural},
    {"completionDateA", "completionDateInt", true, C::ZeroLast},
    {"completionDateB", "completionDateInt", false, C::ZeroLast},
    {"tag", "", true, C::Tag},
};

int sign(double a, double b)
{
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

qint64 SortDescriptor::number(const JVItem &item) const
{
    switch (m_comparison) {
    case Comparison::Position: {
        const auto it = m_positions->constFind(item.calendarJVIdentifier);
        return it == m_positions->cend() ? -1 : *it;
    }
    case Comparison::Text:
    case Comparison::Tag:
        return 0;
    default:
        break;
    }
    if (m_property == u"sortUsedDueDateInt")
        return sortUsedDueDateInt(item);
    if (m_property == u"priority")
        return item.priority;
    if (m_property == u"alertInt")
        return item.alertInt;
    if (m_property == u"sort")
        return PerItemData::sort(item);
    if (m_property == u"isCompleted")
        return item.isCompleted ? 1 : 0;
    if (m_property == u"completionDateInt")
        return item.completionDateInt;
    return 0;
}

QList<bool> SortDescriptor::tagFlags(const JVItem &item) const
{
    QList<bool> flags;
    flags.reserve(m_tags.size());
    for (const QString &tag : m_tags)
        flags.append(TagOrder::itemMentionsTag(item, tag, m_readRemindersTags));
    return flags;
}

int SortDescriptor::compareNumbers(qint64 a, qint64 b) const
{
    switch (m_comparison) {
    case Comparison::ZeroLast:
        if (a == 0 || b == 0)
            return a == b ? 0 : (a == 0 ? 1 : -1);
        break;
    case Comparison::ZeroFirst:
        if (a == 0 || b == 0)
            return a == b ? 0 : (a == 0 ? -1 : 1);
        break;
    case Comparison::Priority:
        if (a == 0 && b == 0)
            return 0;
        return sign(a == 0 ? 10 : a, b == 0 ? 10 : b);
    case Comparison::Position:
        // -1 stands for a list that is not in the order.
        if (a < 0 || b < 0)
            return a == b ? 0 : (a < 0 ? 1 : -1);
        break;
    default:
        break;
    }
    return sign(a, b);
}

int SortDescriptor::compareTexts(const QString &a, const QString &b) const
{
    const int result = m_collator ? m_collator->compare(a, b) : a.compare(b);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

int SortDescriptor::compareFlags(const QList<bool> &a, const QList<bool> &b)
{
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i) {
        if (a.at(i) != b.at(i))
            return a.at(i) ? -1 : 1;
    }
    return 0;
}

int SortDescriptor::compare(const JVItem &a, const JVItem &b) const
{
    switch (m_comparison) {
    case Comparison::Text:
        return directed(compareTexts(a.title, b.title));
    case Comparison::Tag:
        return directed(compareFlags(tagFlags(a), tagFlags(b)));
    default:
        break;
    }
    if (m_property == u"creationDate")
        return directed(sign(a.creationDate, b.creationDate));
    return directed(compareNumbers(number(a), number(b)));
}

std::optional<SortDescriptor> sortDescriptorForKey(const QString &key, const List *list)
{
    for (const KeyRow &row : kKeys) {
        if (key != QLatin1String(row.key))
            continue;
        SortDescriptor descriptor;
        descriptor.m_sortKey = key;
        descriptor.m_property = QString::fromLatin1(row.property);
        descriptor.m_ascending = row.ascending;
        descriptor.m_comparison = row.comparison;
        if (row.comparison == C::Text &&
            !JVUser::shared().boolValue(SettingsKey::v3CaseSensitive)) {
            auto collator = std::make_shared<QCollator>(QLocale());
            collator->setCaseSensitivity(Qt::CaseInsensitive);
            descriptor.m_collator = std::move(collator);
        }
        if (row.comparison == C::Position) {
            auto positions = std::make_shared<QHash<QString, qint64>>();
            const QStringList order = ItemStoreServices::shared().listOrder();
            for (qsizetype i = 0; i < order.size(); ++i)
                positions->insert(order.at(i), i);
            descriptor.m_positions = std::move(positions);
        }
        if (row.comparison == C::Tag) {
            descriptor.m_tags = TagOrder::tagsForList(list);
            descriptor.m_readRemindersTags =
                JVUser::shared().boolValue(SettingsKey::readRemindersTags);
        }
        return descriptor;
    }
    return std::nullopt;
}

QList<SortDescriptor> sortDescriptorsForList(const List *list)
{
    QList<SortDescriptor> descriptors;
    const QStringList keys = sortKeysForList(list);
    for (const QString &key : keys) {
        if (std::optional<SortDescriptor> descriptor = sortDescriptorForKey(key, list))
            descriptors.append(std::move(*descriptor));
    }
    return descriptors;
}

QList<SortDescriptor> notificationSortDescriptors()
{
    QList<SortDescriptor> descriptors;
    if (std::optional<SortDescriptor> alert =
            sortDescriptorForKey(QStringLiteral("alertA"), nullptr))
        descriptors.append(std::move(*alert));
    return descriptors;
}

// The values of every item for every descriptor, each column read once, when a comparison
// first needs it: the later keys of a list only break ties, and reading a title's collation
// or an item's stored order for items the earlier keys already separate would be wasted.
class SortTable
{
public:
    SortTable(const QList<const JVItem *> &items, const QList<SortDescriptor> &descriptors)
        : m_items(items)
        , m_descriptors(descriptors)
        , m_ranks(descriptors.size())
        , m_flags(descriptors.size())
    {
        m_kinds.reserve(descriptors.size());
        for (const SortDescriptor &descriptor : descriptors) {
            if (descriptor.m_comparison == SortDescriptor::Comparison::Text)
                m_kinds.push_back(Kind::Text);
            else if (descriptor.m_comparison == SortDescriptor::Comparison::Tag)
                m_kinds.push_back(Kind::Tag);
            else if (descriptor.m_property == u"creationDate")
                m_kinds.push_back(Kind::Real);
            else
                m_kinds.push_back(Kind::Rank);
        }
    }

    bool before(qsizetype a, qsizetype b)
    {
        for (qsizetype d = 0; d < m_descriptors.size(); ++d) {
            const int result = compare(d, a, b);
            if (result != 0)
                return result < 0;
        }
        return false;
    }

private:
    enum class Kind { Rank, Real, Text, Tag };

    // The value of a numeric comparison as one integer that orders the way the comparison
    // does: 0 mapped past the other values for zero-last, before them for zero-first, to 10
    // for the priority rule, and an unlisted list after the listed ones.
    static qint64 rank(const SortDescriptor &descriptor, qint64 value)
    {
        constexpr qint64 kFirst = std::numeric_limits<qint64>::min();
        constexpr qint64 kLast = std::numeric_limits<qint64>::max();
        switch (descriptor.m_comparison) {
        case SortDescriptor::Comparison::ZeroLast:
            return value == 0 ? kLast : value;
        case SortDescriptor::Comparison::ZeroFirst:
            return value == 0 ? kFirst : value;
        case SortDescriptor::Comparison::Priority:
            return value == 0 ? 10 : value;
        case SortDescriptor::Comparison::Position:
            return value < 0 ? kLast : value;
        default:
            return value;
        }
    }

    int compare(qsizetype d, qsizetype a, qsizetype b)
    {
        const SortDescriptor &descriptor = m_descriptors.at(d);
        switch (m_kinds[d]) {
        case Kind::Text:
            return descriptor.directed(
                descriptor.compareTexts(m_items.at(a)->title, m_items.at(b)->title));
        case Kind::Real:
            return descriptor.directed(
                sign(m_items.at(a)->creationDate, m_items.at(b)->creationDate));
        case Kind::Tag: {
            std::vector<QList<bool>> &flags = m_flags[d];
            if (flags.empty()) {
                flags.reserve(m_items.size());
                for (const JVItem *item : m_items)
                    flags.push_back(descriptor.tagFlags(*item));
            }
            return descriptor.directed(SortDescriptor::compareFlags(flags[a], flags[b]));
        }
        case Kind::Rank:
            break;
        }
        std::vector<qint64> &ranks = m_ranks[d];
        if (ranks.empty())
            fillRanks(descriptor, ranks);
        const qint64 x = ranks[a];
        const qint64 y = ranks[b];
        return descriptor.directed(x < y ? -1 : x > y ? 1 : 0);
    }

    // The ranks of every item under one numeric descriptor. The two values that depend on
    // settings read them once for the table, not once per item: the manual order's dictionary
    // and "timedFirst". Other values come from `number`.
    void fillRanks(const SortDescriptor &descriptor, std::vector<qint64> &ranks) const
    {
        ranks.reserve(m_items.size());
        if (descriptor.m_comparison == SortDescriptor::Comparison::Position) {
            // A list's items come grouped by their list: one lookup per run of them.
            const QString *last = nullptr;
            qint64 value = 0;
            for (const JVItem *item : m_items) {
                if (!last || *last != item->calendarJVIdentifier) {
                    last = &item->calendarJVIdentifier;
                    value = rank(descriptor, descriptor.number(*item));
                }
                ranks.push_back(value);
            }
        } else if (descriptor.m_property == u"sort") {
            const PerItemData::SortReader reader;
            for (const JVItem *item : m_items)
                ranks.push_back(rank(descriptor, reader.sort(*item)));
        } else if (descriptor.m_property == u"sortUsedDueDateInt") {
            const bool timedFirst = JVUser::shared().boolValue(SettingsKey::timedFirst);
            for (const JVItem *item : m_items)
                ranks.push_back(rank(descriptor, sortUsedDueDateInt(*item, timedFirst)));
        } else {
            for (const JVItem *item : m_items)
                ranks.push_back(rank(descriptor, descriptor.number(*item)));
        }
    }

    const QList<const JVItem *> &m_items;
    const QList<SortDescriptor> &m_descriptors;
    std::vector<Kind> m_kinds;
    std::vector<std::vector<qint64>> m_ranks;
    std::vector<std::vector<QList<bool>>> m_flags;
};

QList<qsizetype> sortedPositions(const QList<const JVItem *> &items,
                                 const QList<SortDescriptor> &descriptors)
{
    QList<qsizetype> positions(items.size());
    std::iota(positions.begin(), positions.end(), qsizetype(0));
    if (descriptors.isEmpty() || items.size() < 2)
        return positions;
    SortTable table(items, descriptors);
    const auto before = [&](qsizetype a, qsizetype b) { return table.before(a, b); };
    // Items mostly come from a list the store already keeps sorted, often with a few others
    // (a day's events) after them: the run in order is found in one pass and only the rest is
    // sorted, then merged into it. A stable merge that takes the earlier run first on ties
    // gives exactly what a stable sort of the whole gives.
    const auto sortedEnd = std::is_sorted_until(positions.begin(), positions.end(), before);
    if (sortedEnd == positions.end())
        return positions;
    std::stable_sort(sortedEnd, positions.end(), before);
    std::inplace_merge(positions.begin(), sortedEnd, positions.end(), before);
    return positions;
}

namespace {

// The sorted positions of the items; empty when the items are in order already.
QList<qsizetype> positionsIfUnsorted(const QList<JVItem> &items,
                                     const QList<SortDescriptor> &descriptors)
{
    QList<const JVItem *> pointers;
    pointers.reserve(items.size());
    for (const JVItem &item : items)
        pointers.append(&item);
    QList<qsizetype> positions = sortedPositions(pointers, descriptors);
    qsizetype inPlace = 0;
    while (inPlace < positions.size() && positions.at(inPlace) == inPlace)
        ++inPlace;
    if (inPlace == positions.size())
        positions.clear();
    return positions;
}

} // namespace

QList<JVItem> sortItems(const QList<JVItem> &items, const QList<SortDescriptor> &descriptors)
{
    // The copy shares the caller's records: items already in order come back without copying
    // ten thousand of them, and others are copied once, when the sort first takes one.
    return sortItems(QList<JVItem>(items), descriptors);
}

QList<JVItem> sortItems(QList<JVItem> &&items, const QList<SortDescriptor> &descriptors)
{
    const QList<qsizetype> positions = positionsIfUnsorted(items, descriptors);
    if (positions.isEmpty())
        return items;
    QList<JVItem> sorted;
    sorted.reserve(items.size());
    // A list shared with another holder is detached (copied) by the first access, and the
    // other holder's records stay as they were.
    for (qsizetype position : positions)
        sorted.append(std::move(items[position]));
    return sorted;
}

QList<JVItem> sortItemsForList(const QList<JVItem> &items, const List *list)
{
    return sortItems(items, sortDescriptorsForList(list));
}

QList<JVItem> sortItemsForList(QList<JVItem> &&items, const List *list)
{
    return sortItems(std::move(items), sortDescriptorsForList(list));
}

std::optional<SortSettings> SortSettings::of(const QList<SortDescriptor> &descriptors)
{
    SortSettings settings;
    settings.m_entries.reserve(descriptors.size());
    for (const SortDescriptor &descriptor : descriptors) {
        // Drags write the manual order: an unchanged map is the same shared value, compared
        // at once; a changed one entry by entry.
        if (descriptor.m_property == u"sort" && settings.m_manualOrder.isNull())
            settings.m_manualOrder = JVUser::shared().object(PerItemData::kKey);
        Entry entry;
        entry.sortKey = descriptor.m_sortKey;
        entry.property = descriptor.m_property;
        entry.ascending = descriptor.m_ascending;
        entry.comparison = descriptor.m_comparison;
        if (descriptor.m_collator) {
            entry.collated = true;
            entry.collationLocale = descriptor.m_collator->locale().name();
            entry.collationCase = descriptor.m_collator->caseSensitivity();
        }
        if (descriptor.m_positions)
            entry.positions = *descriptor.m_positions;
        entry.tags = descriptor.m_tags;
        entry.readRemindersTags = descriptor.m_readRemindersTags;
        settings.m_entries.append(std::move(entry));
    }
    settings.m_timedFirst = JVUser::shared().boolValue(SettingsKey::timedFirst);
    return settings;
}

KeptSorts::KeptSorts(const QList<SortDescriptor> &descriptors)
    : m_descriptors(descriptors)
    , m_settings(SortSettings::of(descriptors))
{}

QList<const JVItem *> KeptSorts::sorted(const QString &section, const QList<const JVItem *> &items,
                                        const KeptSorts *previous)
{
    if (!m_settings)
        previous = nullptr;
    if (previous && previous->m_settings == m_settings) {
        const auto it = previous->m_sections.constFind(section);
        if (it != previous->m_sections.cend() && it->items == items) {
            m_sections.insert(section, *it);
            return it->sorted;
        }
    }
    QList<const JVItem *> sorted;
    sorted.reserve(items.size());
    for (const qsizetype position : sortedPositions(items, m_descriptors))
        sorted.append(items.at(position));
    if (m_settings)
        m_sections.insert(section, {items, sorted});
    return sorted;
}

} // namespace jv
