// SPDX-License-Identifier: GPL-3.0-or-later

#include "NotesMerge.h"

#include "model/ChecklistNotes.h"

#include <algorithm>
#include <vector>

namespace jv::NotesMerge {

namespace {

// Above this many cells the middle of two texts is not compared line by line; it is one changed
// region. Small edits of long notes never get there: equal heads and tails are cut off first.
constexpr qsizetype kMaxCells = qsizetype(1) << 22;

// For each line of `base`, the index of the line of `other` it stays as (a longest common
// subsequence), or -1 when it was changed or removed. The indices grow with the base index.
QList<qsizetype> matches(const QStringList &base, const QStringList &other)
{
    const qsizetype n = base.size();
    const qsizetype m = other.size();
    QList<qsizetype> result(n, -1);
    qsizetype head = 0;
    while (head < n && head < m && base.at(head) == other.at(head)) {
        result[head] = head;
        ++head;
    }
    qsizetype tail = 0;
    while (tail < n - head && tail < m - head && base.at(n - 1 - tail) == other.at(m - 1 - tail)) {
        result[n - 1 - tail] = m - 1 - tail;
        ++tail;
    }
    const qsizetype rows = n - head - tail;
    const qsizetype columns = m - head - tail;
    if (rows == 0 || columns == 0 || rows * columns > kMaxCells)
        return result;
    // lengths[i][j]: the longest common subsequence of the middle lines from i and j on.
    const qsizetype width = columns + 1;
    std::vector<quint32> lengths(size_t((rows + 1) * width), 0);
    for (qsizetype i = rows - 1; i >= 0; --i) {
        for (qsizetype j = columns - 1; j >= 0; --j) {
            quint32 &cell = lengths[size_t(i * width + j)];
            if (base.at(head + i) == other.at(head + j))
                cell = lengths[size_t((i + 1) * width + j + 1)] + 1;
            else
                cell = std::max(lengths[size_t((i + 1) * width + j)],
                                lengths[size_t(i * width + j + 1)]);
        }
    }
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < rows && j < columns) {
        if (base.at(head + i) == other.at(head + j)) {
            result[head + i] = head + j;
            ++i;
            ++j;
        } else if (lengths[size_t((i + 1) * width + j)] >= lengths[size_t(i * width + j + 1)]) {
            ++i;
        } else {
            ++j;
        }
    }
    return result;
}

// One change of a side: the base lines [start, end) become `lines` (start == end: an
// insertion before base line `start`).
struct Hunk
{
    qsizetype start = 0;
    qsizetype end = 0;
    QStringList lines;
    bool ours = false;

    bool sameChange(const Hunk &other) const
    {
        return start == other.start && end == other.end && lines == other.lines;
    }
};

QList<Hunk> hunksOf(const QStringList &base, const QStringList &other, bool ours)
{
    const QList<qsizetype> match = matches(base, other);
    QList<Hunk> hunks;
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        qsizetype k = i;
        while (k < base.size() && match.at(k) < 0)
            ++k;
        const qsizetype to = k == base.size() ? other.size() : match.at(k);
        if (k > i || to > j)
            hunks << Hunk{i, k, other.mid(j, to - j), ours};
        if (k == base.size())
            break;
        i = k + 1;
        j = to + 1;
    }
    return hunks;
}

// The base lines [start, end) with the hunks (all inside that range, in order) applied.
QStringList applied(const QStringList &base, qsizetype start, qsizetype end,
                    const QList<Hunk> &hunks)
{
    QStringList lines;
    qsizetype at = start;
    for (const Hunk &hunk : hunks) {
        lines << base.mid(at, hunk.start - at) << hunk.lines;
        at = hunk.end;
    }
    lines << base.mid(at, end - at);
    return lines;
}

QStringList linesOf(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QStringList checklistLines(const QList<Subtask> &subtasks)
{
    QStringList lines;
    for (const Subtask &subtask : subtasks)
        lines << ChecklistNotes::lineFor(subtask);
    return lines;
}

} // namespace

QStringList mergeLines(const QStringList &base, const QStringList &ours, const QStringList &theirs)
{
    if (ours == base || ours == theirs)
        return theirs;
    if (theirs == base)
        return ours;
    QList<Hunk> hunks = hunksOf(base, ours, true) + hunksOf(base, theirs, false);
    // By place; at one place an insertion before a replacement, and ours before theirs.
    std::stable_sort(hunks.begin(), hunks.end(), [](const Hunk &a, const Hunk &b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.end != b.end)
            return a.end < b.end;
        return a.ours && !b.ours;
    });
    QStringList merged;
    qsizetype at = 0;
    qsizetype next = 0;
    while (next < hunks.size()) {
        // A group of changes that touch the same base lines; changes that only meet at a line
        // boundary are separate, so changes of neighbouring lines both go in.
        QList<Hunk> group{hunks.at(next++)};
        const qsizetype start = group.first().start;
        qsizetype end = group.first().end;
        while (next < hunks.size()) {
            const Hunk &hunk = hunks.at(next);
            if (hunk.sameChange(group.last()) && hunk.ours != group.last().ours) {
                ++next; // both sides made this very change: once
                continue;
            }
            if (hunk.start >= end)
                break;
            end = std::max(end, hunk.end);
            group << hunks.at(next++);
        }
        const bool bothSides =
            std::any_of(group.cbegin(), group.cend(), [](const Hunk &h) { return h.ours; }) &&
            std::any_of(group.cbegin(), group.cend(), [](const Hunk &h) { return !h.ours; });
        if (bothSides) // the same lines changed differently: ours win there
            group.removeIf([](const Hunk &h) { return !h.ours; });
        merged << base.mid(at, start - at) << applied(base, start, end, group);
        at = end;
    }
    merged << base.mid(at);
    return merged;
}

QString mergeNotes(const QString &base, const QString &ours, const QString &theirs)
{
    if (ours == base || ours == theirs)
        return theirs;
    if (theirs == base)
        return ours;
    const ChecklistNotes::Parsed b = ChecklistNotes::parse(QStringView(base));
    const ChecklistNotes::Parsed o = ChecklistNotes::parse(QStringView(ours));
    const ChecklistNotes::Parsed t = ChecklistNotes::parse(QStringView(theirs));
    const QString realNotes =
        mergeLines(linesOf(b.realNotes), linesOf(o.realNotes), linesOf(t.realNotes))
            .join(QLatin1Char('\n'));
    QList<Subtask> subtasks;
    for (const QString &line : mergeLines(checklistLines(b.subtasks), checklistLines(o.subtasks),
                                          checklistLines(t.subtasks))) {
        if (const std::optional<Subtask> subtask = ChecklistNotes::checklistLine(line))
            subtasks << *subtask;
    }
    return ChecklistNotes::writtenNotes(realNotes, subtasks);
}

} // namespace jv::NotesMerge
