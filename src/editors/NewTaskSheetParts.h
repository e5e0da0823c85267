// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the new-task sheet's source files share (NewTaskSheet.cpp, NewTaskSheetDates.cpp,
// NewTaskSheetPrefill.cpp, NewTaskSheetAdding.cpp, NewTaskSheetText.cpp): its switches and the
// font of its detail lines. Included by those files only.

#include "model/SettingsKeys.h"

#include <QFont>

namespace jv {

namespace newtasksheet {

// A switch of the settings.
bool setting(SettingsKey key);
// The font of the sheet's detail lines, by "v3DetailFontSizeMac".
QFont detailFont(const QFont &base);

} // namespace newtasksheet
} // namespace jv
