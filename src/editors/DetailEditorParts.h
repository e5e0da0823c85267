// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the detail editor's source files share (DetailEditor.cpp, DetailEditorFields.cpp,
// DetailEditorTitleNotes.cpp, DetailEditorSubtasks.cpp, DetailEditorLinks.cpp): how it reads
// the settings, posts a notification and finds a row's icon. Included by those files only.

#include "model/SettingsKeys.h"

#include <QIcon>
#include <QLatin1StringView>
#include <QString>
#include <QVariantMap>

namespace jv {

class JVUser;

namespace detaileditor {

JVUser &user();
qint64 integerSetting(SettingsKey key);
bool boolSetting(SettingsKey key);
void post(QLatin1StringView name, const QVariantMap &info = {});
// The icon of a row by the design's image name, from the icon theme.
QIcon rowIcon(const QString &name);

} // namespace detaileditor
} // namespace jv
