// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;
class QMenu;
class QWidget;

namespace jv {

// Keyboard mnemonics (Alt and the underlined letter) for menus and dialog buttons. A text that
// has one keeps it; the others get a letter no other entry of the same menu or dialog uses:
// the first letter of their first word where free, then the first letter of another word, then
// any letter. "&&" stands for an ampersand of the text.
namespace Mnemonics {

// The letter a text's mnemonic is on (lower case), or none.
std::optional<QChar> of(const QString &text);
// `text` with a mnemonic on a letter not in `used` (lower case), which gains it; a text that
// has one or has no free letter is returned as it is.
QString with(const QString &text, QSet<QChar> &used);
// The texts of one menu or dialog, each with a mnemonic unique among them where a letter is
// free; the texts that have one keep theirs, and the others are given one by the order above,
// so an entry never takes the first letter another entry's first word starts with.
QStringList assigned(const QStringList &texts);
// A name the user gave (a list's or a template's title) as a menu text: its ampersands shown as
// they are, not taken for a mnemonic.
QString escaped(const QString &name);
// The text without its mnemonic marks, as it reads.
QString plain(const QString &text);

// Gives the menu's entries their mnemonics now.
void give(QMenu *menu);
// Gives the menu's entries their mnemonics every time it opens (after the menu's own
// aboutToShow connections made before this call), and the same to each submenu it opens.
void keepGiven(QMenu *menu);
// Gives the buttons (push buttons, check boxes, radio buttons) of a dialog their mnemonics.
void giveButtons(QWidget *dialog);
// Gives every dialog of the application its buttons' mnemonics each time it is shown.
void giveDialogButtons(QCoreApplication *application);

} // namespace Mnemonics
} // namespace jv
