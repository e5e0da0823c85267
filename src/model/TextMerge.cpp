// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/TextMerge.h"

#include <QStringView>

#include <algorithm>

namespace jv::TextMerge {

namespace {

// Where `changed` differs from `base`: the span [start, end) of the base it replaces, and the
// text it puts there.
struct Change
{
    qsizetype start = 0;
    qsizetype end = 0;
    QStringView text;

    bool isInsertion() const { return start == end; }
};

Change changeOf(QStringView base, QStringView changed)
{
    const qsizetype shorter = std::min(base.size(), changed.size());
    qsizetype prefix = 0;
    while (prefix < shorter && base[prefix] == changed[prefix])
        ++prefix;
    // A span never starts or ends inside a surrogate pair.
    if (prefix > 0 && prefix < base.size() && base[prefix - 1].isHighSurrogate())
        --prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           base[base.size() - 1 - suffix] == changed[changed.size() - 1 - suffix])
        ++suffix;
    if (suffix > 0 && suffix < base.size() - prefix && base[base.size() - suffix].isLowSurrogate())
        --suffix;
    return {prefix, base.size() - suffix, changed.mid(prefix, changed.size() - suffix - prefix)};
}

// Two additions at the same place: the file's, then the lines of the edit's that the file's
// does not hold yet (in their order), so an addition written once and merged again is not
// doubled.
QString bothAdditions(QStringView theirs, QStringView mine)
{
    if (theirs.contains(mine))
        return theirs.toString();
    QString kept;
    qsizetype searchFrom = 0;
    qsizetype pieceStart = 0;
    while (pieceStart < mine.size()) {
        // A piece is one line with the line break before it.
        qsizetype pieceEnd = mine.indexOf(QLatin1Char('\n'), pieceStart + 1);
        if (pieceEnd < 0)
            pieceEnd = mine.size();
        const QStringView piece = mine.mid(pieceStart, pieceEnd - pieceStart);
        const qsizetype found = theirs.indexOf(piece, searchFrom);
        if (found >= 0 && !piece.trimmed().isEmpty())
            searchFrom = found + piece.size();
        else
            kept += piece;
        pieceStart = pieceEnd;
    }
    return theirs.toString() + kept;
}

} // namespace

QString merge(const QString &base, const QString &mine, const QString &theirs)
{
    if (mine == base)
        return theirs;
    if (theirs == base || theirs == mine)
        return mine;
    const QStringView b(base);
    const Change ours = changeOf(b, mine);
    const Change other = changeOf(b, theirs);
    if (ours.isInsertion() && other.isInsertion() && ours.start == other.start) {
        // Two lines added at the beginning of a line stay two lines.
        const bool lineStart = ours.start == 0 || b[ours.start - 1] == QLatin1Char('\n');
        const bool joined =
            other.text.endsWith(QLatin1Char('\n')) || ours.text.startsWith(QLatin1Char('\n'));
        QString added = bothAdditions(other.text, ours.text);
        if (lineStart && !joined && added.size() > other.text.size())
            added.insert(other.text.size(), QLatin1Char('\n'));
        return b.left(ours.start).toString() + added + b.mid(ours.start);
    }
    const auto combined = [&b](const Change &first, const Change &second) -> QString {
        return b.left(first.start).toString() + first.text +
               b.mid(first.end, second.start - first.end) + second.text + b.mid(second.end);
    };
    if (ours.end <= other.start)
        return combined(ours, other);
    if (other.end <= ours.start)
        return combined(other, ours);
    // Both changed the same text: the edit's wins.
    return mine;
}

} // namespace jv::TextMerge
