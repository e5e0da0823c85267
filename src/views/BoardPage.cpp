// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardPage.h"

#include "BoardColumnHeader.h"
#include "BoardColumnTable.h"
#include "BoardColumnValue.h"
#include "BoardColumnView.h"
#include "BoardKeyNavigation.h"

#include "actions/LatestTask.h"
#include "compute/BoardColumns.h"
#include "compute/ListFilter.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/TagOrder.h"
#include "model/ItemTags.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "model/SettingsLookups.h"
#include "model/ViewKind.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "window/PaneOperations.h"
#include "window/PaneState.h"
#include "window/PrintOptionsSheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace jv {

namespace {} // namespace

// Lays the current list's items out as a scrolling row of column widgets and routes keys,
// selection, moves and printing between them and the view state. A refresh groups the items into
// boards, hands the item lists to the view state and refills the columns; afterwards `m_columns`
// and `m_boards` have the same length and order, so one index serves both. Keys arrive from the
// columns' tables through keyDown(). A move to a neighbouring column shifts no widget: it applies
// that column's value to the selected tasks through the edits and asks for a refresh.
JVData &BoardPage::viewData() const
{
    return m_viewState;
}

// The initialisers run in the header's declaration order, which matters here: `m_stripLayout` is
// built on `m_strip` and `m_bottomLabel` on `m_bottomView`. The strip starts without a parent
// because the scroll area takes ownership of it in setWidget(). No column exists until the first
// refreshItems().
BoardPage::BoardPage(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : QWidget(parent)
    , m_viewState(viewState)
    , m_edits(edits)
    , m_theme(TaskListTheme::fromPalette(palette(), font()))
    , m_scrollArea(new QScrollArea(this))
    , m_strip(new QWidget)
    , m_stripLayout(new QHBoxLayout(m_strip))
    , m_bottomView(new QWidget(this))
    , m_bottomLabel(new QLabel(m_bottomView))
{
    setObjectName(QStringLiteral("board"));
    m_showCompleted = Defaults::standard().boolForKey(settingsKeyName(SettingsKey::showCompleted));
    const QVariantMap appearance = JVUser::shared().dictionary(SettingsKey::v3Appearance);
    // The settings dictionary holds variants while the rows take integers; a value that cannot be
    // converted becomes 0.
    for (auto it = appearance.cbegin(); it != appearance.cend(); ++it)
        m_defaultAppearance.insert(it.key(), it.value().toLongLong());
    m_stripLayout->setContentsMargins(BoardKeyNavigation::kMargin, 10, BoardKeyNavigation::kMargin,
                                      10);
    // The gap is what remains of the pitch beside a column: 370 - 350 = 20.
    m_stripLayout->setSpacing(BoardKeyNavigation::kPitch - BoardKeyNavigation::kColumnWidth);
    // The stretch stays the last layout entry and takes the spare width, so a few columns sit at
    // the left instead of spreading out. rebuildColumns() inserts in front of it.
    m_stripLayout->addStretch(1);
    m_strip->setObjectName(QStringLiteral("boardStrip"));
    m_scrollArea->setObjectName(QStringLiteral("boardScrollArea"));
    m_scrollArea->setWidget(m_strip);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // One step of the scroll bar moves the strip by exactly one column and its gap.
    m_scrollArea->horizontalScrollBar()->setSingleStep(BoardKeyNavigation::kPitch);

    m_bottomLabel->setObjectName(QStringLiteral("boardBottomLabel"));
    m_bottomLabel->setAlignment(Qt::AlignCenter);
    // The label has no hover signals of its own; its Enter and Leave events reach eventFilter(),
    // which shows and hides the counts.
    m_bottomLabel->installEventFilter(this);
    auto *bottomLayout = new QHBoxLayout(m_bottomView);
    bottomLayout->setContentsMargins(12, 0, 12, 0);
    bottomLayout->addWidget(m_bottomLabel);
    m_bottomView->setFixedHeight(20);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scrollArea, 1);
    layout->addWidget(m_bottomView);

    m_selectionAnnounced = connect(&m_viewState.viewState(), &ViewState::selectedItemsAnnounced,
                                   this, &BoardPage::selectedItemChanged);
    applyAppearance();
}

