#pragma once

// Work over a long array cut into a few parts that run side by side.

#include <QtGlobal>

#include <functional>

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

} // namespace jv::ParallelParts
