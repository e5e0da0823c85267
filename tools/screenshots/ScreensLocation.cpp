// SPDX-License-Identifier: GPL-3.0-or-later

// The location-alarm panel offline: the grid map with the pin and the circle, arriving and
// leaving, and the saved-locations editor.

#include "ScreenSet.h"
#include "editors/LocationEditor.h"
#include "editors/LocationPanel.h"
#include "editors/SavedLocations.h"
#include "editors/SavedLocationsEditor.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/CurrentPosition.h"

#include <QComboBox>

namespace {

// Puts sample places into the user's settings, photographs the panel once for each of two choices
// and then the editor, and finally writes the setting back. The position provider and the samples
// are in place before any widget is constructed.
bool location(screenshots::Shooter &shooter)
{
    // Offline: no tiles, no geocoder, no location service.
    jv::CurrentPosition::install(std::make_shared<jv::NoCurrentPosition>());
    const jv::SettingsKey key = jv::SettingsKey::v3Locations;
    // Read before the samples overwrite the key; this copy is the sole source for the restore at
    // the end.
    const QVariant before = jv::JVUser::shared().object(key);
    jv::JVUser::shared().setValue(
        key,
        QVariantList{
            jv::SavedLocation{QObject::tr("Home"), 52.5200, 13.4050, 150, 1}.toMap(),
            jv::SavedLocation{QObject::tr("Office"), 52.5070, 13.3900, 0, 2}.toMap(),
            jv::SavedLocation{QObject::tr("Garden Centre"), 52.4800, 13.4400, 300, 1}.toMap()});
    bool ok = true;
    {
        jv::LocationPanel panel;
        panel.resize(360, 440);
        panel.editor()->favPopUpChosen(1);
        panel.editor()->favPopUp()->setCurrentIndex(1);
        ok &= shooter.save(panel, QStringLiteral("location-panel-arriving"));
    }
    {
        // A new panel, so nothing chosen for the arriving picture carries over into this one.
        jv::LocationPanel panel;
        panel.resize(360, 440);
        panel.editor()->favPopUpChosen(2);
        panel.editor()->favPopUp()->setCurrentIndex(2);
        ok &= shooter.save(panel, QStringLiteral("location-panel-leaving"));
    }
    {
        jv::SavedLocationsEditor editor;
        ok &= shooter.save(editor, QStringLiteral("location-saved-locations"));
    }
    // An invalid QVariant means the key held no value, and then an empty list replaces the
    // samples.
    if (before.isValid())
        jv::JVUser::shared().setValue(key, before);
    else
        jv::JVUser::shared().setValue(key, QVariantList());
    return ok;
}

} // namespace

JV_SCREEN_SET(location);
