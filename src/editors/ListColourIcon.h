// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QIcon>

namespace jv {

// The dot in a list's or calendar's colour beside its title where the editors offer lists (the
// detail editor's list menu, the new-task sheet's list choices).
class ListColourIcon
{
public:
    // A 12-pixel icon with a dot of 10; grey for a colour that is not valid (none stored).
    static QIcon dot(const QColor &colour);
};

} // namespace jv
