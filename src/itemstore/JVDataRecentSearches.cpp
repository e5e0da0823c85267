// SPDX-License-Identifier: GPL-3.0-or-later

// Searches saved as smart lists in the folder "Recent Searches", newest first, five at most.

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/SyncWriterServices.h"
#include "itemstore/TagOrder.h"
#include "model/JVUser.h"
#include "model/ListDictionary.h"
#include "model/ModelUtils.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Adds a search at the front of the folder's section of the flat list array, and drops the last
// one when the section is full. The outcome has two parts: the returned list, set only when one
// was added, and m_searchedListIndex, which also points at an already saved search.
constexpr qsizetype kMaxSavedSearches = 5;

} // namespace

std::optional<List> JVData::addRecentSearchList(const QString &text, const List *baseList)
{
    m_searchedListIndex = -1;
    JVDB &store = JVDB::shared();
    QList<List> lists = store.listsArray();
    const QString folderTitle = QCoreApplication::translate("Jorvane", "Recent Searches");
    auto [start, end] = TagOrder::folderSection(lists, folderTitle);
    if (start < 0) {
        Defaults &standard = Defaults::standard();
        // The folder was made once and the user has deleted it since.
        if (standard.boolForKey(settingsKeyName(SettingsKey::RecentSearches)))
            return std::nullopt;
        standard.setBool(settingsKeyName(SettingsKey::RecentSearches), true);
        lists.append(List::folder(folderTitle));
        // The folder is now the last entry, so its section is empty and starts behind it: appended
        // to 7 lists, it sits at 7 and start and end are 8.
        start = end = lists.size();
    }
    for (qsizetype i = end - 1; i >= start; --i) {
        if (lists.at(i).title == text) {
            m_searchedListIndex = int(i);
            return std::nullopt;
        }
    }
    // With a section from 4 to 9, entry 8 goes. The removal lies behind start, so the insert at 4
    // stays correct.
    if (end - start >= kMaxSavedSearches)
        lists.removeAt(end - 1);
    const List saved = textFilterList(text, baseList);
    lists.insert(start, saved);
    m_searchedListIndex = int(start);
    store.setListsArray(lists);
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync)) {
        store.saveLists();
        SyncWriterServices::shared().uploadLists();
    }
    store.postListsRefreshed();
    store.refreshData();
    return saved;
}

} // namespace jv
