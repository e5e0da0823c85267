// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the screens' own fixtures share: calendar objects written relative to today, so the
// screens look the same any day.

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QString>
#include <QTimer>

namespace jv::screens {

// A local time as an iCalendar UTC stamp.
inline QString icsStamp(const QDateTime &local)
{
    return local.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// FOLDER/NAME.ics holding one calendar object of `kind` (VTODO, VEVENT) with the UID
// `uidPrefix` + NAME and the content lines of `body` (one a line).
inline bool writeIcsObject(const QString &folder, const QString &uidPrefix, const QString &name,
                           const QString &kind, const QString &body)
{
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".ics"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QString text =
        QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//screens//EN\r\n"
                       "BEGIN:%1\r\nUID:%2%3\r\nDTSTAMP:20260101T000000Z\r\n"
                       "%4\r\nEND:%1\r\nEND:VCALENDAR\r\n")
            .arg(kind, uidPrefix, name,
                 QString(body).replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
    return file.write(text.toUtf8()) > 0;
}

// Refreshes the item store and waits (10 s at most) for the refresh cycle to end with the
// fixture's tasks published. The saved files are read in the background at start and may publish
// first, with nothing on a fresh fixture, and a cycle may still be running from an earlier
// screen: neither is what the screens wait for. The store does not watch the vdir here, so it is
// opened anew to read what an earlier screen's fixture added.
inline void fetch()
{
    JVDB &store = JVDB::shared();
    QEventLoop loop;
    // A cycle that was running when asked ends first; the one asked for starts after it.
    bool started = false;
    QObject::connect(&store, &JVDB::syncIndicatorChanged, &loop,
                     [&loop, &store, &started](bool running) {
                         started = started || running;
                         if (started && !running && !store.tasksArray().isEmpty())
                             loop.quit();
                     });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    store.resetEventStore();
    store.refreshData();
    loop.exec();
}

} // namespace jv::screens

namespace jv::screens {

// A whole view state as values, to set up a screen and to restore what it changed.
struct ViewStateValues
{
    jv::ViewKind currentView = jv::ViewKind::List;
    std::optional<QDateTime> selectedDate;
    QList<jv::JVItem> currentSelectedItems;
    std::optional<jv::List> currentList;
    QList<jv::JVItem> currentListItems;
    QList<jv::JVItem> currentListAllItems;
    bool isSearching = false;
    bool widgetStatusChanged = false;
    bool blockRefresh = false;
    bool isManuallyChangingLayout = false;
    std::optional<jv::JVItem> parentItemForDraggingSubtasks;
};

inline ViewStateValues snapshot(const jv::ViewState &state)
{
    return {state.currentView(),
            state.selectedDate(),
            state.currentSelectedItems(),
            state.currentList(),
            state.currentListItems(),
            state.currentListAllItems(),
            state.isSearching(),
            state.widgetStatusChanged(),
            state.blockRefresh(),
            state.isManuallyChangingLayout(),
            state.parentItemForDraggingSubtasks()};
}

// Puts a whole view state in place through the store's setters, as a screen set-up and its
// restoring afterwards need.
inline void applyViewState(jv::JVData &data, const ViewStateValues &state)
{
    jv::ViewState &view = data.viewState();
    view.setCurrentView(state.currentView);
    view.setSelectedDate(state.selectedDate);
    view.setCurrentList(state.currentList);
    view.setCurrentListItems(state.currentListItems);
    view.setCurrentListAllItems(state.currentListAllItems);
    view.setCurrentSelectedItems(state.currentSelectedItems);
    view.setSearching(state.isSearching);
    view.setWidgetStatusChanged(state.widgetStatusChanged);
    view.setBlockRefresh(state.blockRefresh);
    view.setManuallyChangingLayout(state.isManuallyChangingLayout);
    view.setParentItemForDraggingSubtasks(state.parentItemForDraggingSubtasks);
}

} // namespace jv::screens
