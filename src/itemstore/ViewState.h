// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"
#include "model/ViewKind.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <optional>

namespace jv {

// The pane that has the keyboard focus and is the target of the window's commands: the lists
// sidebar (left), the middle pane (mid) or the task detail (right); the view state holds it
// (`focusOn`).
enum class FocusOnType { notDetermined = 0, left = 1, mid = 2, right = 3 };

// What the windows show and how: the view, the list and its items, the selected date and
// items, and the flags the panes share while a search, a focus period, a layout change or a
// drag is under way. Used on the main thread. It changes only through its setters; those the
// panes follow emit their signal when the value differs from the one held. It is the one place
// that posts the notifications announcing it, which its announcing members do on every call,
// changed or not, since a post there also asks the panes to read the state again:
// - `setCurrentSelectedItems` and `announceSelectedItems` post
//   "CurrentSelectedItemChangedNotification" and emit `selectedItemsAnnounced`;
// - `announceCurrentView` posts "CurrentViewChangedNotification" and emits
//   `currentViewAnnounced` (the main window's own view switches use the silent
//   `setCurrentView`, being the one that observes it);
// - `showCurrentList` and `announceItemsRefresh` post "RefreshItemsNotification" and emit
//   `itemsRefreshAnnounced` (`setCurrentList` posts nothing).
// A change written to the store outside a fetch (an edit, a drop, a setting that changes what
// the lists hold) is shown by `requestItemsRefresh`: its `itemsRefreshRequested` and the item
// store's `JVDB::tasksPublished` are the one road by which the shown page, the Next page and
// the notices read the items again.
class ViewState : public QObject
{
    Q_OBJECT

public:
    explicit ViewState(QObject *parent = nullptr);
    ~ViewState() override;

    ViewKind currentView() const { return m_currentView; }
    const std::optional<QDateTime> &selectedDate() const { return m_selectedDate; }
    const QList<JVItem> &currentSelectedItems() const { return m_currentSelectedItems; }
    const std::optional<List> &currentList() const { return m_currentList; }
    const QList<JVItem> &currentListItems() const { return m_currentListItems; }
    const QList<JVItem> &currentListAllItems() const { return m_currentListAllItems; }
    // Set once the launch has set up the item store.
    bool isAvailable() const { return m_isAvailable; }
    bool isSearching() const { return m_isSearching; }
    bool isFocusRunning() const { return m_isFocusRunning; }
    bool widgetStatusChanged() const { return m_widgetStatusChanged; }
    bool blockRefresh() const { return m_blockRefresh; }
    bool isManuallyChangingLayout() const { return m_isManuallyChangingLayout; }
    // The board columns' scroll positions by column title, by list identifier.
    const QMap<QString, QMap<QString, double>> &savedBoardTableOffsetY() const
    {
        return m_savedBoardTableOffsetY;
    }
    const std::optional<JVItem> &parentItemForDraggingSubtasks() const
    {
        return m_parentItemForDraggingSubtasks;
    }
    FocusOnType focusOn() const { return m_focusOn; }

    void setCurrentView(ViewKind view);
    void announceCurrentView(ViewKind view);
    void setCurrentList(const std::optional<List> &list);
    void showCurrentList(const std::optional<List> &list);
    // Asks the panes to show the current list's items again, the list unchanged.
    void announceItemsRefresh();
    void setCurrentSelectedItems(const QList<JVItem> &items);
    // Asks the panes to show the selection again, the selection unchanged.
    void announceSelectedItems();
    // Asks whoever shows the items to read them again in place (the list, the view and the
    // selection unchanged), as after a publication of the item store.
    void requestItemsRefresh();
    void setSelectedDate(const std::optional<QDateTime> &date);
    void setCurrentListItems(const QList<JVItem> &items);
    void setCurrentListAllItems(const QList<JVItem> &items);
    void setAvailable(bool available);
    void setSearching(bool searching);
    void setFocusRunning(bool running);
    void setWidgetStatusChanged(bool changed);
    void setBlockRefresh(bool block);
    void setManuallyChangingLayout(bool changing);
    // Saves the board columns' scroll positions (by column title) of the list `listIdentifier`
    // over those saved before.
    void saveBoardTableOffsetY(const QString &listIdentifier, const QMap<QString, double> &offsets);
    void clearSavedBoardTableOffsetY();
    void setParentItemForDraggingSubtasks(const std::optional<JVItem> &item);
    void setFocusOn(FocusOnType pane);

    // Held while a new list is shown and its view announced right after: the window's shown
    // page is then rebuilt once, for the view, and not for the list first. A page whose
    // rebuild was left for the view's announcement and that no announcement rebuilt is
    // rebuilt when the last scope ends (`listAndViewShown`).
    class ListAndViewScope
    {
    public:
        explicit ListAndViewScope(ViewState &state);
        ~ListAndViewScope();
        ListAndViewScope(const ListAndViewScope &) = delete;
        ListAndViewScope &operator=(const ListAndViewScope &) = delete;

    private:
        ViewState &m_state;
    };
    bool showingListAndView() const { return m_listAndViewScopes > 0; }

signals:
    void currentViewAnnounced(jv::ViewKind view);
    void itemsRefreshAnnounced();
    void itemsRefreshRequested();
    void selectedItemsChanged();
    void selectedItemsAnnounced();
    void focusRunningChanged(bool running);
    // The last `ListAndViewScope` ended.
    void listAndViewShown();

private:
    ViewKind m_currentView = ViewKind::List;
    std::optional<QDateTime> m_selectedDate;
    QList<JVItem> m_currentSelectedItems;
    std::optional<List> m_currentList;
    QList<JVItem> m_currentListItems;
    QList<JVItem> m_currentListAllItems;
    bool m_isAvailable = false;
    bool m_isSearching = false;
    bool m_isFocusRunning = false;
    bool m_widgetStatusChanged = false;
    bool m_blockRefresh = false;
    bool m_isManuallyChangingLayout = false;
    QMap<QString, QMap<QString, double>> m_savedBoardTableOffsetY;
    std::optional<JVItem> m_parentItemForDraggingSubtasks;
    FocusOnType m_focusOn = FocusOnType::notDetermined;
    int m_listAndViewScopes = 0;
};

} // namespace jv
