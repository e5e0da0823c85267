// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv {

// The choices of the print options sheet, kept in the standard defaults of this device (never
// synced): four page margins in points and whether the list memo, the section titles and the
// footer line are printed. A missing value, or one of another type, reads as its default.
struct PrintOptions
{
    double leftMargin = 50.0;
    double rightMargin = 50.0;
    double topMargin = 50.0;
    double bottomMargin = 50.0;
    bool showListMemo = true;
    bool showSectionTitle = true;
    bool showWatermark = true;

    static PrintOptions stored();
    void store() const;
};

} // namespace jv
