// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/HiddenEvents.h"
#include "model/SettingsKeys.h"
#include "model/VariantLists.h"

#include "itemstore/ItemConversion.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "platform/Defaults.h"

namespace jv::HiddenEvents {

namespace {

// Keeps the hidden calendar events in two settings lists matched by position: the end at place n
// belongs to the identifier at place n. Hiding an event appends one entry to each list, and the
// clean-up walks the ends and drops an outdated place from both. Whoever changes one list has to
// change the other in the same step, or later ends would be paired with the wrong identifiers.
const QString kIdentifiers = settingsKeyName(SettingsKey::hiddenCalendarEventIdentifiers);
const QString kEndDates = settingsKeyName(SettingsKey::hiddenCalendarEventEndDates);

using SettingsValue::integerList;

} // namespace

void hide(const JVItem &event)
{
    Defaults &suite = JVUser::shared().defaults();
    QStringList identifiers =
        SettingsValue::textList(suite.objectForKey(kIdentifiers)).value_or(QStringList());
    QList<qint64> ends = integerList(suite.objectForKey(kEndDates)).value_or(QList<qint64>());
    // Built with the function the event conversion uses for its lookup, so the stored text matches
    // there.
    identifiers.append(ItemConversion::hiddenEventKey(event.externalIdentifier,
                                                      event.hasRecurrenceRules, event.dueDateInt));
    ends.append(event.dueDateInt);
    suite.setValue(kIdentifiers, identifiers);
    suite.setValue(kEndDates, toVariantList(ends));
}

bool removeEndedBefore(qint64 bound)
{
    Defaults &suite = JVUser::shared().defaults();
    const std::optional<QList<qint64>> ends = integerList(suite.objectForKey(kEndDates));
    // Without end dates nothing can be judged, so stored identifiers stay as they are.
    if (!ends || ends->isEmpty())
        return false;
    const QStringList identifiers =
        SettingsValue::textList(suite.objectForKey(kIdentifiers)).value_or(QStringList());

    QList<qint64> keptEnds;
    QStringList keptIdentifiers;
    for (qsizetype i = 0; i < ends->size(); ++i) {
        // An end equal to the bound is kept: with bound 100, the ends 90, 100 and 120 leave 100
        // and 120.
        if (ends->at(i) < bound)
            continue; // an end without an identifier at its place goes alone
        keptEnds.append(ends->at(i));
        if (i < identifiers.size())
            keptIdentifiers.append(identifiers.at(i));
    }
    if (keptEnds.size() == ends->size())
        return false;
    // Identifiers beyond the end dates have no date to judge them by and stay.
    for (qsizetype i = ends->size(); i < identifiers.size(); ++i)
        keptIdentifiers.append(identifiers.at(i));
    suite.setValue(kIdentifiers, keptIdentifiers);
    suite.setValue(kEndDates, toVariantList(keptEnds));
    return true;
}

} // namespace jv::HiddenEvents
