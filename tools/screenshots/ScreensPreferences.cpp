// SPDX-License-Identifier: GPL-3.0-or-later

// The preferences window's General and Notifications tabs and the General pane's sheets.

#include "ScreenSet.h"
#include "itemstore/JVDB.h"
#include "preferences/PrefSheet.h"
#include "preferences/PrefSheets.h"
#include "preferences/PrefShortcutViewController.h"
#include "preferences/PrefTabViewController.h"

namespace {

bool renderPreferences(screenshots::Shooter &shooter)
{
    bool ok = true;
    {
        jv::PrefTabViewController window;
        ok &= shooter.save(window, QStringLiteral("preferences-general"));
        window.selectTab(QStringLiteral("Notifications"));
        ok &= shooter.save(window, QStringLiteral("preferences-notifications"));
    }
    const std::pair<QString, jv::PrefSheetSpec> sheets[] = {
        {QStringLiteral("preferences-board-view"), jv::PrefSheets::boardView()},
        {QStringLiteral("preferences-list-view"), jv::PrefSheets::listView()},
        {QStringLiteral("preferences-recurring-tasks"), jv::PrefSheets::recurringTasks()},
        {QStringLiteral("preferences-subtasks"), jv::PrefSheets::subtasks()},
        {QStringLiteral("preferences-sound-effects"), jv::PrefSheets::soundEffects()},
        {QStringLiteral("preferences-today-widget"),
         jv::PrefSheets::todayWidget(jv::JVDB::shared().listsArray())},
    };
    for (const auto &[name, spec] : sheets) {
        jv::PrefSheet sheet(spec);
        ok &= shooter.save(sheet, name);
    }
    {
        jv::PrefShortcutViewController sheet;
        ok &= shooter.save(sheet, QStringLiteral("preferences-global-shortcut"));
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(renderPreferences);
