// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

class QCollator;

namespace jv {

class JVItem;
class List;

// Every place that orders tasks and events orders them the same way: a list names its sort
// keys ("dateA", "priority", ...; `sortKeysForList` in the model), each key becomes one
// descriptor, and the first descriptor that does not find two items the same decides.
class SortDescriptor
{
public:
    enum class Comparison {
        Natural,  // numbers by value, false before true
        ZeroLast, // 0 (no date, no alert) after every other value
        ZeroFirst,
        Priority, // 0 (none) compares as 10: after 1..9
        Text,     // titles: locale-aware and case-insensitive, or plain when case-sensitive
        Position, // a list identifier by its place in the store's list order; unknown ones last
        Tag,      // by the first tag of the tag order that one item has and the other lacks
    };

    // The sort key the descriptor was made for ("dateB").
    const QString &sortKey() const { return m_sortKey; }
    // The item value it reads ("sortUsedDueDateInt"); empty for "tag", which reads the items.
    const QString &property() const { return m_property; }
    bool ascending() const { return m_ascending; }
    Comparison comparison() const { return m_comparison; }

    // -1, 0 or 1 when a sorts before, the same as or after b. A descending descriptor reverses
    // the whole result, so under "dateB" undated items come first.
    int compare(const JVItem &a, const JVItem &b) const;

private:
    friend std::optional<SortDescriptor> sortDescriptorForKey(const QString &key, const List *list);
    friend class SortTable;
    friend class SortSettings;

    qint64 number(const JVItem &item) const;
    QList<bool> tagFlags(const JVItem &item) const;
    int compareNumbers(qint64 a, qint64 b) const;
    int compareTexts(const QString &a, const QString &b) const;
    static int compareFlags(const QList<bool> &a, const QList<bool> &b);
    int directed(int result) const { return m_ascending ? result : -result; }

    QString m_sortKey;
    QString m_property;
    bool m_ascending = true;
    Comparison m_comparison = Comparison::Natural;
    std::shared_ptr<const QCollator> m_collator;               // Text, unless case-sensitive
    std::shared_ptr<const QHash<QString, qint64>> m_positions; // Position
    QStringList m_tags;                                        // Tag
    bool m_readRemindersTags = false;                          // Tag
};

// The descriptor of one sort key, or none for a key outside the vocabulary (keys are matched
// exactly, letter case included). "v3CaseSensitive" and the store's list order are read when
// the descriptor is made; "tag" takes its tag order from `list` (its own tags, else the user's).
std::optional<SortDescriptor> sortDescriptorForKey(const QString &key, const List *list);

// The descriptors of `sortKeysForList(list)` in order; keys without a descriptor are skipped.
QList<SortDescriptor> sortDescriptorsForList(const List *list);

// The order the notification scheduler walks tasks in: earliest alert first, none last.
QList<SortDescriptor> notificationSortDescriptors();

// The positions items take when sorted by the descriptors: result[k] is the index in `items`
// of the item that sorts k-th. The sort is stable.
QList<qsizetype> sortedPositions(const QList<const JVItem *> &items,
                                 const QList<SortDescriptor> &descriptors);

// What a sort by descriptors reads besides the items: each descriptor's key, value, direction
// and comparison, the collation (locale and letter case), the list order and the tag order it
// was made with, and, read while sorting, "timedFirst" and the manual order (the per-item
// data).
class SortSettings
{
public:
    static std::optional<SortSettings> of(const QList<SortDescriptor> &descriptors);
    bool operator==(const SortSettings &) const = default;

private:
    struct Entry
    {
        QString sortKey;
        QString property;
        bool ascending = true;
        SortDescriptor::Comparison comparison = SortDescriptor::Comparison::Natural;
        bool collated = false;
        QString collationLocale;
        Qt::CaseSensitivity collationCase = Qt::CaseSensitive;
        QHash<QString, qint64> positions;
        QStringList tags;
        bool readRemindersTags = false;
        bool operator==(const Entry &) const = default;
    };
    QList<Entry> m_entries;
    bool m_timedFirst = false;
    QVariant m_manualOrder; // null unless a descriptor reads the manual order
};

// The sorts of one refresh's sections, kept for the next: a section that holds the same
// references as in `previous`, sorted under equal settings, takes the order found then
// instead of comparing its items again. A reference stands for the same unchanged item only
// while the array it points into lives and is shared: the caller keeps the arrays beside the
// kept sorts and hands `previous` only with them alive.
class KeptSorts
{
public:
    explicit KeptSorts(const QList<SortDescriptor> &descriptors);

    // `items` in the order of the descriptors (as `sortedPositions`, stable), kept under
    // `section` for the next refresh.
    QList<const JVItem *> sorted(const QString &section, const QList<const JVItem *> &items,
                                 const KeptSorts *previous);

private:
    struct Sorted
    {
        QList<const JVItem *> items;
        QList<const JVItem *> sorted;
    };
    QList<SortDescriptor> m_descriptors;
    std::optional<SortSettings> m_settings;
    QHash<QString, Sorted> m_sections;
};

// Sorted copies, stable: items that every descriptor finds the same keep their order.
QList<JVItem> sortItems(const QList<JVItem> &items, const QList<SortDescriptor> &descriptors);
// The same, moving the items of a list no one else holds instead of copying them.
QList<JVItem> sortItems(QList<JVItem> &&items, const QList<SortDescriptor> &descriptors);

// The items in the order of the list's sort keys.
QList<JVItem> sortItemsForList(const QList<JVItem> &items, const List *list);
QList<JVItem> sortItemsForList(QList<JVItem> &&items, const List *list);

} // namespace jv
