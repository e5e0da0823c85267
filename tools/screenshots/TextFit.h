// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

class QWidget;

namespace screenshots {

// The texts of a shown window that are cut: a label, a button, a line edit (the text part of a
// date field too) or a header section whose shown text is wider than the room it has, in its own
// rectangle or in what its parents leave visible of it, and that does not end with an ellipsis.
// A wrapping label is cut when its lines need more height than it has. What lies inside a
// scroll area is measured against the scrolled content, which the user can scroll to. One line
// a cut text, naming the widget's class, its object name, the text and the widths.
QStringList cutTexts(QWidget &window);

} // namespace screenshots