BoardPage::~BoardPage()
{
    // Ended here rather than by QObject: the columns are destroyed after this body, and an
    // announcement meanwhile must not reach a board half torn down.
    disconnect(m_selectionAnnounced);
}

void BoardPage::setTheme(const TaskListTheme &theme)
{
    m_theme = theme;
    applyAppearance();
}

// Runs from the constructor, from setTheme() and whenever the middle pane asks, so it must work
// with no columns yet and may be repeated. It also rereads the bottom bar setting, which therefore
// takes effect only when this is called.
void BoardPage::applyAppearance()
{
    m_bottomLabel->setFont(m_theme.detailFont);
    // The board lies on the window's colour; in the dark theme on a shade of the rows' one.
    QPalette board = QWidget::palette();
    if (m_theme.currentTheme == 1) {
        board.setColor(QPalette::Window, m_theme.backgroundColor.darker(140));
        board.setColor(QPalette::WindowText, m_theme.labelColor);
    }
    for (QWidget *widget :
         {static_cast<QWidget *>(m_scrollArea->viewport()), m_strip, m_bottomView}) {
        // A plain child widget does not paint its palette's window colour unless it fills its own
        // background, so the palette alone would leave the board's colour unseen.
        widget->setAutoFillBackground(true);
        widget->setPalette(board);
    }
    for (BoardColumnView *column : std::as_const(m_columns))
        column->applyTheme();
    const bool hidden =
        Defaults::standard().boolForKey(settingsKeyName(SettingsKey::hideListNameBottomBar));
    m_bottomView->setVisible(!hidden);
    m_bottomView->setFixedHeight(hidden ? 0 : 20);
}

QScrollBar *BoardPage::columnScrollBar() const
{
    return m_scrollArea->horizontalScrollBar();
}

