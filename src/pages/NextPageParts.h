// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the Next page's source files share (NextPage.cpp, NextPageCards.cpp, NextPageFocus.cpp):
// the names of its delayed performs, which the page cancels when it goes, and how it reads its
// settings. Included by those files only.

#include <QString>

namespace jv {

class JVUser;

namespace nextpage {

inline const QString kTick = QStringLiteral("nextRefreshElapsedTime");
inline const QString kWidgetReload = QStringLiteral("nextRefreshWidget");
inline const QString kClearCompleted = QStringLiteral("nextClearCompletedIdentifiers");
inline const QString kRemoveTemp = QStringLiteral("nextRemoveCompletedIdentifierTemp:");
inline const QString kRefreshTable = QStringLiteral("nextRefreshTableViewAnimation");
inline const QString kFinishCheck = QStringLiteral("nextFinishCheck");

JVUser &user();

} // namespace nextpage
} // namespace jv
