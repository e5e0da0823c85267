// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QVariant>

#include <optional>

namespace jv {

// A global hot key as the X server knows it: a key symbol and a modifier mask.
struct HotKeyCombination
{
    quint32 keysym = 0;
    quint16 modifiers = 0;

    friend bool operator==(const HotKeyCombination &, const HotKeyCombination &) = default;
};

// The stored shortcuts ("shortcut", "shortcut2" in the standard defaults) are
// {"keyCode": the Qt key, "modifierFlags": the Qt keyboard modifiers}, as a key-sequence editor
// records them. These rules turn them into what the X server grabs.
namespace HotKeyCombinations {

// X modifier bits.
inline constexpr quint16 kShift = 1 << 0;
inline constexpr quint16 kLock = 1 << 1; // Caps Lock
inline constexpr quint16 kControl = 1 << 2;
inline constexpr quint16 kMod1 = 1 << 3; // Alt
inline constexpr quint16 kMod2 = 1 << 4; // Num Lock
inline constexpr quint16 kMod4 = 1 << 6; // Super

// None when the value is no dictionary, an entry is missing or not a number, the key has no X
// key symbol or the combination is one the recorder refuses (a bare key: see
// PrefShortcutDialog::isAllowed), which a value stored before that rule may hold.
std::optional<HotKeyCombination> fromStored(const QVariant &stored);
std::optional<quint32> keysymForQtKey(int key);
quint16 modifiersForQt(quint32 qtModifiers);
// The masks grabbed for one combination: as it is and with Caps Lock, Num Lock or both on,
// so the hot key works whatever the lock keys' state.
QList<quint16> grabbedMasks(quint16 modifiers);
// A key press's state without the lock bits, to compare with a combination.
quint16 withoutLocks(quint16 state);

} // namespace HotKeyCombinations
} // namespace jv
