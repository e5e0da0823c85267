// SPDX-License-Identifier: GPL-3.0-or-later

#include "HiddenEventHiding.h"

#include "itemstore/HiddenEvents.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "model/SyncServices.h"
#include "model/VariantLists.h"
#include "platform/Defaults.h"

#include <algorithm>

namespace jv::HiddenEventHiding {

namespace {

const QString kIdentifiers = settingsKeyName(SettingsKey::hiddenCalendarEventIdentifiers);
const QString kEndDates = settingsKeyName(SettingsKey::hiddenCalendarEventEndDates);

using SettingsValue::integerList;

// Writes to the suite just when the lengths differ; a stored value that can't be read as a list
// counts as empty.
void realignLists(qint64 newEnd)
{
    Defaults &suite = JVUser::shared().defaults();
    const QVariant storedIdentifiers = suite.objectForKey(kIdentifiers);
    const QVariant storedEnds = suite.objectForKey(kEndDates);
    const QStringList identifiers =
        SettingsValue::textList(storedIdentifiers).value_or(QStringList());
    QList<qint64> ends = integerList(storedEnds).value_or(QList<qint64>());
    if (identifiers.size() == ends.size())
        return;
    // Found before the list is cut, so an end date about to be dropped still counts, as does that
    // of the event being hidden.
    qint64 latest = newEnd;
    for (const qint64 end : std::as_const(ends))
        latest = std::max(latest, end);
    // Three identifiers with five ends keep the first three ends; four identifiers with two ends
    // get the latest date twice.
    ends.resize(std::min(ends.size(), identifiers.size()));
    while (ends.size() < identifiers.size())
        ends.append(latest);
    suite.setValue(kIdentifiers, identifiers);
    suite.setValue(kEndDates, toVariantList(ends));
}

} // namespace

void hideCalendarEvent(const JVItem &event)
{
    if (event.isTask)
        return;
    // Must precede the hiding, so that the new pair is added to lists of equal length.
    realignLists(event.dueDateInt);
    HiddenEvents::hide(event);
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        SyncServices::shared().uploadOthers();
}

} // namespace jv::HiddenEventHiding
