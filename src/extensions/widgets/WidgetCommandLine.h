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
//   --dump-timeline [KIND] [--config c.json] [--now T] [--wait-ms MS]
//       prints a list widget's timeline: "entry DATE COUNT IDS…" and "policy after DATE|never"
//   --dump-links [KIND] …  the widget's link, each row's ("row", "web") and the "+" link
//   --render KIND --family F --config c.json [--now T] [--scheme light|dark] --out f.png
//   of a favourites widget the timeline is "entry DATE COUNT FAVIDS… mode M color C" and
//   "policy never", the links "widget URL" (small) or one "button URL" per favourite
//   --gallery  the widget kinds with their families and names
// `exit` ends the program with a status; the output goes to `out`.
namespace WidgetCommandLine {

// Whether the arguments ask for a headless run, and one that draws offscreen.
bool isHeadless(const QStringList &arguments);
bool needsOffscreen(const QStringList &arguments);
// Starts the run; `finished` gets the exit status (0 done, 2 an unknown action, 64 a malformed
// line).
void run(const QStringList &arguments, std::function<void(const QByteArray &)> out,
         std::function<void(int)> finished);

} // namespace WidgetCommandLine
} // namespace jv
