// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskListPage.h"

#include "HiddenEventHiding.h"
#include "NewTaskContext.h"
#include "PaneState.h"
#include "PeriodStepping.h"
#include "SectionHeaderDelegate.h"
#include "TaskListDelegate.h"
#include "TaskListItems.h"
#include "TaskRowDelegate.h"
#include "TaskSimpleCellDelegate.h"
#include "TaskTemplateRunner.h"
#include "actions/TaskCheckAnimation.h"

#include "actions/TaskEdits.h"
#include "compute/ListFilter.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/TagOrder.h"
#include "model/DateTexts.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "model/SettingsLookups.h"
#include "platform/Clock.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace jv {

namespace {

// Runs the task list pane: it cuts the current list's tasks into sections, gives them to the model
// and restores scroll position and selection afterwards. refreshItems leaves new contents in
// m_pending, and applyPending moves them into the model during a reload. Selection flows both
// ways: a choice in the table is written to the view state, and the view state's selection is put
// back on the rows after a reload, with m_updatingSelection muting the table's signal meanwhile.
// Clicks, keys, drags and notifications come in through the connections made in the constructor.
void post(QLatin1StringView name)
{
    NotificationCenter::defaultCenter().post(QString(name));
}

} // namespace

TaskListPage::TaskListPage(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : QWidget(parent)
    , m_viewState(viewState)
    , m_edits(edits)
    , m_theme(TaskListTheme::fromPalette(palette(), font()))
    , m_model(new TaskListModel(viewState, this))
    , m_animation(new TaskCheckAnimation(this))
    , m_rowDelegate(new TaskRowDelegate(*m_model, m_theme, *m_animation, this))
    , m_headerDelegate(new SectionHeaderDelegate(*m_model, m_theme, this))
    , m_cellDelegate(new TaskSimpleCellDelegate(*m_model, m_theme, this))
    , m_delegate(
          new TaskListDelegate(*m_model, *m_rowDelegate, *m_headerDelegate, *m_cellDelegate, this))
    , m_table(new TaskDragTable(this))
    , m_bottomView(new QWidget(this))
    , m_bottomLabel(new QLabel(m_bottomView))
{
    setObjectName(QStringLiteral("taskList"));
    m_table->setObjectName(QStringLiteral("taskTable"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(m_delegate);
    m_table->setHeaderHidden(true);
    m_table->setRootIsDecorated(false);
    m_table->setItemsExpandable(false);
    // Memo, header and item rows come from different delegates with their own size hints, so one
    // height can't stand for all.
    m_table->setUniformRowHeights(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Per-item scrolling asks only the rows on screen for their heights: a list of 10,000
    // tasks is laid out without measuring every row.
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // No click or key opens an editor. The memo's editor is opened by applyPending instead, as a
    // persistent one.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows show no hover highlight; the selection is drawn by the row delegates.
    m_table->viewport()->setAttribute(Qt::WA_Hover, false);
    m_table->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_table->dragData = [this](const QList<int> &rows) { return dragData(rows); };
    // The returned action tells the two drops apart: with `on` set it is a link, otherwise a move.
    // A refused drop gives the ignore action.
    m_table->validateDrop = [this](const QMimeData &data, bool ours, int row, bool on) {
        if (!dropAllowed(data, ours, row, on))
            return Qt::IgnoreAction;
        return on ? Qt::LinkAction : Qt::MoveAction;
    };
    m_table->acceptDrop = [this](const QMimeData &data, bool ours, int row, bool on) {
        return acceptDrop(data, ours, row, on);
    };
    m_table->keyCommand = [this](int key, Qt::KeyboardModifiers modifiers) {
        return keyCommand(key, modifiers);
    };
    connect(m_table, &TaskDragTable::dragStarted, this,
            [] { PaneState::shared().setMoving(true); });
    // The end of a drag also clears the cancel flag, so that it does not carry over into the next
    // drag.
    connect(m_table, &TaskDragTable::dragEnded, this, [] {
        PaneState::shared().setMoving(false);
        PaneState::shared().setCancelLongPressMove(false);
    });
    connect(m_table, &TaskDragTable::contextMenuRequested, this,
            [this](int row, const QPoint &position) { openContextMenu(row, position, false); });

    auto *bottomLayout = new QHBoxLayout(m_bottomView);
    bottomLayout->setContentsMargins(12, 0, 12, 0);
    bottomLayout->addWidget(m_bottomLabel);
    m_bottomLabel->setObjectName(QStringLiteral("bottomViewLabel"));
    m_bottomView->setFixedHeight(20);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table);
    layout->addWidget(m_bottomView);

    // setModel above gave the table this selection model. Setting another model later would bring
    // a new one, and this connection would have to be made again.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TaskListPage::selectionChanged);
    connect(m_rowDelegate, &TaskRowDelegate::checkClicked, this,
            [this](int row) { checkButtonTapped(row); });
    connect(m_rowDelegate, &TaskRowDelegate::linkClicked, this, &TaskListPage::linkClicked);
    connect(m_headerDelegate, &SectionHeaderDelegate::addClicked, this,
            &TaskListPage::addButtonClicked);
    connect(m_cellDelegate, &TaskSimpleCellDelegate::linkActivated, this,
            [this](const QString &link) { emit openLinkRequested(itemLink(QUrl(link))); });
    // The animation names its task by identifier because a reload may renumber the rows while it
    // runs. A task that has left the list gives -1 and needs no repaint.
    connect(m_animation, &TaskCheckAnimation::changed, this, [this](const QString &identifier) {
        const int row = m_model->rowOfIdentifier(identifier);
        if (row >= 0)
            m_table->viewport()->update(m_table->visualRect(m_model->index(row)));
    });

    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_observers << center.addObserver(
        NotificationNames::RemindersSelected, this,
        [this](const Notification &n) { remindersSelectedFromSearch(n); });
    m_observers << center.addObserver(NotificationNames::DateSelected, this,
                                      [this](const Notification &n) { moveToDateSection(n); });
    connect(&JVDB::shared(), &JVDB::tasksPublished, this, &TaskListPage::refreshItems);
    connect(&viewData().viewState(), &ViewState::itemsRefreshRequested, this,
            &TaskListPage::refreshItems);
    setFollowsListChanges(true);
    // Comes last because it reloads the rows and so needs the table, model and delegates set up.
    // Nothing is pending yet, so the model stays unloaded until the first refresh.
    applyAppearance();
}

TaskListPage::~TaskListPage() = default;

void TaskListPage::setFollowsListChanges(bool follows)
{
    // Dropping the old connection first keeps a second call with true from refreshing the list
    // twice for one announcement.
    disconnect(m_listChanges);
    m_listChanges = {};
    if (follows)
        m_listChanges = connect(&viewData().viewState(), &ViewState::itemsRefreshAnnounced, this,
                                [this] { currentListChanged(); });
}

void TaskListPage::setTheme(const TaskListTheme &theme)
{
    m_theme = theme;
    applyAppearance();
}

void TaskListPage::applyAppearance()
{
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Base, m_theme.backgroundColor);
    palette.setColor(QPalette::Window, m_theme.backgroundColor);
    // The row delegates draw the selection in the colour of the item's list; the style's own
    // highlight stays out.
    palette.setColor(QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::HighlightedText, m_theme.labelColor);
    m_table->setPalette(palette);
    m_bottomView->setAutoFillBackground(true);
    m_bottomView->setPalette(palette);
    m_bottomLabel->setFont(m_theme.detailFont);
    // With no contents pending this only forgets the computed rows and their heights, which depend
    // on the theme's fonts. The rows keep their numbers, so the selection can be put back by row.
    reloadKeepingScroll(true);
    m_table->viewport()->update();
    const bool hidden =
        Defaults::standard().boolForKey(settingsKeyName(SettingsKey::hideListNameBottomBar));
    m_bottomView->setVisible(!hidden);
    m_bottomView->setFixedHeight(hidden ? 0 : 20);
}

void TaskListPage::refreshItems()
{
    JVData &data = viewData();
    const int view = viewCode(data.currentView());
    if (isBoardSideCode(view)) {
        // The board-side views do not use this pane's rows. The kept arrays are let go so that
        // they do not hold old store arrays in memory, and the model is left as it was.
        for (ShownItems &shown : m_shownItems)
            shown.forget();
        return;
    }
    const std::optional<List> list = data.currentList();
    if (list)
        m_hasListMemo = !list->memo.isEmpty();
    if (!list || !list->identifier)
        return;

    JVDB &store = JVDB::shared();
    // The store may have an array ready for this list; only when it has none are all tasks
    // filtered.
    const std::optional<QList<JVItem>> listed = store.tasksForListIdentifier(*list->identifier);
    const QList<JVItem> tasks =
        listed ? *listed : ListFilter::tasksForList(*list, store.tasksArray());
    m_showCompleted = Defaults::standard().boolForKey(settingsKeyName(SettingsKey::showCompleted));
    updateBottomViewLabel();
    // A drag under way goes on over the new rows: its drop takes the dragged tasks by their
    // identifiers and its place from the rows as they are then.

    TaskListModel::RowSettings settings;
    // An empty tag list on the list counts as none, and the general tag order is used.
    settings.tags = list->tags && !list->tags->isEmpty() ? *list->tags : TagOrder::sortedTags();
    settings.initialSort = SettingsLookups::primarySortKey(&*list);
    settings.isSingleList = list->type == ListType::Single;
    settings.appearance = SettingsLookups::taskDisplayOptions(*list, false);
    settings.showCompleted = m_showCompleted;
    settings.currentView = view;
    settings.compact = PaneState::shared().isCompact();

    // A month view is cut from the start of its month, a week view from the start of its week, and
    // the others from the current day. Without that date the rows shown stay as they are.
    const std::optional<QDateTime> date =
        isViewCode(view, ViewKind::Month)  ? data.startingDateMonthViewNextConsidered()
        : isViewCode(view, ViewKind::Week) ? data.startingDateWeekView()
                                           : data.currentDate();
    if (!date)
        return;

    // The list view and the date views each keep their last cut: a refresh or a switch back
    // that cuts the same items publishes the same arrays (the view state then compares them
    // at a glance). Only a cut from the tasks shown now is kept.
    const bool dateView = !isViewCode(view, ViewKind::List);
    ShownItems &shown = m_shownItems[dateView ? 1 : 0];
    m_shownItems[dateView ? 0 : 1].keepOnlyFor(tasks);
    ViewSections sections =
        JVDBCalculate::shared().sectionsForCurrentView(tasks, *list,
                                                       {.view = view,
                                                        .currentDate = data.currentDate(),
                                                        .date = *date,
                                                        .showCompleted = m_showCompleted,
                                                        .moreDays = 0,
                                                        .previous = shown.lastCut()});
    // Must follow the cut above: lastCut points at the kept cut, which this call replaces or
    // drops. It also needs `sections` whole, before it is moved into the contents.
    const QList<JVItem> allItems = shown.allItemsOf(sections, tasks);
    // Edits still on their way are laid over the shown items here, while allItems stays as cut.
    // The list's own items are then taken from the overlaid array.
    m_itemsArray = m_edits.itemsWithPendingEdits(allItems, *list);
    m_tasksCount = sections.tasksCount;
    m_completedCount = sections.completedCount;
    m_eventsCount = sections.eventsCount;
    m_bottomLabel->setToolTip(countText());

    data.viewState().setCurrentListItems(shown.listItemsOf(m_itemsArray));
    data.viewState().setCurrentListAllItems(allItems);

    TaskListModel::Contents contents;
    contents.loaded = true;
    contents.hasListMemo = m_hasListMemo;
    contents.memo = list->memo;
    contents.itemsEmpty = sections.itemsArray.isEmpty();
    // With nothing to show, one section without items is made up so that the model has a row. Its
    // itemsEmpty flag together with fewer than two sections makes that row the Empty kind, so the
    // title is not drawn as a header.
    if (sections.itemsArray.isEmpty() && sections.sortedSections.isEmpty()) {
        const QString empty = QStringLiteral("Empty");
        sections.sortedSections = {empty};
        sections.sections = {{empty, {}}};
    }
    contents.sections = std::move(sections);
    m_pending = Pending{std::move(contents), std::move(settings)};

    post(NotificationNames::RefreshTopView);
    reloadKeepingSelection(true);
}

void TaskListPage::refreshItemDelay()
{
    // The refresh comes first, so that those who hear the announcement find the selection already
    // matched to the new rows.
    refreshItems();
    viewData().viewState().announceSelectedItems();
}

void TaskListPage::currentListChanged()
{
    refreshItems();
    const JVData &data = viewData();
    const QList<JVItem> &selected = data.viewState().currentSelectedItems();
    // Only the first selected item decides: if the new list holds it, its row is centred,
    // otherwise the list starts from the top.
    if (selected.isEmpty() || !data.currentListItems().contains(selected.first())) {
        scrollToTop();
        return;
    }
    const QList<int> rows = selectedRows();
    if (!rows.isEmpty())
        centreRow(rows.first());
}

void TaskListPage::applyPending()
{
    // Without new contents the rows and their numbers stay, and only what they show is computed
    // again. After the move the optional still holds emptied values, so it has to be reset or the
    // next call would apply them.
    if (m_pending) {
        m_model->setContents(std::move(m_pending->contents), std::move(m_pending->settings),
                             Clock::currentDateTime());
        m_pending.reset();
    } else {
        m_model->invalidateRows();
    }
    // The states shown ahead of a completion and the measured heights belong to the rows before
    // the refill; from here the items themselves are shown again.
    m_animation->forgetShownStates();
    m_rowDelegate->forgetHeights();
    // The memo is row 0 when there is one. A model reset closes the view's editors, so the memo's
    // is opened again after each reload.
    if (m_model->contents().hasListMemo && m_model->rowCount() > 0)
        m_table->openPersistentEditor(m_model->index(0));
}

void TaskListPage::reloadKeepingSelection(bool keepScroll)
{
    // The selection is copied, and the selected rows are read, before the reset clears the table's
    // own selection.
    const QList<JVItem> selected = viewData().viewState().currentSelectedItems();
    const int scroll = m_table->verticalScrollBar()->value();
    const QList<int> before = selectedRows();
    // While this is set, changes to the table's selection are not written back to the view state;
    // otherwise a half-restored selection would replace the real one. Every way out of the
    // function has to clear it.
    m_updatingSelection = true;
    applyPending();
    if (selected.isEmpty()) {
        if (keepScroll) {
            m_table->verticalScrollBar()->setValue(scroll);
        }
        m_updatingSelection = false;
        return;
    }
    // Items are found again by identifier because the row numbers may have changed. Two selected
    // items with one identifier share a row, which is taken once.
    QList<int> rows;
    for (const JVItem &item : selected) {
        const int row = m_model->rowOfIdentifier(item.identifier);
        if (row >= 0 && !rows.contains(row))
            rows.append(row);
    }
    if (keepScroll)
        m_table->verticalScrollBar()->setValue(scroll);
    // Applies only when none of the selected items has a row any more and all of them were
    // completed by key. If a single one is still shown, the selection stays with what is left.
    if (rows.isEmpty() && !m_rowAfterCompleted.isEmpty() &&
        std::all_of(selected.cbegin(), selected.cend(), [this](const JVItem &item) {
            return m_completedByKey.contains(item.identifier);
        })) {
        // The tasks completed with Space left the list: the row that followed them is chosen,
        // so that the keys go on from there.
        const int next = m_model->rowOfIdentifier(m_rowAfterCompleted);
        m_completedByKey.clear();
        m_rowAfterCompleted.clear();
        if (next >= 0) {
            m_table->selectionModel()->select(m_model->index(next),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
            m_table->selectionModel()->setCurrentIndex(m_model->index(next),
                                                       QItemSelectionModel::NoUpdate);
            m_updatingSelection = false;
            writeSelection({next});
            return;
        }
    }
    // The selected items have no row. What follows decides between dropping them from the view
    // state and keeping them without a highlighted row.
    if (rows.isEmpty()) {
        m_table->selectionModel()->clearSelection();
        m_updatingSelection = false;
        const QString identifier = selected.first().identifier;
        bool stored = false;
        for (const JVItem &task : JVDB::shared().tasksArray()) {
            if (task.identifier == identifier) {
                stored = true;
                break;
            }
        }
        // A task gone from the store, or one the list no longer holds (moved to another
        // list, or another list is shown), is no longer selected: what the list does not
        // show is never the target of its commands (Delete) nor shown in the detail.
        if (!stored || !inCurrentList(identifier)) {
            viewData().viewState().setCurrentSelectedItems({});
            return;
        }
        // The task only left the shown period: the selection keeps it, as it is now.
        followPublishedItems(selected);
        return;
    }
    // The rows are gathered first and selected in one step, which also replaces whatever was
    // selected before.
    QItemSelection selection;
    for (const int row : std::as_const(rows))
        selection.select(m_model->index(row), m_model->index(row));
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    // Moves the keyboard position to the first row without touching the selection just made.
    m_table->selectionModel()->setCurrentIndex(m_model->index(rows.first()),
                                               QItemSelectionModel::NoUpdate);
    m_updatingSelection = false;
    // The rows were collected in the order of the selected items, while `before` is sorted.
    // Unsorted, {5, 2} would differ from {2, 5} and cause a needless write.
    std::sort(rows.begin(), rows.end());
    // The rows hold the items as published now; a selection that kept an older copy of one
    // (another program changed it) takes the new one, so the detail pane and every command
    // work on what is stored now.
    if (rows != before || itemsOfRows(rows) != selected)
        writeSelection(rows);
    if (!keepScroll)
        scrollSelectedRowToVisible();
}

void TaskListPage::reloadKeepingScroll(bool reselect)
{
    const int scroll = m_table->verticalScrollBar()->value();
    const QList<int> rows = selectedRows();
    m_updatingSelection = true;
    applyPending();
    // A scroll bar limits its value to its range, so the rows must be laid out before the old
    // position is set; otherwise it could be cut short.
    m_table->doItemsLayout();
    m_table->verticalScrollBar()->setValue(scroll);
    if (reselect) {
        for (const int row : rows)
            m_table->selectionModel()->select(m_model->index(row), QItemSelectionModel::Select |
                                                                       QItemSelectionModel::Rows);
    }
    m_updatingSelection = false;
}

QList<int> TaskListPage::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList indexes = m_table->selectionModel()->selectedRows();
    for (const QModelIndex &index : indexes)
        rows.append(index.row());
    // The selection model gives its rows in no fixed order. Callers take the first as the topmost
    // one and compare whole lists.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TaskListPage::selectionChanged()
{
    // Set while a reload restores the selection; those changes are not the user's.
    if (m_updatingSelection)
        return;
    // A selection of the user's own: no row takes it after a completion any more.
    m_completedByKey.clear();
    m_rowAfterCompleted.clear();
    writeSelection(selectedRows());
}

QList<JVItem> TaskListPage::itemsOfRows(const QList<int> &rows) const
{
    QList<JVItem> items;
    for (const int row : rows) {
        const JVItem *item = m_model->item(row);
        // Rows without an item and future occurrences are left out, so the result can be shorter
        // than `rows`, or empty.
        if (item && !item->isFutureRecurring)
            items.append(*item);
    }
    return items;
}

bool TaskListPage::inCurrentList(const QString &identifier) const
{
    const std::optional<List> &list = viewData().currentList();
    // When there is no list to test against, or the store has no array for it, the answer is true,
    // so that reloadKeepingSelection keeps the selection rather than clearing it on a guess.
    if (!list || !list->identifier)
        return true;
    const std::optional<QList<JVItem>> tasks =
        JVDB::shared().tasksForListIdentifier(*list->identifier);
    if (!tasks)
        return true;
    return std::any_of(tasks->cbegin(), tasks->cend(),
                       [&identifier](const JVItem &task) { return task.identifier == identifier; });
}

void TaskListPage::followPublishedItems(const QList<JVItem> &selected)
{
    QList<JVItem> published;
    for (const JVItem &item : selected) {
        const JVItem *found = nullptr;
        if (item.isTask) {
            for (const JVItem &task : JVDB::shared().tasksArray()) {
                if (task.identifier == item.identifier && !task.isFutureRecurring) {
                    found = &task;
                    break;
                }
            }
        }
        // Events, and tasks that were not found, stay as they were, so the selection keeps its
        // length and order.
        published.append(found ? *found : item);
    }
    // Edits still on their way are laid over the stored items before the comparison, so that a
    // selection already showing them isn't seen as changed.
    published = m_edits.overlayActionItems(published);
    if (published == selected)
        return;
    viewData().viewState().setCurrentSelectedItems(published);
}

void TaskListPage::writeSelection(const QList<int> &rows)
{
    const QList<JVItem> items = itemsOfRows(rows);
    viewData().viewState().setCurrentSelectedItems(items);
    // Selections of two or more items do not post this.
    if (items.size() <= 1)
        post(NotificationNames::RefreshUserActivity);
}

void TaskListPage::scrollToSelected()
{
    const QList<int> rows = selectedRows();
    if (!rows.isEmpty())
        centreRow(rows.first());
}

void TaskListPage::centreRow(int row)
{
    m_table->scrollTo(m_model->index(row), QAbstractItemView::PositionAtCenter);
}

void TaskListPage::scrollSelectedRowToVisible()
{
    const QList<int> rows = selectedRows();
    if (!rows.isEmpty())
        m_table->scrollTo(m_model->index(rows.first()), QAbstractItemView::EnsureVisible);
}

void TaskListPage::scrollToTop()
{
    // Put off to the next pass of the event loop, after the work under way has finished. The table
    // is the timer's context, so the call is dropped if the table is destroyed first.
    QTimer::singleShot(0, m_table, [table = m_table] { table->scrollToTop(); });
}

int TaskListPage::rowOfSectionTitle(const QString &title) const
{
    return m_model->rows().rowOfSectionTitle(title);
}

void TaskListPage::selectFirstRowIfNoneSelected()
{
    if (!selectedRows().isEmpty())
        return;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // The flags pass over the memo, headers and future occurrences. m_updatingSelection is not
        // set here, so the choice reaches the view state through selectionChanged like one made by
        // hand.
        if (m_model->flags(m_model->index(row)) & Qt::ItemIsSelectable) {
            m_table->selectionModel()->select(m_model->index(row),
                                              QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
            m_table->selectionModel()->setCurrentIndex(m_model->index(row),
                                                       QItemSelectionModel::NoUpdate);
            centreRow(row);
            return;
        }
    }
}

void TaskListPage::openPreviousDate()
{
    // A step that is not taken leaves the period alone, so there is nothing to refresh.
    if (!PeriodStepping::step(viewData(), -1))
        return;
    post(NotificationNames::RefreshTopView);
    refreshItems();
}

void TaskListPage::openNextDate()
{
    if (!PeriodStepping::step(viewData(), 1))
        return;
    post(NotificationNames::RefreshTopView);
    refreshItems();
}

// The one way in for all changes of completion by row. It returns false when nothing was started:
// the row has no task, its animation is still running, or the request does not fit the state
// shown.
bool TaskListPage::changeCompletion(int row, Request request)
{
    const JVItem *item = m_model->item(row);
    if (!item || !item->isTask || m_animation->isAnimating(item->identifier))
        return false;
    // Until the rows are filled again the row shows the state last asked for.
    const bool isOn = m_animation->shownCompleted(item->identifier)
                          .value_or(item->isCompleted || item->pendingComplete);
    // Complete and Uncomplete do nothing when the row already shows that state, so repeating them
    // is harmless; Tap and Toggle flip it. For a stored open task just shown as completed, isOn is
    // true: Complete returns false, while Toggle opens it again.
    switch (request) {
    case Request::Tap:
        if (item->isFutureRecurring)
            return false;
        break;
    case Request::Complete:
        if (isOn)
            return false;
        break;
    case Request::Uncomplete:
        if (!isOn)
            return false;
        break;
    case Request::Toggle:
        break;
    }
    post(NotificationNames::BeforeAction);
    const bool completed = !isOn;
    // The item pointer leads into arrays that a refill of the model replaces, so the steps below
    // use a copy.
    const JVItem task = *item;
    // Started before the edit, so the row already has its new state to show while the edit is
    // carried out.
    m_animation->start(task.identifier, completed);
    if (request == Request::Tap && completed && JVUser::shared().boolValue(SettingsKey::sound1))
        NotificationServices::shared().soundEffect(3);
    m_edits.checkTask(std::make_shared<JVItem>(task), completed);
    return true;
}

bool TaskListPage::checkButtonTapped(int row)
{
    return changeCompletion(row, Request::Tap);
}

bool TaskListPage::toggleCompleted(int row)
{
    return changeCompletion(row, Request::Toggle);
}

bool TaskListPage::completeTask(int row)
{
    return changeCompletion(row, Request::Complete);
}

bool TaskListPage::setCompleted(int row, int completed)
{
    return changeCompletion(row, completed != 0 ? Request::Complete : Request::Uncomplete);
}

void TaskListPage::toggleCompletionOfSelectedRows(bool completeOnly)
{
    const QRect visible = m_table->viewport()->rect();
    for (const int row : selectedRows()) {
        // Selected rows scrolled wholly out of view are passed over, so only tasks with some part
        // on screen change.
        if (!visible.intersects(m_table->visualRect(m_model->index(row))))
            continue;
        if (completeOnly)
            completeTask(row);
        else
            toggleCompleted(row);
    }
}

void TaskListPage::hideCalendarEvent(const JVItem &event)
{
    // The hiding comes before the refresh, which is what brings the change to the lists.
    HiddenEventHiding::hideCalendarEvent(event);
    JVDB::shared().refreshData();
}

void TaskListPage::addButtonClicked(int section, bool rightClick, const QPoint &globalPosition)
{
    // The model stored this value under the section's index: a date for a dated section, the title
    // for others. A section without one has nothing to add to.
    const QVariant value = PaneState::shared().addHelperDict().value(section);
    if (!value.isValid())
        return;
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime day = value.toDateTime();
        if (rightClick)
            openAddMenu(day, globalPosition);
        else
            emit openNewTaskWindowWithDateRequested(day);
        return;
    }
    const std::optional<List> &list = viewData().currentList();
    const QString key = SettingsLookups::primarySortKey(list ? &*list : nullptr);
    // A title can only fill in a new task under these three sort keys. Under any other key nothing
    // opens.
    int view = 0;
    if (key == QLatin1String("priority"))
        view = 11;
    else if (key == QLatin1String("listOrder"))
        view = 12;
    else if (key == QLatin1String("tag"))
        view = 13;
    else
        return;
    NewTaskContext::setNewTaskContextForSection(view, value.toString(), viewData().today());
    NewTaskContext::addDefaultDueDateToNewTaskContext(viewData().today());
    emit openNewTaskWindowRequested();
}

void TaskListPage::openAddMenu(const QDateTime &day, const QPoint &globalPosition)
{
    // A menu still open from an earlier click is closed first, so that at most one is shown.
    if (m_addMenu)
        m_addMenu->close();
    auto *menu = new QMenu(tr("Add"), this);
    menu->setObjectName(QStringLiteral("addMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString dayText = JVFormatter::shared().dateOnlyFormatter().string(day);
    QAction *task = menu->addAction(tr("Add New Task") + QStringLiteral(": ") + dayText);
    connect(task, &QAction::triggered, this,
            [this, day] { emit openNewTaskWindowWithDateRequested(day); });
    QAction *event = menu->addAction(tr("Add New Event") + QStringLiteral(": ") + dayText);
    connect(event, &QAction::triggered, this,
            [this, day] { emit openNewEventSheetRequested(day); });
    QMenu *templates = menu->addMenu(tr("Templates") + QStringLiteral(": ") + dayText);
    const QVariant stored = JVUser::shared().object(SettingsKey::templates);
    if (stored.typeId() == QMetaType::QVariantList) {
        const QVariantList list = stored.toList();
        for (int index = 0; index < list.size(); ++index) {
            // Entries that are not maps get no action, but the index still counts them, because
            // the runner is given the position in the stored list: with entry 1 skipped, the next
            // action carries 2. A title that is not text leaves the action blank.
            if (list.at(index).typeId() != QMetaType::QVariantMap)
                continue;
            const QVariant title = list.at(index).toMap().value(QStringLiteral("title"));
            QAction *action = templates->addAction(
                title.typeId() == QMetaType::QString ? title.toString() : QString());
            action->setData(index);
            connect(action, &QAction::triggered, this, [this, index, day] {
                TaskTemplateRunner::start(index, day, viewData().currentList());
            });
        }
    }
    m_addMenu = menu;
    menu->popup(globalPosition);
}

void TaskListPage::linkClicked(int row)
{
    const TaskRowContent &content = m_model->content(row);
    // A negative value means that the row shows no link.
    if (content.shownLink < 0)
        return;
    // A menu is only worth showing for several links and over a visible table; otherwise the link
    // shown in the row opens at once.
    if (content.links.size() == 1 || !m_table->isVisible()) {
        emit openLinkRequested(content.links.at(content.shownLink));
        return;
    }
    auto *menu = new QMenu(tr("More"), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const ItemLink &link : content.links) {
        const QString s = link.url.toString(QUrl::FullyEncoded);
        QString title = s;
        if (s.startsWith(QLatin1String("message:")))
            title = tr("Mail Link");
        else if (s.startsWith(QLatin1String("mailto:")))
            title = s.mid(7);
        else if (s.startsWith(QLatin1String("tel://")))
            title =
                tr("Call") + QStringLiteral(": ") + QUrl::fromPercentEncoding(s.mid(6).toUtf8());
        else if (s.startsWith(QLatin1String("sms://")))
            title = QStringLiteral("SMS: ") + QUrl::fromPercentEncoding(s.mid(6).toUtf8());
        QAction *action = menu->addAction(title);
        // The link is copied into the handler, since the row's content may be gone by the time an
        // entry is chosen.
        connect(action, &QAction::triggered, this, [this, link] { emit openLinkRequested(link); });
    }
    menu->popup(QCursor::pos());
}

void TaskListPage::moveToDateSection(const Notification &notification)
{
    if (isBoardSideCode(viewCode(viewData().currentView())))
        return;
    const QVariant date = notification.userInfo.value(QStringLiteral("date"));
    if (date.typeId() != QMetaType::QDateTime)
        return;
    // Sections are found by title text, so the date has to be written in the same form as the
    // titles of dated sections. A day without a section gives a negative row and the list does not
    // move.
    const int row = rowOfSectionTitle(oneLineDateString(date.toDateTime()));
    if (row < 0)
        return;
    m_table->scrollTo(m_model->index(row), QAbstractItemView::PositionAtTop);
}

void TaskListPage::remindersSelectedFromSearch(const Notification &notification)
{
    const QVariant value = notification.userInfo.value(QStringLiteral("item"));
    if (value.metaType() != QMetaType::fromType<JVItem>())
        return;
    const JVItem item = value.value<JVItem>();
    JVData &data = viewData();
    if (isBoardSideCode(viewCode(data.currentView()))) {
        // The flag is up only while the selection is written, so that those who react to the write
        // can tell it from a choice on the board.
        PaneState::shared().setIgnoreOnBoard(true);
        data.viewState().setCurrentSelectedItems({item});
        PaneState::shared().setIgnoreOnBoard(false);
        return;
    }
    // An item the list does not show now is ignored, and the selection stays as it is.
    if (!m_itemsArray.contains(item))
        return;
    data.viewState().setCurrentSelectedItems({item});
    // The view state already holds the new selection, so the reload finds its row, and false lets
    // it scroll there instead of keeping the old position.
    reloadKeepingSelection(false);
}

void TaskListPage::updateBottomViewLabel()
{
    const std::optional<List> &list = viewData().currentList();
    QString title = list && list->title ? *list->title : QString();
    // The list as the store has it now: a list renamed since it was chosen shows its new name.
    if (list && list->identifier) {
        for (const List &stored : JVDB::shared().listsArray()) {
            if (stored.identifier == list->identifier) {
                title = stored.title.value_or(QString());
                break;
            }
        }
    }
    // The text is set only when it differs, which spares the label a needless update; the counts
    // in the tooltip may change without it.
    if (title != m_bottomLabel->text())
        m_bottomLabel->setText(title);
    m_bottomLabel->setToolTip(countText());
}

QRect TaskListPage::checkCircleRect(const QModelIndex &index) const
{
    // Memo, header and empty rows have no check circle and give an empty rectangle.
    if (!index.isValid() || !m_model->item(index.row()))
        return {};
    return m_rowDelegate->checkRect(m_table->visualRect(index), index.row());
}

QString TaskListPage::countText() const
{
    QStringList lines;
    // Counts of zero get no line: 3 tasks, 0 completed and 2 events give two lines, and no counts
    // at all give an empty text.
    if (m_tasksCount >= 1)
        lines << tr("Tasks") + QStringLiteral(": ") + QString::number(m_tasksCount);
    if (m_completedCount >= 1)
        lines << tr("Completed") + QStringLiteral(": ") + QString::number(m_completedCount);
    if (m_eventsCount >= 1)
        lines << tr("Calendar Events") + QStringLiteral(": ") + QString::number(m_eventsCount);
    return lines.join(QLatin1Char('\n'));
}

} // namespace jv
