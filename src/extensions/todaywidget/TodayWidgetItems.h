// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>

#include <optional>

namespace jv {

class List;

// The rows of the Today widget: the list's open tasks (and the events its sections hold) for
// the view, section after section in the order of the section keys, without headers. None
// when the view state has no today yet (the rows then stay as they are).
std::optional<QList<JVItem>> todayWidgetItems(const QList<JVItem> &tasks, const List &list,
                                              int view, int moreDays);

} // namespace jv
