// SPDX-License-Identifier: GPL-3.0-or-later

// The preferences window's Sort, Lists, Appearance and Advanced tabs and their sheets, and the
// time-zone sheet.

#include "ScreenSet.h"
#include "itemstore/JVData.h"
#include "preferences/PrefAdvancedPane.h"
#include "preferences/PrefAppearanceSheets.h"
#include "preferences/PrefListsPane.h"
#include "preferences/PrefSortSheets.h"
#include "preferences/PrefTabs.h"
#include "preferences/PrefTaskDisplayDialog.h"
#include "preferences/PrefTimeZoneDialog.h"

#include <QLineEdit>

namespace {

// Saves the display-related preference tabs from one window, then each sheet from a dialog that
// lives only for its own block. Sheets that take their content as constructor arguments get fixed
// sample values here, and the others are built with no arguments or from the shared view state.
// The results are combined without stopping early, so the returned flag is false if at least one
// save failed.
bool renderDisplayPreferences(screenshots::Shooter &shooter)
{
    bool ok = true;
    {
        jv::PrefTabs window(jv::JVData::shared());
        // Each pair holds the tab to select and the image name. The braces form an initializer
        // list, so all pairs must have the same type: two string literals deduce to a pair of
        // const char pointers, and a pair with a QString among them would not compile.
        for (const auto &[tab, name] :
             {std::pair{"Sort", "preferences-sort"}, std::pair{"Lists", "preferences-lists"},
              std::pair{"Appearance", "preferences-appearance"},
              std::pair{"Advanced", "preferences-advanced"}}) {
            // The window is shared by the four images, so the selection has to come before the
            // save.
            window.selectTab(QLatin1String(tab));
            ok &= shooter.save(window, QLatin1String(name));
        }
    }
    {
        // The five sort keys are passed in the order given here, so this screen picks its own
        // example order.
        jv::PrefCustomSortOrderDialog sheet({QStringLiteral("dateA"), QStringLiteral("priority"),
                                             QStringLiteral("listOrder"), QStringLiteral("sort"),
                                             QStringLiteral("createdTimeA")});
        ok &= shooter.save(sheet, QStringLiteral("preferences-custom-sort-order"));
    }
    {
        // Sample tags of both kinds, two starting with # and one with @.
        jv::PrefSortTagsDialog sheet(
            {QStringLiteral("#home"), QStringLiteral("#work"), QStringLiteral("@phone")});
        ok &= shooter.save(sheet, QStringLiteral("preferences-tag-order"));
    }
    {
        jv::PrefTaskDisplayHeaderDialog sheet(jv::JVData::shared().viewState());
        ok &= shooter.save(sheet, QStringLiteral("preferences-task-display-presets"));
    }
    {
        jv::PrefTaskDisplayDialog sheet(3);
        ok &= shooter.save(sheet, QStringLiteral("preferences-task-display"));
    }
    {
        jv::PrefEditListOrderDialog sheet;
        ok &= shooter.save(sheet, QStringLiteral("preferences-list-order"));
    }
    {
        jv::PrefTaskDetailDialog sheet;
        ok &= shooter.save(sheet, QStringLiteral("preferences-task-detail"));
    }
    {
        jv::PrefBottomBarDialog sheet;
        ok &= shooter.save(sheet, QStringLiteral("preferences-bottom-bar"));
    }
    {
        jv::PrefDockIconDialog sheet;
        ok &= shooter.save(sheet, QStringLiteral("preferences-dock-icon"));
    }
    {
        jv::PrefTimeZoneDialog sheet;
        sheet.timeZoneComboBox()->setText(QStringLiteral("europe"));
        // The filter is called directly with the text just put in the combo box. Keep the two
        // strings equal, or the image would show a list that does not belong to the typed text.
        sheet.filterZones(QStringLiteral("europe"));
        ok &= shooter.save(sheet, QStringLiteral("preferences-time-zone"));
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(renderDisplayPreferences);
