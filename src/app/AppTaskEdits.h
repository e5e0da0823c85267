// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv {

class TaskEdits;

// The program's panes' edits: the edit engine's (`EngineTaskEdits`),
// made once on first use and kept for the process. The composition root hands it to every
// pane it builds; nothing below the composition root calls this.
TaskEdits &appTaskEdits();

} // namespace jv