void BoardPage::refreshItems()
{
    JVData &data = viewData();
    const std::optional<List> list = data.currentList();
    // Without a list, or with one that has no identifier, everything shown so far stays as it is;
    // the columns are not emptied.
    if (!list || !list->identifier)
        return;
    JVDB &store = JVDB::shared();
    const std::optional<QList<JVItem>> listed = store.tasksForListIdentifier(*list->identifier);
    // The store's own answer for the list is preferred. Only when it has none, which differs from
    // an empty answer, are all tasks filtered here.
    const QList<JVItem> items =
        listed ? *listed : ListFilter::tasksForList(*list, store.tasksArray());
    m_showCompleted = Defaults::standard().boolForKey(settingsKeyName(SettingsKey::showCompleted));
    const bool hideMemo = JVUser::shared().boolValue(SettingsKey::boardHideListMemo);
    const int view = viewCode(viewData().currentView());
    // Must come before the columns are refilled: it reads the titles and offsets they still show,
    // and rebuildColumns() reads the saved offsets back by title.
    saveScrollOffsets();
    m_boards = BoardContents::boards(
        BoardColumns::boardColumns(items, *list, view, m_showCompleted), list, hideMemo);
    // Uses the same `hideMemo` as the boards above, so hasMemoColumn() agrees with whether column
    // 0 is the memo. The move and scroll methods rely on that to skip it.
    m_memoString =
        BoardContents::hasMemoColumn(list, hideMemo) ? std::optional(list->memo) : std::nullopt;
    m_itemsArray = BoardContents::allItems(m_boards);

    // The view state keeps the board's items as a list of its own, in the board's order: the
    // one copy of them the board makes, and only when they changed since it was made. The
    // list's own tasks are those less its events and future occurrences; most boards show
    // nothing else, and then they share that list.
    if (!m_viewLists || !m_viewLists->from.sameItemsAs(m_itemsArray)) {
        ViewLists lists{m_itemsArray, m_itemsArray.toList(), {}};
        const auto isListItem = [](const JVItem &item) {
            return item.isTask && !item.isFutureRecurring;
        };
        // Counting first tells whether the full list can be shared and otherwise gives the exact
        // size to reserve. Of 10 items with 2 events and 1 future occurrence, 7 are counted, so a
        // separate list of 7 is built; with 10 counted nothing is copied.
        const qsizetype listCount = std::count_if(lists.all.cbegin(), lists.all.cend(), isListItem);
        if (listCount == lists.all.size()) {
            lists.listed = lists.all;
        } else {
            lists.listed.reserve(listCount);
            for (const JVItem &item : std::as_const(lists.all)) {
                if (isListItem(item))
                    lists.listed.append(item);
            }
        }
        m_viewLists = std::move(lists);
    }
    data.viewState().setCurrentListItems(m_viewLists->listed);
    data.viewState().setCurrentListAllItems(m_viewLists->all);

    updateBottomLabel();
    rebuildColumns();

    const QList<JVItem> &selected = data.viewState().currentSelectedItems();
    if (!selected.isEmpty()) {
        // Only the first selected item is looked up; if it fails either test below, the whole
        // selection is cleared.
        const QString first = selected.first().identifier;
        const bool stored =
            std::any_of(store.tasksArray().cbegin(), store.tasksArray().cend(),
                        [&first](const JVItem &task) { return task.identifier == first; });
        // A task the board's list no longer holds (moved to another list, or another list
        // is shown) is no longer selected, so no command of the board acts on it unseen.
        const bool onBoard =
            std::any_of(m_itemsArray.cbegin(), m_itemsArray.cend(),
                        [&first](const JVItem &item) { return item.identifier == first; });
        if (!stored || !onBoard)
            data.viewState().setCurrentSelectedItems({});
    }
}

// Returns an empty column that the strip owns; rebuildColumns() places it in the layout and fills
// it. The table's keys go to keyDown(), whose result tells the table whether the board took the
// key, and the column's requests are passed on as the board's own signals.
BoardColumnView *BoardPage::makeColumn()
{
    auto *column = new BoardColumnView(m_viewState, m_edits, m_theme, m_strip);
    column->setFixedWidth(BoardKeyNavigation::kColumnWidth);
    column->tableView()->boardKey = [this](QKeyEvent *event) { return keyDown(event); };
    connect(column, &BoardColumnView::openNewTaskWindowRequested, this,
            &BoardPage::openNewTaskWindowRequested);
    connect(column, &BoardColumnView::openNewTaskWindowWithDateRequested, this,
            &BoardPage::openNewTaskWindowWithDateRequested);
    connect(column, &BoardColumnView::openNewEventSheetRequested, this,
            &BoardPage::openNewEventSheetRequested);
    connect(column, &BoardColumnView::focusDetailPaneRequested, this,
            &BoardPage::focusDetailPaneRequested);
    connect(column, &BoardColumnView::openLinkRequested, this, &BoardPage::openLinkRequested);
    connect(column, &BoardColumnView::openListRequested, this, &BoardPage::openListRequested);
    return column;
}

