// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers of the list editor tests: a launched item store on a copy of tests/data/lists/vdir
// (Tuesday 10 March 2026, 09:00), the lists the store holds and what the shared suite stores.

#include "itemstore/ItemStoreTestSupport.h"

#include "model/ListDictionary.h"

#include <QDialog>

namespace jv::test {

class ListsSession
{
public:
    // `root` names the store's folder inside the fixture copy (empty: the copy itself).
    explicit ListsSession(const QString &fixture = QStringLiteral("lists/vdir"),
                          const QString &root = QString())
        : m_vdir(fixture)
        , m_session(root.isEmpty() ? m_vdir.root() : m_vdir.path(root),
                    localTime(2026, 3, 10, 9, 0), Wiring::All)
    {
        clearStoredSettings();
        JVUser::shared().registerDefaults();
        m_session.launch();
        m_session.refresh();
    }

    FixtureCopy &vdir() { return m_vdir; }
    StoreSession &session() { return m_session; }
    calstore::CalendarStore &store() { return *StoreBridge::shared().eventStore(); }

    // Runs queued main-thread work and the virtual performs due within `seconds`.
    void advance(double seconds = 1.0)
    {
        settle();
        m_session.advance(seconds);
        settle();
    }

private:
    ProcessStateGuard m_guard{Wiring::All};
    FixtureCopy m_vdir;
    StoreSession m_session;
};

inline std::optional<qsizetype> indexOfTitle(const QList<List> &lists, const QString &title)
{
    for (qsizetype i = 0; i < lists.size(); ++i) {
        if (lists.at(i).title == title)
            return i;
    }
    return std::nullopt;
}

// The lists as the shared suite holds them ("jvListsData").
inline QList<List> storedLists()
{
    return listFromDictionary(JVUser::shared().object(SettingsKey::jvListsData).toByteArray())
        .value_or(QList<List>());
}

inline QStringList sortedTitles(const QList<JVItem> &items)
{
    QStringList titles;
    for (const JVItem &item : items)
        titles.append(item.title);
    titles.sort();
    return titles;
}

// The window-modal sheet of the given kind that is open on `parent`, once it shows.
template<typename Sheet>
Sheet *openSheet(QWidget *parent)
{
    for (Sheet *sheet : parent->findChildren<Sheet *>()) {
        if (sheet->isVisible())
            return sheet;
    }
    return nullptr;
}

} // namespace jv::test
