// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QDateTimeEdit;

namespace jv::DateFieldWidth {

// The width a date field needs to show the longest text of its current display format in its
// font: the widest month and weekday names, two-digit days and hours, either half of the day.
int neededWidth(const QDateTimeEdit &field);

// Keeps the field at least that wide: a format that gains the time (all day turned off, "No
// Time" unticked) widens the field in its layout rather than cutting the time. Call after each
// change of the display format.
void fit(QDateTimeEdit &field);

} // namespace jv::DateFieldWidth
