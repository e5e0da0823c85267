// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace jv {

// Questions that arrive from outside (a link another program or a web page opened) while the
// user may be typing in one of our windows. Such a question must never take the keyboard: a
// Return meant for the user's own field would answer it, and the rest of the typing would be
// lost. It is shown beside the windows, not modal and not activated; it comes to the front
// and takes the keys only when the user turns to it (clicks it).
namespace QuietQuestion {

// Shows `dialog` (whose default button must be the harmless one) that way. Where the window
// system activates every new window regardless, the keyboard goes straight back to the window
// and the field that had it, unless the user already pressed a button of the question.
void show(QWidget *dialog);

} // namespace QuietQuestion
} // namespace jv
