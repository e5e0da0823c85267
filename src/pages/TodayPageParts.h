// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the Today page's source files share (TodayPage.cpp, TodayPageSetup.cpp,
// TodayPageNotes.cpp, TodayPageCards.cpp): the names of its delayed performs, which the page
// cancels when it goes, and how it reads its settings. Included by those files only.

#include "model/JVItem.h"
#include "model/List.h"
#include "model/SettingsKeys.h"

#include <QList>
#include <QString>

#include <optional>

namespace jv {

class JVUser;

namespace todaypage {

inline const QString kRefreshAction = QStringLiteral("todayRefreshFromFetch");
inline const QString kOpenNotes = QStringLiteral("todayOpenNotes");
inline const QString kFinalize = QStringLiteral("todayFinalizeProcess");
inline const QString kFinishNoNotes = QStringLiteral("todayFinishWhenNoNotes");
inline const QString kFinishCheck = QStringLiteral("todayFinishCheck");
inline const QString kResetPending = QStringLiteral("todayResetPendingComplete");
inline const QString kRefreshTable = QStringLiteral("todayRefreshTableWithDelay");

JVUser &user();
// A switch of the Today settings (1 off, anything else on).
bool switchOn(SettingsKey key);
// The setting's text; empty for a value that is no text.
QString nonEmptyText(SettingsKey key);
// The tasks of the list a setting names, or every task when it names none.
QList<JVItem> tasksOfSettingList(SettingsKey key);
std::optional<List> listWithIdentifier(const QString &identifier);

} // namespace todaypage
} // namespace jv
