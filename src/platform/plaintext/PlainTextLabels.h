// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

namespace jv {

// Titles, notes, list names and places come from other programs and servers. A QLabel (and so a
// tooltip, whose window is a QLabel, and a message box's texts) guesses rich text by default and
// would draw such a text's tags. Installed once per program, this makes every label that has not
// chosen its format show plain text when it is first polished, before it is drawn; a label that
// draws styled text of the program's own says so with setTextFormat(Qt::RichText) and escapes
// what it shows of the user's data.
class PlainTextLabels : public QObject
{
public:
    // On the running application; again is a no-op.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace jv
