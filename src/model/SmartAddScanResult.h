// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

namespace jv {

// What one Smart Add scan reported: the text to cut (with its spaces), the rule, whether one
// space stays in its place, the code's or prefix word's token, and whether any rule matched.
struct SmartAddScanResult
{
    QString matched{};
    QVariantMap rule{};
    bool keepSpace = false;
    QString value{};
    bool found = false;
};

} // namespace jv
