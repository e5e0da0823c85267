// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardNeighbourDrops.h"

namespace jv {

namespace {

// One function-local static pointer, made with the do-nothing defaults on first use, backs both
// calls; install() replaces its object, so a reference from shared() must not be kept across it.
std::shared_ptr<BoardNeighbourDrops> &installed()
{
    static std::shared_ptr<BoardNeighbourDrops> rules = std::make_shared<BoardNeighbourDrops>();
    return rules;
}

} // namespace

BoardNeighbourDrops &BoardNeighbourDrops::shared()
{
    return *installed();
}

void BoardNeighbourDrops::install(std::shared_ptr<BoardNeighbourDrops> rules)
{
    installed() = rules ? std::move(rules) : std::make_shared<BoardNeighbourDrops>();
}

} // namespace jv