// Keeps existing column widgets and adds or drops them only at the right end, then refills each
// one. A widget is thus tied to a position, not to a title, and may show a different board after
// any refresh.
void BoardPage::rebuildColumns()
{
    while (m_columns.size() > m_boards.size()) {
        // Later: a drag out of this column may still be running.
        BoardColumnView *gone = m_columns.takeLast();
        // deleteLater() frees the widget only once the event loop runs again, so it is hidden and
        // taken out of the layout now; otherwise it would still be drawn and take up space until
        // then.
        gone->hide();
        m_stripLayout->removeWidget(gone);
        gone->deleteLater();
    }
    while (m_columns.size() < m_boards.size()) {
        BoardColumnView *column = makeColumn();
        // The index equals the number of columns present, which is the stretch's position. With
        // three columns at 0 to 2 and the stretch at 3, the new one goes in at 3 and pushes the
        // stretch to 4.
        m_stripLayout->insertWidget(int(m_columns.size()), column);
        m_columns << column;
    }
    const JVData &data = viewData();
    const std::optional<List> &list = data.currentList();
    TaskListModel::RowSettings settings;
    settings.appearance = m_defaultAppearance;
    settings.tags = TagOrder::tagsForList(list ? &*list : nullptr);
    settings.initialSort = SettingsLookups::primarySortKey(list ? &*list : nullptr);
    settings.isSingleList = list && list->type == ListType::Single;
    settings.showCompleted = m_showCompleted;
    settings.currentView = viewCode(viewData().currentView());
    settings.compact = PaneState::shared().isCompact();
    const QMap<QString, double> offsets =
        list && list->identifier
            ? data.viewState().savedBoardTableOffsetY().value(*list->identifier)
            : QMap<QString, double>();
    for (int i = 0; i < m_boards.size(); ++i) {
        BoardColumnView *column = m_columns.at(i);
        column->setUpColumn(m_boards.at(i), settings);
        // Offsets are looked up by title rather than position, so a board keeps its place when
        // another column appears before it. The column has to be filled first, since an offset
        // only has meaning for its new rows.
        const auto offset = offsets.constFind(m_boards.at(i).title);
        if (offset != offsets.cend())
            column->restoreScrollOffset(*offset);
        column->selectRowsOfCurrentSelection();
    }
    // The scroll area resizes the strip to its viewport but not below this minimum, which is what
    // makes a wide board scroll. With columns present one margin is taken off again: three need 3
    // * 370 = 1110 plus one margin, while an empty board needs two margins.
    m_strip->setMinimumWidth(2 * BoardKeyNavigation::kMargin +
                             BoardKeyNavigation::kPitch * int(m_columns.size()) -
                             (m_columns.isEmpty() ? 0 : BoardKeyNavigation::kMargin));
}

// Replaces the offsets saved for the current list. With no columns it returns early, so an empty
// map does not overwrite what was saved. Should two columns share a title, the one further right
// wins, as insert() replaces the earlier entry.
void BoardPage::saveScrollOffsets()
{
    JVData &data = viewData();
    const std::optional<List> &list = data.currentList();
    if (!list || !list->identifier || m_columns.isEmpty())
        return;
    QMap<QString, double> offsets;
    for (BoardColumnView *column : std::as_const(m_columns))
        offsets.insert(column->titleString(), column->scrollOffset());
    data.viewState().saveBoardTableOffsetY(*list->identifier, offsets);
}

void BoardPage::currentListChanged()
{
    viewData().viewState().clearSavedBoardTableOffsetY();
    // The old list's offsets must not be saved under the new list by the refresh.
    for (BoardColumnView *column : std::as_const(m_columns))
        column->scrollToTop();
    refreshItems();
    scrollColumnsToTop();
}

void BoardPage::scrollColumnsToTop()
{
    for (BoardColumnView *column : std::as_const(m_columns))
        column->scrollToTop();
}

void BoardPage::updateBottomLabel()
{
    const std::optional<List> &list = viewData().currentList();
    if (list && list->title && m_bottomLabel->text() != *list->title)
        m_bottomLabel->setText(*list->title);
}

// The event is only observed, never consumed: it goes on to the base class, so the label still
// handles it.
bool BoardPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bottomLabel) {
        if (event->type() == QEvent::Enter)
            showCountsPopover();
        else if (event->type() == QEvent::Leave)
            hideCountsPopover();
    }
    return QWidget::eventFilter(watched, event);
}

