// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace jv {

// The goals window: a normal window 400 × 200 to 800 × 1600, its frame kept as "goalsPanel",
// following the theme. One window at a time: opening it again raises it; each opening reads
// the goals file anew.
namespace GoalsWindow {

QWidget *make();
QWidget *open();
QWidget *current();
// The theme changed or the categories changed: the window follows.
void refresh();

} // namespace GoalsWindow

} // namespace jv
