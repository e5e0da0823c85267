// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>

namespace jv {

// A sort descriptor for values that may be missing: records without a value (an invalid or a
// null QVariant) come after all records with one, in an ascending and a descending sort alike,
// and compare as the same among themselves. Records with values compare by the comparator
// (QVariant ordering unless another is given) in the descriptor's direction.
class NullableSortDescriptor
{
public:
    // -1, 0 or 1 for a before, equal to or after b, ascending.
    using Comparator = std::function<int(const QVariant &a, const QVariant &b)>;

    explicit NullableSortDescriptor(QString key, bool ascending = true, Comparator comparator = {});

    const QString &key() const { return m_key; }
    bool ascending() const { return m_ascending; }

    // The same key and comparator, the other direction.
    NullableSortDescriptor reversed() const;

    static bool isMissing(const QVariant &value);

    // Compares the values of two records for the key; with an empty key the values compare
    // as they are, without the missing-value rule.
    int compareValues(const QVariant &a, const QVariant &b) const;

    // Compares two records through `valueForKey(record, key)`.
    template<typename T, typename ValueForKey>
    int compare(const T &a, const T &b, ValueForKey valueForKey) const
    {
        return compareValues(valueForKey(a, m_key), valueForKey(b, m_key));
    }

    // Sorts records in place, keeping the order of records that compare the same.
    template<typename List, typename ValueForKey>
    void sort(List &records, ValueForKey valueForKey) const
    {
        std::stable_sort(records.begin(), records.end(), [&](const auto &a, const auto &b) {
            return compare(a, b, valueForKey) < 0;
        });
    }

private:
    int baseCompare(const QVariant &a, const QVariant &b) const;

    QString m_key;
    bool m_ascending;
    Comparator m_comparator;
};

} // namespace jv
