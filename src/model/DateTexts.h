// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace jv {

class JVItem;

// The date texts of items and dates. Texts are looked up with their English text as key; the
// joining pieces (", ", " ~ ", " ") are not. "Today" is the view state's start of the current
// day (ItemStoreServices), read at each call.

// The date row of the detail editor: start and due (an event's end) as "Tue, 12/15/26, 9:00 AM",
// the date alone at 00:00; "start ~ end" when both show and differ. A task shows its start only
// with "v3UseStartDate" on; an all-day event's end is shown as its last day. Empty hides the row.
QString itemDateText(const JVItem &item);

// "MMMMd, EEE", with the year when the date lies a calendar year or more after today.
QString oneLineDateString(const QDateTime &date);

// "Today", "Tomorrow", "%i Days later" up to 49 days either way, then by the years ("Next Year")
// or, in the same year, by the months ("Last Month"). Empty before today is known.
QString relativeDateText(const QDateTime &date);

// The span as "2d 5h 30m" (calendar days, then hours and minutes; zero parts left out, negative
// spans negative); empty when every part is 0.
QString shortDurationText(const QDateTime &from, const QDateTime &to);

// A translated text with "%i" filled with one signed integer.
QString localizedWithNumber(const QString &text, qint64 number);

} // namespace jv
