// SPDX-License-Identifier: GPL-3.0-or-later

// The setters of the view state: the one place that changes it, emits its signals and posts
// the notifications that announce it.

#include "itemstore/ViewState.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"

namespace jv {

namespace {

// Stores `value` in `field`; true when that changed it.
template<typename T>
bool assign(T &field, const T &value)
{
    const bool changed = !(field == value);
    // Taken even when equal: items compare equal without their tags and dates of change, which
    // the new value may have changed, and keeping the older of two equal arrays would hold both
    // (the caller keeps the new one).
    field = value;
    return changed;
}

void post(QLatin1StringView name)
{
    NotificationCenter::defaultCenter().post(QString(name));
}

} // namespace

ViewState::ViewState(QObject *parent)
    : QObject(parent)
{}

ViewState::~ViewState() = default;

void ViewState::setCurrentView(ViewKind view)
{
    assign(m_currentView, view);
}

void ViewState::announceCurrentView(ViewKind view)
{
    setCurrentView(view);
    emit currentViewAnnounced(view);
    post(NotificationNames::CurrentViewChanged);
}

void ViewState::setCurrentList(const std::optional<List> &list)
{
    assign(m_currentList, list);
}

void ViewState::showCurrentList(const std::optional<List> &list)
{
    setCurrentList(list);
    announceItemsRefresh();
}

void ViewState::announceItemsRefresh()
{
    emit itemsRefreshAnnounced();
    post(NotificationNames::RefreshItems);
}

ViewState::ListAndViewScope::ListAndViewScope(ViewState &state)
    : m_state(state)
{
    ++m_state.m_listAndViewScopes;
}

ViewState::ListAndViewScope::~ListAndViewScope()
{
    if (--m_state.m_listAndViewScopes == 0)
        emit m_state.listAndViewShown();
}

void ViewState::setCurrentSelectedItems(const QList<JVItem> &items)
{
    if (assign(m_currentSelectedItems, items))
        emit selectedItemsChanged();
    announceSelectedItems();
}

void ViewState::announceSelectedItems()
{
    emit selectedItemsAnnounced();
    post(NotificationNames::CurrentSelectedItemChanged);
}

void ViewState::requestItemsRefresh()
{
    emit itemsRefreshRequested();
}

void ViewState::setSelectedDate(const std::optional<QDateTime> &date)
{
    assign(m_selectedDate, date);
}

// The lists are taken as given, without comparing them first: no one is told of a change, and
// comparing two equal lists of 10,000 items field by field costs more than sharing the new one.
void ViewState::setCurrentListItems(const QList<JVItem> &items)
{
    m_currentListItems = items;
}

void ViewState::setCurrentListAllItems(const QList<JVItem> &items)
{
    m_currentListAllItems = items;
}

void ViewState::setAvailable(bool available)
{
    assign(m_isAvailable, available);
}

void ViewState::setSearching(bool searching)
{
    assign(m_isSearching, searching);
}

void ViewState::setFocusRunning(bool running)
{
    if (assign(m_isFocusRunning, running))
        emit focusRunningChanged(running);
}

void ViewState::setWidgetStatusChanged(bool changed)
{
    assign(m_widgetStatusChanged, changed);
}

void ViewState::setBlockRefresh(bool block)
{
    assign(m_blockRefresh, block);
}

void ViewState::setManuallyChangingLayout(bool changing)
{
    assign(m_isManuallyChangingLayout, changing);
}

void ViewState::saveBoardTableOffsetY(const QString &listIdentifier,
                                      const QMap<QString, double> &offsets)
{
    QMap<QString, double> &saved = m_savedBoardTableOffsetY[listIdentifier];
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it)
        saved.insert(it.key(), it.value());
}

void ViewState::clearSavedBoardTableOffsetY()
{
    m_savedBoardTableOffsetY.clear();
}

void ViewState::setParentItemForDraggingSubtasks(const std::optional<JVItem> &item)
{
    assign(m_parentItemForDraggingSubtasks, item);
}

void ViewState::setFocusOn(FocusOnType pane)
{
    assign(m_focusOn, pane);
}

} // namespace jv
