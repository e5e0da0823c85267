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
    if (assign(m_currentView, view))
        emit currentViewChanged(view);
}

void ViewState::announceCurrentView(ViewKind view)
{
    setCurrentView(view);
    emit currentViewAnnounced(view);
    post(NotificationNames::CurrentViewChanged);
}

void ViewState::setCurrentList(const std::optional<List> &list)
{
    if (assign(m_currentList, list))
        emit currentListChanged();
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

void ViewState::setSelectedDate(const std::optional<QDateTime> &date)
{
    if (assign(m_selectedDate, date))
        emit selectedDateChanged();
}

void ViewState::setCurrentListItems(const QList<JVItem> &items)
{
    if (assign(m_currentListItems, items))
        emit currentListItemsChanged();
}

void ViewState::setCurrentListAllItems(const QList<JVItem> &items)
{
    if (assign(m_currentListAllItems, items))
        emit currentListAllItemsChanged();
}

void ViewState::setAvailable(bool available)
{
    if (assign(m_isAvailable, available))
        emit availableChanged(available);
}

void ViewState::setSearching(bool searching)
{
    if (assign(m_isSearching, searching))
        emit searchingChanged(searching);
}

void ViewState::setFocusRunning(bool running)
{
    if (assign(m_isFocusRunning, running))
        emit focusRunningChanged(running);
}

void ViewState::setWidgetStatusChanged(bool changed)
{
    if (assign(m_widgetStatusChanged, changed))
        emit widgetStatusChangedChanged(changed);
}

void ViewState::setBlockRefresh(bool block)
{
    if (assign(m_blockRefresh, block))
        emit blockRefreshChanged(block);
}

void ViewState::setManuallyChangingLayout(bool changing)
{
    if (assign(m_isManuallyChangingLayout, changing))
        emit manuallyChangingLayoutChanged(changing);
}

void ViewState::saveBoardTableOffsetY(const QString &listIdentifier,
                                      const QMap<QString, double> &offsets)
{
    const bool known = m_savedBoardTableOffsetY.contains(listIdentifier);
    QMap<QString, double> &saved = m_savedBoardTableOffsetY[listIdentifier];
    bool changed = !known;
    for (auto it = offsets.cbegin(); it != offsets.cend(); ++it) {
        const auto old = saved.constFind(it.key());
        if (old == saved.cend() || *old != it.value()) {
            saved.insert(it.key(), it.value());
            changed = true;
        }
    }
    if (changed)
        emit savedBoardTableOffsetYChanged();
}

void ViewState::clearSavedBoardTableOffsetY()
{
    if (m_savedBoardTableOffsetY.isEmpty())
        return;
    m_savedBoardTableOffsetY.clear();
    emit savedBoardTableOffsetYChanged();
}

void ViewState::setParentItemForDraggingSubtasks(const std::optional<JVItem> &item)
{
    if (assign(m_parentItemForDraggingSubtasks, item))
        emit parentItemForDraggingSubtasksChanged();
}

void ViewState::setFocusOn(FocusOnType pane)
{
    if (assign(m_focusOn, pane))
        emit focusOnChanged(pane);
}

} // namespace jv
