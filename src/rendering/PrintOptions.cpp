// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrintOptions.h"

#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QVariant>

namespace jv {

namespace {

// Loads the print options from the standard defaults and saves them back. stored() reads each
// setting under its own key, through one helper for the numbers and one for the switches, and
// store() writes the same keys again. A field added to one of the two must be added to the other,
// or it will not survive a restart.
double margin(const Defaults &defaults, SettingsKey key)
{
    const QVariant value = defaults.objectForKey(settingsKeyName(key));
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toDouble();
    default:
        return 50.0;
    }
}

bool flag(const Defaults &defaults, SettingsKey key)
{
    const QVariant value = defaults.objectForKey(settingsKeyName(key));
    // Nothing is converted here: a stored integer 0 is no bool and so reads as true.
    return value.typeId() == QMetaType::Bool ? value.toBool() : true;
}

} // namespace

PrintOptions PrintOptions::stored()
{
    const Defaults &defaults = Defaults::standard();
    PrintOptions options;
    options.leftMargin = margin(defaults, SettingsKey::leftMarginPrint);
    options.rightMargin = margin(defaults, SettingsKey::rightMarginPrint);
    options.topMargin = margin(defaults, SettingsKey::topMarginPrint);
    options.bottomMargin = margin(defaults, SettingsKey::bottomMarginPrint);
    options.showListMemo = flag(defaults, SettingsKey::showListMemoPrint);
    options.showSectionTitle = flag(defaults, SettingsKey::showSectionTitlePrint);
    options.showWatermark = flag(defaults, SettingsKey::showWatermarkPrint);
    return options;
}

void PrintOptions::store() const
{
    Defaults &defaults = Defaults::standard();
    // Margins are written as doubles, one of the types margin() accepts, so stored() gives back
    // what is set here.
    defaults.setDouble(settingsKeyName(SettingsKey::leftMarginPrint), leftMargin);
    defaults.setDouble(settingsKeyName(SettingsKey::rightMarginPrint), rightMargin);
    defaults.setDouble(settingsKeyName(SettingsKey::topMarginPrint), topMargin);
    defaults.setDouble(settingsKeyName(SettingsKey::bottomMarginPrint), bottomMargin);
    defaults.setBool(settingsKeyName(SettingsKey::showListMemoPrint), showListMemo);
    defaults.setBool(settingsKeyName(SettingsKey::showSectionTitlePrint), showSectionTitle);
    defaults.setBool(settingsKeyName(SettingsKey::showWatermarkPrint), showWatermark);
}

} // namespace jv
