// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>
#include <QString>

#include <optional>

namespace jv {

// The texts that go with the current view when it is printed, shared or copied: the heading,
// the count line under it and the plain text of items. Read the view state; main thread.
class ViewTexts
{
public:
    // The current list's title, and for the day, week and month views the period shown
    // ("Work, November 3, 2026 ~ November 9, 2026"). None for the boards and other views.
    static std::optional<QString> currentViewTitle();
    // "3 Tasks", after the period described relative to now for the date views
    // ("This Week. CW45. 3 Tasks"). None for the boards and other views.
    static std::optional<QString> currentViewCountText();
    // The items as plain text, as copied to the clipboard.
    static QString itemsPlainText(const QList<JVItem> &items);
};

} // namespace jv
