// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv::ListKeys {

// The key names a list is kept under, in its archive and in its dictionary form; stored by
// every version of the program, so they never change.
inline const QString kIdentifier = QStringLiteral("identifier");
inline const QString kTitle = QStringLiteral("title");
inline const QString kReminderCalendars = QStringLiteral("reminderCalendars");
inline const QString kEventCalendars = QStringLiteral("eventCalendars");
inline const QString kType = QStringLiteral("type");
inline const QString kIncluded = QStringLiteral("includedStringArray");
inline const QString kExcluded = QStringLiteral("excludedStringArray");
inline const QString kHideUndated = QStringLiteral("hideUndatedTasks");
inline const QString kPriority = QStringLiteral("priorityStringArray");
inline const QString kIcon = QStringLiteral("icon");
inline const QString kShowCalendars = QStringLiteral("showCalendars");
inline const QString kIsOr = QStringLiteral("isOr");
inline const QString kColor = QStringLiteral("color");
inline const QString kSorts = QStringLiteral("sorts");
inline const QString kExcludeLists = QStringLiteral("excludeLists");
inline const QString kDefaultView = QStringLiteral("defaultView");
inline const QString kTaskDisplay = QStringLiteral("taskDisplay");
inline const QString kTaskDisplayBoard = QStringLiteral("taskDisplayBoard");
inline const QString kFilters = QStringLiteral("filters");
inline const QString kCalFilters = QStringLiteral("calFilters");
inline const QString kMemo = QStringLiteral("memo");
inline const QString kSortOrder = QStringLiteral("sortOrder");
inline const QString kTags = QStringLiteral("tags");

} // namespace jv::ListKeys
