// SPDX-License-Identifier: GPL-3.0-or-later

#include "HotKeyCombination.h"

#include "preferences/PrefShortcutDialog.h"

#include <QVariantMap>

namespace jv::HotKeyCombinations {

namespace {

// Translates stored shortcuts into X key symbols and modifier masks. fromStored checks the two
// numbers of the map, gets the symbol from keysymForQtKey, asks PrefShortcutDialog whether the
// combination is allowed and takes the mask from modifiersForQt. grabbedMasks and withoutLocks
// belong together: the lock bits added by the first are those removed by the second, so a press
// caught under any of the four masks compares equal to the plain one.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<quint32> keysymForQtKey(int key)
{
    // Letters map to their lowercase symbol: Key_C, 0x43, gives 0x63. This test must come before
    // the printable range, which contains the letters too.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32(key - Qt::Key_A + 'a');
    // Printable Latin-1 keys have the same number as their key symbol.
    if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
        return quint32(key);
    // Both numberings run without gaps: F5 gives 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return quint32(0xffbe + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Escape:
        return 0xff1b;
    case Qt::Key_Tab:
        return 0xff09;
    case Qt::Key_Backspace:
        return 0xff08;
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Enter:
        return 0xff8d;
    case Qt::Key_Insert:
        return 0xff63;
    case Qt::Key_Delete:
        return 0xffff;
    case Qt::Key_Home:
        return 0xff50;
    case Qt::Key_End:
        return 0xff57;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    case Qt::Key_PageUp:
        return 0xff55;
    case Qt::Key_PageDown:
        return 0xff56;
    default:
        return std::nullopt;
    }
}

quint16 modifiersForQt(quint32 qtModifiers)
{
    quint16 mask = 0;
    if (qtModifiers & Qt::ShiftModifier)
        mask |= kShift;
    if (qtModifiers & Qt::ControlModifier)
        mask |= kControl;
    if (qtModifiers & Qt::AltModifier)
        mask |= kMod1;
    if (qtModifiers & Qt::MetaModifier)
        mask |= kMod4;
    return mask;
}

std::optional<HotKeyCombination> fromStored(const QVariant &stored)
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = stored.toMap();
    const QVariant key = map.value(QStringLiteral("keyCode"));
    const QVariant flags = map.value(QStringLiteral("modifierFlags"));
    if (!isNumber(key) || !isNumber(flags))
        return std::nullopt;
    const qint64 keyValue = key.toLongLong();
    // Checked as 64 bits, before the casts to int below could cut the value.
    if (keyValue <= 0 || keyValue > 0x7fffffff)
        return std::nullopt;
    const std::optional<quint32> keysym = keysymForQtKey(int(keyValue));
    const QKeyCombination combination(Qt::KeyboardModifiers(int(flags.toULongLong())),
                                      Qt::Key(int(keyValue)));
    if (!keysym || !PrefShortcutDialog::isAllowed(combination))
        return std::nullopt;
    return HotKeyCombination{*keysym, modifiersForQt(quint32(flags.toULongLong()))};
}

QList<quint16> grabbedMasks(quint16 modifiers)
{
    // Control alone, 0x04, gives 0x04, 0x06, 0x14 and 0x16.
    return {modifiers, quint16(modifiers | kLock), quint16(modifiers | kMod2),
            quint16(modifiers | kLock | kMod2)};
}

quint16 withoutLocks(quint16 state)
{
    // The 0xff also drops the mouse button bits, which X keeps above the eight modifier bits.
    return quint16(state & ~(kLock | kMod2) & 0xff);
}

} // namespace jv::HotKeyCombinations