// The counts are worked out at each hover, so they match the last refresh. While the popover is
// visible a further call returns early and leaves its text alone.
void BoardPage::showCountsPopover()
{
    const QString text = BoardContents::countsText(counts());
    if (text.isEmpty() || (m_popover && m_popover->isVisible()))
        return;
    if (!m_popover) {
        // The tool tip flag makes the label a window of its own although the board is its parent.
        // The parent still deletes it, but its position is in global coordinates, hence
        // mapToGlobal() below.
        m_popover = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
        m_popover->setObjectName(QStringLiteral("boardCountsPopover"));
        m_popover->setMargin(8);
    }
    m_popover->setText(text);
    m_popover->adjustSize();
    // Above the label, kept on its screen.
    const QPoint anchor = m_bottomLabel->mapToGlobal(QPoint(m_bottomLabel->width() / 2, 0));
    // Centred over the label with a gap of 4 above it. A label 200 wide whose left edge is at 100
    // has its anchor at 200; a popover 120 wide then starts at 140.
    QPoint at(anchor.x() - m_popover->width() / 2, anchor.y() - m_popover->height() - 4);
    if (const QScreen *screen = m_bottomLabel->screen()) {
        const QRect area = screen->availableGeometry();
        // std::clamp needs an upper bound no lower than the lower one, which the inner max
        // guarantees for a popover wider than the screen. With an area from 0 to 799 and a width
        // of 900, the bound would be -101; max makes it 0 and the popover starts at the left edge.
        at.setX(std::clamp(at.x(), area.left(),
                           std::max(area.left(), area.right() - m_popover->width())));
        at.setY(std::clamp(at.y(), area.top(),
                           std::max(area.top(), area.bottom() - m_popover->height())));
    }
    m_popover->move(at);
    m_popover->show();
}

void BoardPage::hideCountsPopover()
{
    if (m_popover && m_popover->isVisible())
        m_popover->hide();
}

// --- keys and focus

int BoardPage::selectedColumn() const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i)->hasSelectedRow())
            return i;
    }
    return -1;
}

QList<JVItem> BoardPage::firstColumnSelection() const
{
    const int index = selectedColumn();
    return index >= 0 ? m_columns.at(index)->selectedItems() : QList<JVItem>();
}

QList<JVItem> BoardPage::shownSelection() const
{
    // A task that left the board is not what a key on the board acts on: neither one whose
    // card the store's publication took off (it may still be selected), nor one moved to
    // another list a moment ago whose card is still drawn until that publication comes. The
    // card's copy is the one taken when the board was filled: the list a task is in now is the
    // store's, published with the queued edits laid over.
    QSet<QString> shown;
    for (const BoardColumnView *column : m_columns) {
        for (const JVItem &item : column->itemsArray())
            shown.insert(item.identifier);
    }
    QList<JVItem> selected;
    for (const JVItem &item : viewData().viewState().currentSelectedItems()) {
        if (shown.contains(item.identifier))
            selected.append(item);
    }
    return LatestTask::stillInList(selected, viewData().currentList());
}

// One entry per column, the memo column included, so an index that BoardKeyNavigation picks from
// these counts can be used directly on `m_columns`.
QList<int> BoardPage::itemCounts() const
{
    QList<int> counts;
    for (const BoardColumnView *column : m_columns)
        counts << int(column->itemsArray().size());
    return counts;
}

bool BoardPage::pasteIntoColumn()
{
    const int selected = selectedColumn();
    BoardColumnView *target = selected >= 0 ? m_columns.at(selected) : nullptr;
    for (BoardColumnView *column : std::as_const(m_columns)) {
        if (column->tableView()->hasFocus())
            target = column;
    }
    // The column with the keyboard has already replaced the selected one here, and there is no
    // falling back: with the keyboard in the memo column nothing is pasted, even if a card is
    // selected elsewhere.
    if (!target || target->isMemo())
        return false;
    target->paste();
    return true;
}

