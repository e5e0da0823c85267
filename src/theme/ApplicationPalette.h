// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPalette>

namespace jv::ApplicationPalette {

// Whether a palette is dark: its window colour's lightness under half.
bool isDark(const QPalette &palette);
// The desktop's palette as it was before `apply` first set one of its own.
QPalette system();
// The palette for a light or a dark look: the desktop's own where it is already of that
// lightness, else one made for it; made readable either way.
QPalette forLightness(bool dark);
// A palette with its pairs made readable, the desktop's included: every text role at least
// 4.5:1 against the background it is drawn on, the selection (which also marks a selected
// segment) 3:1 against the button face and the base beside it, and its text 4.5:1 on it.
// Colours that reach that already are kept.
QPalette readable(QPalette palette);
// Sets the palette of that lightness on the whole widget application, so its windows and
// dialogs follow it; where it is not the desktop's own, the Fusion style draws the controls
// (the desktop's style may draw them from its own colours). Either is drawn through
// `ReadableStyle`. Nothing without a QApplication.
void apply(bool dark);

} // namespace jv::ApplicationPalette
