// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The settings the application leaves for the Today widget over a copy of the fixture vdir
// "extensions/todaywidget/vdir": the lists of its three collections (behind a folder), the
// descriptions by which the store finds each list's collection again, and "v3Widget".

#include "itemstore/CalendarDescription.h"
#include "itemstore/ListKeyValues.h"
#include "model/List.h"
#include "model/ListDictionary.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/calstore/CalendarStore.h"

#include <QVariantMap>

namespace jv::test {

// The list identifier of a fixture collection, by its title in lower case.
inline QString fixtureListIdentifier(const QString &title)
{
    return QStringLiteral("L-") + title;
}

inline void writeTodaySuite(Defaults &suite, const QString &vdirRoot, const QString &chosen,
                            int view = 0, qint64 darkness = 2)
{
    calstore::CalendarStore::Options options;
    options.root = vdirRoot;
    options.watch = false;
    calstore::CalendarStore store(options);
    QList<List> lists{List::folder(QStringLiteral("Folder"))};
    QMap<QString, CalendarDescription> descriptions;
    for (const calstore::Calendar &calendar : store.calendars(calstore::EntityType::Reminder)) {
        List list;
        list.identifier = fixtureListIdentifier(calendar.title.toLower());
        list.title = calendar.title;
        list.type = ListType::Single;
        lists.append(list);
        descriptions.insert(*list.identifier, CalendarDescriptions::of(calendar));
    }
    suite.setValue(QStringLiteral("jvListsData"), listDictionary(lists));
    suite.setValue(QStringLiteral("jvConnectedLists"), ListKeyValues::variantMap(descriptions));
    suite.setValue(settingsKeyName(SettingsKey::v3Widget),
                   QVariantMap{{QStringLiteral("listIdentifier"), chosen},
                               {QStringLiteral("currentView"), qint64(view)},
                               {QStringLiteral("moreDays"), qint64(0)},
                               {QStringLiteral("listColorDarkness"), darkness}});
}

} // namespace jv::test