// True means the key is used up, false leaves it to the caller. Copy and paste are tested first,
// then the Alt moves, then the plain keys, so an earlier group wins when a key would fit two.
bool BoardPage::keyDown(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const bool control = modifiers & Qt::ControlModifier;
    const int key = event->key();
    const int selected = selectedColumn();
    // Copy and paste count as handled even when no row is selected or no column accepts the paste,
    // so the table does not act on them a second time.
    if (event->matches(QKeySequence::Copy)) {
        if (selected >= 0)
            m_columns.at(selected)->copySelection();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteIntoColumn();
        return true;
    }
    if (modifiers & Qt::AltModifier) {
        switch (key) {
        case Qt::Key_Up:
            moveCurrentItemUp();
            return true;
        case Qt::Key_Down:
            moveCurrentItemDown();
            return true;
        case Qt::Key_Left:
            moveCurrentItemLeft();
            return true;
        case Qt::Key_Right:
            moveCurrentItemRight();
            return true;
        default:
            // Other keys held with Alt go on to the switch below and act as they do without it.
            break;
        }
    }
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        PaneOperations(m_edits).deleteItemsWithConfirmation(shownSelection(), window(), control,
                                                            &viewData().viewState());
        return true;
    case Qt::Key_Space:
        if (selected >= 0)
            PaneOperations(m_edits).toggleCompletionOfSelectedRows(
                viewData().viewState().currentSelectedItems());
        return true;
    case Qt::Key_Left:
        focusPreviousColumn();
        return true;
    case Qt::Key_Right:
        focusNextColumn();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_O:
        if (control) {
            if (selected >= 0)
                m_columns.at(selected)->showContextMenuForSelectedRow();
            return true;
        }
        // O shares this case only for its Ctrl form, which opens the context menu. A plain O is
        // declined and stays an ordinary letter for the table.
        if (key == Qt::Key_O)
            return false;
        emit focusDetailPaneRequested();
        return true;
    case Qt::Key_Backtab:
        emit focusListPaneRequested();
        return true;
    case Qt::Key_Tab:
        // Shift+Tab normally arrives as Key_Backtab; this test gives the same result should it
        // come as Tab with the Shift modifier.
        if (modifiers & Qt::ShiftModifier)
            emit focusListPaneRequested();
        else
            focusPaneAfterBoard();
        return true;
    case Qt::Key_Escape: {
        JVData &data = viewData();
        if (!data.viewState().currentSelectedItems().isEmpty())
            data.viewState().setCurrentSelectedItems({});
        return true;
    }
    default:
        return false;
    }
}

// The connection lasts as long as the board, so announcements also arrive while another kind of
// view is current; those are ignored.
void BoardPage::selectedItemChanged()
{
    if (!isBoardSideCode(viewCode(viewData().currentView())))
        return;
    for (int i = 0; i < m_columns.size(); ++i) {
        // The loop does not stop at the first match, because every column has to bring its rows in
        // line with the selection. When several columns show a selected item, the scrolling for
        // the rightmost comes last.
        if (m_columns.at(i)->selectRowsOfCurrentSelection()) {
            scrollToColumn(i);
            m_columns.at(i)->scrollToSelected();
        }
    }
}

void BoardPage::focusColumn(int index)
{
    // value() gives a null pointer for an index out of range, so a negative or outdated index does
    // nothing.
    BoardColumnView *column = m_columns.value(index);
    if (!column)
        return;
    column->focusTable();
    column->selectFirstRowIfNoneSelected();
}

// Prefers the column that already has a selected row and otherwise takes the first one with items.
// On a board without items no column gets the focus.
void BoardPage::focusBoard()
{
    BoardColumnView::lastShownIdentifier().clear();
    const int selected = selectedColumn();
    if (selected >= 0) {
        m_columns.at(selected)->focusTable();
        scrollToColumn(selected);
        m_columns.at(selected)->scrollToSelected();
        return;
    }
    const int first = BoardKeyNavigation::firstColumnWithItems(itemCounts());
    if (first >= 0) {
        focusColumn(first);
        scrollToColumn(first);
    }
}

