// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PrefRow.h"

#include "model/List.h"

namespace jv {
class JVData;
}

namespace jv::PrefGeneralRows {

// The General pane's rows, in the pane's order: date type, start of week, future recurring
// tasks, next 7 days, next 5 weeks, default view, tag, overdue, sound effects and the delay
// after completion. Each writes at once and then refreshes what depends on it and uploads
// "others" (with "v3AutoSync"). `data`: the dates and view state the rows set again.
QList<PrefRow> rows(JVData &data);

// The Today widget summary: the list's title, " (", the view, ")"; no title for a list
// identifier that matches no list.
QString widgetDescription(const QVariantMap &widget, const QList<List> &lists);
// The three lines that explain the date types.
QString dateTypeDescription();

} // namespace jv::PrefGeneralRows
