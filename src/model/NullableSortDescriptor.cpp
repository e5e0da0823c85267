// SPDX-License-Identifier: GPL-3.0-or-later

#include "NullableSortDescriptor.h"

namespace jv {

// Puts two values in order in two stages: `compareValues` settles missing values by itself and
// passes the rest to `baseCompare`, the one place where the direction is applied.
NullableSortDescriptor::NullableSortDescriptor(QString key, bool ascending, Comparator comparator)
    : m_key(std::move(key))
    , m_ascending(ascending)
    , m_comparator(std::move(comparator))
{}

NullableSortDescriptor NullableSortDescriptor::reversed() const
{
    return NullableSortDescriptor(m_key, !m_ascending, m_comparator);
}

bool NullableSortDescriptor::isMissing(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

int NullableSortDescriptor::baseCompare(const QVariant &a, const QVariant &b) const
{
    int result = 0;
    if (m_comparator) {
        result = m_comparator(a, b);
    } else {
        const QPartialOrdering order = QVariant::compare(a, b);
        // Values that have no order between them count as the same, as equal ones do.
        result = order == QPartialOrdering::Less ? -1 : order == QPartialOrdering::Greater ? 1 : 0;
    }
    // A comparator may return any int. Reducing it to its sign first keeps the negation below from
    // overflowing on the smallest int.
    result = result < 0 ? -1 : result > 0 ? 1 : 0;
    return m_ascending ? result : -result;
}

int NullableSortDescriptor::compareValues(const QVariant &a, const QVariant &b) const
{
    if (m_key.isEmpty())
        return baseCompare(a, b);
    const bool aMissing = isMissing(a);
    const bool bMissing = isMissing(b);
    if (!aMissing && !bMissing)
        return baseCompare(a, b);
    // Returned without looking at `m_ascending`, so a reversed descriptor still puts missing
    // values last.
    if (!aMissing)
        return -1;
    if (!bMissing)
        return 1;
    return 0;
}

} // namespace jv