// With nothing selected there is no column to step from, so the board itself is entered through
// focusBoard(). When no further column qualifies, the focus stays where it is.
void BoardPage::focusNextColumn()
{
    viewData().viewState().setFocusOn(FocusOnType::notDetermined);
    const int selected = selectedColumn();
    if (m_columns.isEmpty() || selected < 0) {
        focusBoard();
        return;
    }
    const int next = BoardKeyNavigation::nextColumn(itemCounts(), selected);
    if (next >= 0)
        focusColumn(next);
}

void BoardPage::focusPreviousColumn()
{
    viewData().viewState().setFocusOn(FocusOnType::notDetermined);
    int selected = -1;
    // Searched from the right, unlike selectedColumn(). If rows are selected in columns 1 and 3,
    // going left starts from 3, whereas focusNextColumn() starts from 1.
    for (int i = int(m_columns.size()) - 1; i >= 0; --i) {
        if (m_columns.at(i)->hasSelectedRow()) {
            selected = i;
            break;
        }
    }
    if (m_columns.isEmpty() || selected < 0) {
        focusBoard();
        return;
    }
    const int previous = BoardKeyNavigation::previousColumn(itemCounts(), selected);
    // Going left past the first usable column leaves the board for the list pane.
    if (previous < 0)
        emit focusListPaneRequested();
    else
        focusColumn(previous);
}

void BoardPage::focusPaneAfterBoard()
{
    if (Defaults::standard().boolForKey(settingsKeyName(SettingsKey::inWindowTaskDetail)))
        emit focusDetailPaneRequested();
    else
        emit focusListPaneRequested();
}

void BoardPage::scrollToColumn(int index)
{
    QScrollBar *bar = columnScrollBar();
    const int width = m_scrollArea->viewport()->width();
    // A column already in full view causes no scrolling, so moving between visible columns does
    // not make the strip jump.
    if (BoardKeyNavigation::isFullyVisible(index, width, bar->value()))
        return;
    bar->setValue(BoardKeyNavigation::scrollTarget(index, width, bar->value()));
}

void BoardPage::scrollToFirstColumn()
{
    // With a memo column the strip starts one pitch further on, which puts the memo just out of
    // view and column 1 at the left; without one it starts at 0. The index below makes the same
    // distinction.
    columnScrollBar()->setValue(hasMemoColumn() ? BoardKeyNavigation::kPitch : 0);
    viewData().viewState().setFocusOn(FocusOnType::notDetermined);
    if (viewData().viewState().currentSelectedItems().isEmpty())
        return;
    const int index = hasMemoColumn() ? 1 : 0;
    if (BoardColumnView *column = m_columns.value(index); column && !column->itemsArray().isEmpty())
        focusColumn(index);
}

// --- moves

// The selection holds the copies the cards were selected with: a card moved a moment ago is still
// selected with the fields it had before that move. Each task is taken anew (published, with the
// queued edits laid over), so that the column's value replaces what the task holds now; a task
// another program deleted is left alone.
void BoardPage::applyToSelection(const BoardColumnValue &value, const List &list)
{
    for (const JVItem &selected : viewData().viewState().currentSelectedItems()) {
        if (std::optional<JVItem> item = LatestTask::of(selected))
            value.applyTo(m_edits, *item, list);
    }
}

void BoardPage::moveCurrentItemLeft()
{
    const int i = selectedColumn();
    // Column 0 has no left neighbour, and with a memo column neither has column 1 in effect: the
    // memo stands for no date, priority, list or tag that a task could be given.
    if (i <= 0 || (i == 1 && hasMemoColumn()))
        return;
    const std::optional<List> &list = viewData().currentList();
    if (!list)
        return;
    const BoardColumnValue value = BoardColumnValue::current(
        viewData(), viewCode(viewData().currentView()), m_boards.at(i - 1).title);
    applyToSelection(value, *list);
    viewData().viewState().requestItemsRefresh();
    viewData().viewState().announceSelectedItems();
}

