// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QDropEvent;

namespace jv {

// Where a drag comes from. Our private drag types (task rows, subtasks, lists) name our own
// items, so they count only in a drag this process started: one whose source is a widget of
// ours. A drag from another program has no source here, whatever types it carries; and the
// window's own drop target leaves our drags to the views they were meant for.
namespace DragOrigin {

bool isOurs(const QDropEvent &event);

// For tests: on the offscreen platform a drag ends before any of its events arrive, so its
// source is never seen. While one of these lives, drags count as started by this process.
class SimulatedOwnDrag
{
public:
    SimulatedOwnDrag();
    ~SimulatedOwnDrag();
    SimulatedOwnDrag(const SimulatedOwnDrag &) = delete;
    SimulatedOwnDrag &operator=(const SimulatedOwnDrag &) = delete;
};

} // namespace DragOrigin
} // namespace jv
