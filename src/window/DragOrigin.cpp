// SPDX-License-Identifier: GPL-3.0-or-later

#include "DragOrigin.h"

#include <QDropEvent>

namespace jv::DragOrigin {

namespace {

int &simulatedOwnDrags()
{
    // A count and not a flag, so that overlapping SimulatedOwnDrag objects work: the simulation
    // lasts until the last of them is destroyed.
    static int count = 0;
    return count;
}

} // namespace

bool isOurs(const QDropEvent &event)
{
    return event.source() != nullptr || simulatedOwnDrags() > 0;
}

SimulatedOwnDrag::SimulatedOwnDrag()
{
    ++simulatedOwnDrags();
}

SimulatedOwnDrag::~SimulatedOwnDrag()
{
    --simulatedOwnDrags();
}

} // namespace jv::DragOrigin