void BoardPage::moveCurrentItemRight()
{
    const int i = selectedColumn();
    // Covers both no selection and the last column: with four boards, index 3 gives 4 >= 4 and
    // stops. No memo test is needed, since the memo can only be column 0 and is never a right
    // neighbour.
    if (i < 0 || i + 1 >= m_boards.size())
        return;
    const std::optional<List> &list = viewData().currentList();
    if (!list)
        return;
    const BoardColumnValue value = BoardColumnValue::current(
        viewData(), viewCode(viewData().currentView()), m_boards.at(i + 1).title);
    applyToSelection(value, *list);
    viewData().viewState().requestItemsRefresh();
    viewData().viewState().announceSelectedItems();
}

void BoardPage::moveCurrentItemUp()
{
    const int i = selectedColumn();
    if (i >= 0)
        m_columns.at(i)->moveSelectedUp();
}

void BoardPage::moveCurrentItemDown()
{
    const int i = selectedColumn();
    if (i >= 0)
        m_columns.at(i)->moveSelectedDown();
}

void BoardPage::completeSubtask()
{
    const QList<JVItem> &selected = viewData().viewState().currentSelectedItems();
    // Works on exactly one selected item; with several there would be no telling whose subtask is
    // meant. Events, completed tasks and tasks without an open subtask are passed over as well.
    if (selected.size() != 1)
        return;
    JVItem item = selected.first();
    if (!item.isTask || item.isCompleted || !hasIncompleteSubtasks(item))
        return;
    completeFirstIncompleteSubtask(item);
    JVUser &user = JVUser::shared();
    if (user.boolValue(SettingsKey::v3SubtasksCompleteTask) && !hasIncompleteSubtasks(item)) {
        if (selectedColumn() >= 0)
            PaneOperations(m_edits).toggleCompletionOfSelectedRows({item});
        return;
    }
    if (user.boolValue(SettingsKey::sound1))
        NotificationServices::shared().soundEffect(3);
    viewData().viewState().requestItemsRefresh();
}

// --- printing

QString BoardPage::printHtml(const BoardPrinting::Options &options) const
{
    const std::optional<List> &list = viewData().currentList();
    const std::optional<QMap<QString, qint64>> displayOptions =
        list ? std::optional(SettingsLookups::taskDisplayOptions(*list, true)) : std::nullopt;
    // Whether the items come from several lists is judged by the view state's tasks, which leave
    // out events and future occurrences, while the printout itself takes everything on the board.
    // Both date from the last refresh.
    const BoardPrinting::Display display = BoardPrinting::displayOptions(
        displayOptions, BoardPrinting::itemsOfSeveralLists(viewData().currentListItems()),
        m_showCompleted);
    const QString title = list ? list->title.value_or(QString()) : QString();
    return BoardPrinting::html({.title = title,
                                .subtitle = QString(),
                                .memo = m_memoString,
                                .items = m_itemsArray.toList()},
                               options, display);
}

void BoardPage::printWithOptions(const BoardPrinting::Options &options, QPrinter &printer)
{
    // Runs only once the print dialog is accepted, so cancelling either dialog leaves the stored
    // options unchanged.
    options.store();
    BoardPrinting::print(printHtml(options), options, printer);
}

void BoardPage::openPrintOptions()
{
    auto *sheet = new PrintOptionsSheet(PrintOptions::stored(), window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &PrintOptionsSheet::printChosen, this, [this](const PrintOptions &options) {
        // open() returns at once, so the printer must outlive this function, and the dialog only
        // holds a plain pointer to it. The lambda connected to `accepted` shares its ownership and
        // thereby keeps it alive for printing.
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        auto *dialog = new QPrintDialog(printer.get(), window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        connect(dialog, &QDialog::accepted, this,
                [this, options, printer] { printWithOptions(options, *printer); });
        dialog->open();
    });
    sheet->open();
}

} // namespace jv
