// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Work over a long array cut into a few parts that run side by side.

#include <QList>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace jv::ParallelParts {

// How many parts `run` makes of `count` elements: at most `mostParts`, each of at least
// `leastPartSize` elements, and at least one.
int partsFor(qsizetype count, qsizetype leastPartSize, int mostParts);

// Runs `part(index, begin, end)` for each part of [0, count) and returns when all have run.
// The calling thread runs the first part and a pool of its own the others. A part must only
// compute, never wait for other work: then callers on any thread, a pool's included, never
// starve each other.
void run(qsizetype count, qsizetype leastPartSize, int mostParts,
         const std::function<void(int index, qsizetype begin, qsizetype end)> &part);

// The positions in [0, count) where `match(position)` holds, in order, looked through in parts
// side by side: a look through tens of thousands of items is mostly waiting for memory.
template<typename Match>
QList<qsizetype> positionsWhere(qsizetype count, const Match &match, qsizetype leastPartSize = 4096,
                                int mostParts = 4)
{
    std::vector<QList<qsizetype>> found(size_t(partsFor(count, leastPartSize, mostParts)));
    run(count, leastPartSize, mostParts,
        [&found, &match](int index, qsizetype begin, qsizetype end) {
            QList<qsizetype> &mine = found[size_t(index)];
            for (qsizetype position = begin; position < end; ++position) {
                if (match(position))
                    mine.append(position);
            }
        });
    QList<qsizetype> positions;
    for (QList<qsizetype> &part : found)
        positions.append(std::move(part));
    return positions;
}

} // namespace jv::ParallelParts
