// SPDX-License-Identifier: GPL-3.0-or-later

#include "FocusFilter.h"

#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/WidgetReloadStamp.h"

#include <QCoreApplication>

namespace jv::FocusFilter {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("FocusFilter", text);
}

// The localized format with its "%i" filled in; the same format serves every count.
QString counted(const char *format, qsizetype count)
{
    return tr(format).replace(QStringLiteral("%i"), QString::number(count));
}

} // namespace

bool perform(Defaults &suite, const FocusFilterChoice &choice)
{
    // One write, the flag last: a reader that sees the flag sees the arrays it goes with.
    const bool stored =
        suite.setValues({{settingsKeyName(SettingsKey::focusFilterLists), choice.lists},
                         {settingsKeyName(SettingsKey::focusFilterCalendars), choice.calendars},
                         {settingsKeyName(SettingsKey::focusFilterActive), choice.isActive()}});
    WidgetReloadStamp::request({});
    return stored;
}

FocusFilterChoice current(const Defaults &suite)
{
    return {suite.stringArrayForKey(settingsKeyName(SettingsKey::focusFilterLists)),
            suite.stringArrayForKey(settingsKeyName(SettingsKey::focusFilterCalendars))};
}

bool isActive(const Defaults &suite)
{
    return suite.boolForKey(settingsKeyName(SettingsKey::focusFilterActive));
}

QString title()
{
    return tr("Filter Lists & Calendars");
}

QString subtitle(const FocusFilterChoice &choice)
{
    QString text;
    if (!choice.lists.isEmpty())
        text = counted("%i Lists", choice.lists.size());
    if (!choice.calendars.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += counted("%i Calendars", choice.calendars.size());
    }
    return text;
}

} // namespace jv::FocusFilter
