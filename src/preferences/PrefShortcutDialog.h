// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QKeySequence>
#include <QVariant>

class QKeySequenceEdit;
class QLabel;

namespace jv {

// The "Global Keyboard Shortcut" sheet: a recorder for each of the two hot keys ("Bring App
// to Front", "Add New Task"). A recorded or cleared combination is stored at once in this
// device's defaults ("shortcut", "shortcut2") and grabbed again at once. A combination that the
// other hot key already has, one without Ctrl, Alt or Super (function keys aside) or one that the
// desktop refuses to grab is refused: the recorder goes back to what it had and says why.
class PrefShortcutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrefShortcutDialog(QWidget *parent = nullptr);
    ~PrefShortcutDialog() override;

    // The stored form of a recorded sequence ({"keyCode", "modifierFlags"} of its first key,
    // as HotKeyCombination reads them); an invalid QVariant for an empty one.
    static QVariant storedForm(const QKeySequence &sequence);
    static QKeySequence sequenceOf(const QVariant &stored);
    // The stored value of hot key 1 or 2.
    static QVariant stored(int hotKey);
    // Whether a hot key may take a combination: one with Ctrl, Alt or Super, or a function key.
    // A bare key, or one with Shift only, grabbed for the whole desktop would be taken from
    // every other program.
    static bool isAllowed(const QKeyCombination &combination);

    QKeySequenceEdit *recorder(int hotKey) const { return m_recorders[hotKey == 1 ? 0 : 1]; }
    QLabel *refusal() const { return m_refusal; }

    // What a recorder does with a new sequence (also reached by tests); false when refused.
    bool record(int hotKey, const QKeySequence &sequence);

private:
    // Grows the sheet to the height its shown texts need at its width.
    void fitHeight();

    QKeySequenceEdit *m_recorders[2] = {nullptr, nullptr};
    QLabel *m_refusal = nullptr;
};

} // namespace jv
