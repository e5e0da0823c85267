// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace jv {

// A list of numbers that takes one pointer in a record and nothing more while empty. A task's
// record has seven such lists (the parts of its recurrence rule), nearly always empty, and the
// program holds several arrays of every task. Reads as a QList<int>.
class CompactIntList
{
public:
    CompactIntList() = default;
    CompactIntList(const QList<int> &values) { assign(values); }
    CompactIntList(std::initializer_list<int> values) { assign(QList<int>(values)); }
    CompactIntList(const CompactIntList &other) { assign(other.list()); }
    CompactIntList(CompactIntList &&other) noexcept = default;
    CompactIntList &operator=(const CompactIntList &other)
    {
        if (this != &other)
            assign(other.list());
        return *this;
    }
    CompactIntList &operator=(CompactIntList &&other) noexcept = default;
    CompactIntList &operator=(const QList<int> &values)
    {
        assign(values);
        return *this;
    }
    CompactIntList &operator=(std::initializer_list<int> values)
    {
        assign(QList<int>(values));
        return *this;
    }

    const QList<int> &list() const { return m_values ? *m_values : emptyList(); }
    operator const QList<int> &() const { return list(); }

    bool isEmpty() const { return !m_values; }
    qsizetype size() const { return m_values ? m_values->size() : 0; }
    int at(qsizetype i) const { return m_values->at(i); }
    bool contains(int value) const { return m_values && m_values->contains(value); }
    QList<int>::const_iterator begin() const { return list().cbegin(); }
    QList<int>::const_iterator end() const { return list().cend(); }

    void append(int value)
    {
        if (!m_values)
            m_values = std::make_unique<QList<int>>();
        m_values->append(value);
    }
    void clear() { m_values.reset(); }

    // Element by element.
    friend bool operator==(const CompactIntList &a, const CompactIntList &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const CompactIntList &a, const QList<int> &b)
    {
        return std::equal(a.begin(), a.end(), b.cbegin(), b.cend());
    }

private:
    static const QList<int> &emptyList()
    {
        static const QList<int> empty;
        return empty;
    }
    void assign(const QList<int> &values)
    {
        if (values.isEmpty())
            m_values.reset();
        else
            m_values = std::make_unique<QList<int>>(values);
    }

    std::unique_ptr<QList<int>> m_values; // null while empty
};

} // namespace jv
