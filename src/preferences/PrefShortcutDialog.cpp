// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefShortcutDialog.h"

#include "PreferencesServices.h"

#include "platform/Defaults.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace jv {

namespace {

// Device-local, never synced: the form the hot-key registry reads.
QString keyOf(int hotKey)
{
    // Hot key 1 uses the name without a number; any other argument falls to the second entry.
    return hotKey == 1 ? QStringLiteral("shortcut") : QStringLiteral("shortcut2");
}

// Both names are shared by storedForm and sequenceOf, so what one writes the other can read.
const QString kKeyCode = QStringLiteral("keyCode");
const QString kModifierFlags = QStringLiteral("modifierFlags");

} // namespace

QVariant PrefShortcutDialog::storedForm(const QKeySequence &sequence)
{
    if (sequence.isEmpty())
        return {};
    // Later keys of a sequence are dropped: "Ctrl+K, Ctrl+C" is stored as Ctrl+K. The test above
    // guarantees that a first key exists.
    const QKeyCombination first = sequence[0];
    return QVariantMap{{kKeyCode, qlonglong(first.key())},
                       {kModifierFlags, qulonglong(first.keyboardModifiers().toInt())}};
}

QKeySequence PrefShortcutDialog::sequenceOf(const QVariant &stored)
{
    const QVariantMap map = stored.toMap();
    // A value that is no map, or lacks either entry, gives an empty sequence, so its recorder
    // starts blank.
    if (!map.contains(kKeyCode) || !map.contains(kModifierFlags))
        return {};
    return QKeySequence(
        QKeyCombination(Qt::KeyboardModifiers(int(map.value(kModifierFlags).toULongLong())),
                        Qt::Key(map.value(kKeyCode).toInt())));
}

QVariant PrefShortcutDialog::stored(int hotKey)
{
    return Defaults::standard().objectForKey(keyOf(hotKey));
}

bool PrefShortcutDialog::isAllowed(const QKeyCombination &combination)
{
    const int key = combination.key();
    // The function keys are consecutive in Qt::Key, so a range test covers them, with or without
    // modifiers.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return true;
    // Shift is left out of the mask: Shift+A leaves nothing and is refused, while Ctrl+Shift+A
    // keeps Ctrl and passes.
    return combination.keyboardModifiers() &
           (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

PrefShortcutDialog::PrefShortcutDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrefShortcutDialog"));
    setWindowTitle(tr("Global Keyboard Shortcut"));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(380);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(tr("Global Keyboard Shortcut"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    auto *form = new QFormLayout;
    const QString captions[2] = {tr("Bring App to Front"), tr("Add New Task")};
    for (int hotKey = 1; hotKey <= 2; ++hotKey) {
        // The stored sequence goes in through the constructor, before any signal is connected, so
        // opening the sheet records nothing.
        auto *recorder = new QKeySequenceEdit(sequenceOf(stored(hotKey)), this);
        recorder->setObjectName(hotKey == 1 ? QStringLiteral("shortcut1")
                                            : QStringLiteral("shortcut2"));
        recorder->setClearButtonEnabled(true);
        m_recorders[hotKey - 1] = recorder;
        connect(recorder, &QKeySequenceEdit::editingFinished, this,
                [this, hotKey, recorder] { record(hotKey, recorder->keySequence()); });
        // The clear button empties the recorder without finishing an edit.
        connect(recorder, &QKeySequenceEdit::keySequenceChanged, this,
                [this, hotKey](const QKeySequence &sequence) {
                    // With nothing stored there is nothing to clear, so an emptied recorder then
                    // stays out of record().
                    if (sequence.isEmpty() && stored(hotKey).isValid())
                        record(hotKey, sequence);
                });
        form->addRow(captions[hotKey - 1] + QLatin1Char(':'), recorder);
    }
    layout->addLayout(form);
    m_refusal = new QLabel(this);
    m_refusal->setObjectName(QStringLiteral("refusalLabel"));
    m_refusal->setWordWrap(true);
    m_refusal->hide();
    layout->addWidget(m_refusal);
    auto *description =
        new QLabel(tr("You need to keep the app open to use global keyboard shortcuts."), this);
    description->setObjectName(QStringLiteral("descLabel"));
    description->setWordWrap(true);
    layout->addWidget(description);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("doneButton"));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

PrefShortcutDialog::~PrefShortcutDialog()
{
    // A recorder that loses the keyboard while the sheet goes finishes its edit: not into a
    // sheet that is half gone.
    for (QKeySequenceEdit *recorder : m_recorders)
        recorder->disconnect(this);
}

void PrefShortcutDialog::fitHeight()
{
    // The reason wraps over lines the open sheet had no room for: it grows to hold them
    // whole rather than squashing the recorders and cutting the reason.
    layout()->activate();
    const int needed = std::max(heightForWidth(width()), minimumSizeHint().height());
    if (needed > height())
        resize(width(), needed);
}

// The checks come first and touch no setting. Then the new form is stored and the grab tried, and
// a failed grab puts the earlier value back.
bool PrefShortcutDialog::record(int hotKey, const QKeySequence &sequence)
{
    // One key, as the hot key grabs it.
    const QVariant form = storedForm(sequence);
    QKeySequenceEdit *edit = recorder(hotKey);
    // Kept for both ways back: the recorder's text in refuse and the stored value after a failed
    // grab.
    const QVariant before = stored(hotKey);
    const auto refuse = [&](const QString &why) {
        // Putting the old sequence back would otherwise signal a change and run the constructor's
        // handlers again.
        const QSignalBlocker blocker(edit);
        edit->setKeySequence(sequenceOf(before));
        m_refusal->setText(why);
        m_refusal->show();
        // Measured after show(), because a hidden label takes no room in the layout.
        fitHeight();
        return false;
    };
    // An empty sequence has no first key to test and must pass, as it clears the hot key.
    if (!sequence.isEmpty() && !isAllowed(sequence[0]))
        return refuse(tr("A shortcut for the whole desktop needs Ctrl, Alt or Super (function "
                         "keys need none): a single key would be taken from every program."));
    // Two cleared hot keys would compare equal, so only a valid form can clash. The comparison
    // sees the first key alone: "Ctrl+K, Ctrl+C" clashes with a stored Ctrl+K.
    if (form.isValid() && form == stored(hotKey == 1 ? 2 : 1))
        return refuse(tr("This combination is taken by the other shortcut."));
    // Nothing is stored or grabbed again, but the recorder is still set, which removes any further
    // keys typed after the first.
    if (form == before) {
        const QSignalBlocker blocker(edit);
        edit->setKeySequence(sequenceOf(form));
        return true;
    }
    Defaults &defaults = Defaults::standard();
    // Stored before the grab, because registerHotKey gets only the number and the registry reads
    // the combination from the defaults.
    defaults.setValue(keyOf(hotKey), form);
    if (!PreferencesServices::shared().registerHotKey(hotKey)) {
        defaults.setValue(keyOf(hotKey), before);
        // The second call takes up the restored combination again; its result is not used, as the
        // refusal is reported either way.
        PreferencesServices::shared().registerHotKey(hotKey);
        return refuse(tr("The desktop refused this combination: another program may use it."));
    }
    m_refusal->hide();
    const QSignalBlocker blocker(edit);
    // Shows what was stored, which is one key even when more were typed.
    edit->setKeySequence(sequenceOf(form));
    return true;
}

} // namespace jv
