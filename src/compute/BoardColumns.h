// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>
#include <QString>

#include <compare>
#include <initializer_list>
#include <iterator>
#include <optional>

namespace jv {

class List;

// The items a board column shows, read in place: positions into the arrays they come from (the
// list's tasks, and the board's events after them), which are shared, not copied. A board of
// 10,000 tasks holds its tasks once, in the list's array; an item is copied only when a column
// edits its own rows (`owned`) or a caller asks for a list of its own (`toList`).
class BoardItems
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = JVItem;
        using difference_type = qsizetype;
        using pointer = const JVItem *;
        using reference = const JVItem &;

        const_iterator() = default;
        const_iterator(const BoardItems *items, qsizetype index)
            : m_items(items)
            , m_index(index)
        {}
        reference operator*() const { return m_items->at(m_index); }
        pointer operator->() const { return &m_items->at(m_index); }
        reference operator[](difference_type n) const { return m_items->at(m_index + n); }
        const_iterator &operator++()
        {
            ++m_index;
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator was = *this;
            ++m_index;
            return was;
        }
        const_iterator &operator--()
        {
            --m_index;
            return *this;
        }
        const_iterator operator--(int)
        {
            const_iterator was = *this;
            --m_index;
            return was;
        }
        const_iterator &operator+=(difference_type n)
        {
            m_index += n;
            return *this;
        }
        const_iterator &operator-=(difference_type n)
        {
            m_index -= n;
            return *this;
        }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b)
        {
            return a.m_index - b.m_index;
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b)
        {
            return a.m_index == b.m_index;
        }
        friend auto operator<=>(const const_iterator &a, const const_iterator &b)
        {
            return a.m_index <=> b.m_index;
        }

    private:
        const BoardItems *m_items = nullptr;
        qsizetype m_index = 0;
    };
    using iterator = const_iterator;

    BoardItems() = default;
    // Every item of `items`, in its order (shared, not copied).
    BoardItems(QList<JVItem> items) // NOLINT(google-explicit-constructor): a list is its items
        : m_tasks(std::move(items))
    {}
    BoardItems(std::initializer_list<JVItem> items)
        : m_tasks(items)
    {}
    // The items at `positions`: a position below `tasks.size()` is a task of `tasks`, the
    // others the events of `events` after them. Every position must be below the sum of sizes.
    BoardItems(QList<JVItem> tasks, QList<JVItem> events, QList<qsizetype> positions)
        : m_tasks(std::move(tasks))
        , m_events(std::move(events))
        , m_positions(std::move(positions))
    {}

    qsizetype size() const { return m_positions ? m_positions->size() : m_tasks.size(); }
    qsizetype count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    const JVItem &at(qsizetype i) const
    {
        if (!m_positions)
            return m_tasks.at(i);
        const qsizetype position = m_positions->at(i);
        return position < m_tasks.size() ? m_tasks.at(position)
                                         : m_events.at(position - m_tasks.size());
    }
    const JVItem &operator[](qsizetype i) const { return at(i); }
    const JVItem &first() const { return at(0); }
    const JVItem &constFirst() const { return at(0); }
    const JVItem &last() const { return at(size() - 1); }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The items as a list of their own: shared when they are a whole array in its order, else
    // copied.
    QList<JVItem> toList() const;
    operator QList<JVItem>() const { return toList(); } // NOLINT(google-explicit-constructor)
    // References to the items, valid while this (or a copy of it) lives unchanged.
    QList<const JVItem *> refs() const;
    // The items as a list this holds alone, for a column that edits its rows: copied out of
    // the arrays they come from at the first call, changed in place after.
    QList<JVItem> &owned();
    // Appends a copy of the item.
    BoardItems &operator<<(const JVItem &item);
    BoardItems &append(const JVItem &item) { return *this << item; }

    // The items of every column of `columns`, column after column: positions into the same
    // arrays when the columns share them, else copies.
    static BoardItems joined(const QList<const BoardItems *> &columns);

    // Whether the two are certainly the same items in the same order, in every field: the
    // same task array (shared, so neither was changed since) at the same positions, and events
    // equal field by field. False says nothing: the items may still be equal.
    bool sameItemsAs(const BoardItems &other) const;

    // Equal when the items are, in the same order.
    friend bool operator==(const BoardItems &a, const BoardItems &b);

private:
    bool sharesArraysWith(const BoardItems &other) const;

    QList<JVItem> m_tasks;
    QList<JVItem> m_events;
    std::optional<QList<qsizetype>> m_positions; // none: every task, in order
};

// One column of a board. The board's drop handling recognises a column by its title, so the
// fixed titles ("Today", "Later", "High Priority", "No Tags", ...) are exact.
struct BoardColumn
{
    QString title;
    std::optional<QString> subtitle; // the day of a date board's day column
    BoardItems items;
    friend bool operator==(const BoardColumn &, const BoardColumn &) = default;
};

// A list shown as columns: 10 by due day ("Today", "Tomorrow", the following days up to
// "boardDateDays", "Later", "No Due Date"), 11 by priority band, 12 by reminder list, 13 by
// tag. The edits still queued are laid over the tasks first. Reads the settings and the item
// store at each call; any other view, or no today yet, gives no columns. The columns' items are
// positions into `items` (or the list with the queued edits laid over) and the day's events.
class BoardColumns
{
public:
    static QList<BoardColumn> boardColumns(const QList<JVItem> &items, const List &list, int view,
                                           bool showCompleted);
};

} // namespace jv
