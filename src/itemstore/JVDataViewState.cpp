// SPDX-License-Identifier: GPL-3.0-or-later

// The setters of the view state: the one place that changes it, emits its signals and posts
// the notifications that announce it.

#include "itemstore/JVData.h"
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

void JVData::setCurrentView(ViewKind view)
{
    if (assign(m_view.currentView, view))
        emit currentViewChanged(view);
}

void JVData::announceCurrentView(ViewKind view)
{
    setCurrentView(view);
    post(NotificationNames::CurrentViewChanged);
}

void JVData::setCurrentList(const std::optional<List> &list)
{
    if (assign(m_view.currentList, list))
        emit currentListChanged();
}

void JVData::showCurrentList(const std::optional<List> &list)
{
    setCurrentList(list);
    post(NotificationNames::RefreshItems);
}

JVData::ListAndViewScope::ListAndViewScope(JVData &data)
    : m_data(data)
{
    ++m_data.m_listAndViewScopes;
}

JVData::ListAndViewScope::~ListAndViewScope()
{
    if (--m_data.m_listAndViewScopes == 0)
        emit m_data.listAndViewShown();
}

void JVData::setCurrentSelectedItems(const QList<JVItem> &items)
{
    if (assign(m_view.currentSelectedItems, items))
        emit selectedItemsChanged();
    post(NotificationNames::CurrentSelectedItemChanged);
}

void JVData::setSelectedDate(const std::optional<QDateTime> &date)
{
    if (assign(m_view.selectedDate, date))
        emit selectedDateChanged();
}

void JVData::setCurrentListItems(const QList<JVItem> &items)
{
    if (assign(m_view.currentListItems, items))
        emit currentListItemsChanged();
}

void JVData::setCurrentListAllItems(const QList<JVItem> &items)
{
    if (assign(m_view.currentListAllItems, items))
        emit currentListAllItemsChanged();
}

void JVData::setSearching(bool searching)
{
    if (assign(m_view.isSearching, searching))
        emit searchingChanged(searching);
}

void JVData::setFocusRunning(bool running)
{
    if (assign(m_view.isFocusRunning, running))
        emit focusRunningChanged(running);
}

void JVData::setWidgetStatusChanged(bool changed)
{
    if (assign(m_view.widgetStatusChanged, changed))
        emit widgetStatusChangedChanged(changed);
}

void JVData::setBlockRefresh(bool block)
{
    if (assign(m_view.blockRefresh, block))
        emit blockRefreshChanged(block);
}

void JVData::setManuallyChangingLayout(bool changing)
{
    if (assign(m_view.isManuallyChangingLayout, changing))
        emit manuallyChangingLayoutChanged(changing);
}

void JVData::saveBoardTableOffsetY(const QString &listIdentifier,
                                   const QMap<QString, double> &offsets)
{
    const bool known = m_view.savedBoardTableOffsetY.contains(listIdentifier);
    QMap<QString, double> &saved = m_view.savedBoardTableOffsetY[listIdentifier];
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

void JVData::clearSavedBoardTableOffsetY()
{
    if (m_view.savedBoardTableOffsetY.isEmpty())
        return;
    m_view.savedBoardTableOffsetY.clear();
    emit savedBoardTableOffsetYChanged();
}

void JVData::setParentItemForDraggingSubtasks(const std::optional<JVItem> &item)
{
    if (assign(m_view.parentItemForDraggingSubtasks, item))
        emit parentItemForDraggingSubtasksChanged();
}

} // namespace jv
