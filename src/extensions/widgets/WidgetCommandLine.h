// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

#include <functional>

namespace jv {

// The headless uses of `jorvane-widgets`:
//   --dump-items --list L --view N [--holiday H] [--special S] [--wait-ms MS]
//       prints the chosen list's title, then each section with its items in display order;
//       with no caches after the wait, "empty-state reload-after 60"
//   --perform CompleteTask --item ID | --perform RefreshData [--step-ms MS]
//       runs the action as a widget control does and ends when it has ended
// `exit` ends the program with a status; the output goes to `out`.
namespace WidgetCommandLine {

// Whether the arguments ask for a headless run.
bool isHeadless(const QStringList &arguments);
// Starts the run; `finished` gets the exit status (0 done, 2 an unknown action, 64 a malformed
// line).
void run(const QStringList &arguments, std::function<void(const QByteArray &)> out,
         std::function<void(int)> finished);

} // namespace WidgetCommandLine
} // namespace jv
