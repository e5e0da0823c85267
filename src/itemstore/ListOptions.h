// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// What the list editor chose for a reminder list besides its title and colour; the
// single-calendar list of the reminder list takes these values.
struct ListOptions
{
    std::optional<QStringList> eventCalendars;
    bool showCalendars = false;
    std::optional<QList<int>> hideUndatedTasks;
    std::optional<QStringList> sorts;
    int defaultView = 0;
    QString taskDisplay;
    QString taskDisplayBoard;
    int sortOrder = 0;
    std::optional<QStringList> tags;
    int icon = 0;
};

} // namespace jv
