// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardColumnView.h"

#include "rendering/TaskRendering.h"

#include "BoardColumnHeader.h"
#include "BoardColumnTable.h"
#include "BoardColumnValue.h"
#include "BoardMenuBuilder.h"
#include "BoardNeighbourDrops.h"
#include "BoardPasteRunner.h"
#include "BoardRegrouping.h"

#include "actions/EditNeighbourServices.h"
#include "actions/LatestTask.h"
#include "actions/TaskCheckAnimation.h"
#include "actions/TaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/TagOrder.h"
#include "model/ItemStoreServices.h"
#include "model/ItemTags.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/PerItemData.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"
#include "window/HiddenEventHiding.h"
#include "window/Mnemonics.h"
#include "window/NewTaskContext.h"
#include "window/PaneOperations.h"
#include "window/PaneState.h"
#include "window/SectionHeaderDelegate.h"
#include "window/ShareServices.h"
#include "window/SidebarDropRules.h"
#include "window/TaskClipboard.h"
#include "window/TaskListDelegate.h"
#include "window/TaskMenuServices.h"
#include "window/TaskRowDelegate.h"
#include "window/TaskSimpleCellDelegate.h"
#include "window/TaskTemplateRunner.h"
#include "window/TodayPageAdding.h"
#include "window/WindowNotifications.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <limits>

namespace jv {

namespace {

void post(QLatin1StringView name)
{
    NotificationCenter::defaultCenter().post(QString(name));
}

int currentViewCode(const JVData &data)
{
    return viewCode(data.currentView());
}

// A linear search through the store's tasks. Null means that the store does not have the task, for
// instance because it went away while a prompt was open; the callers then skip it.
const JVItem *storeTask(const QString &identifier)
{
    for (const JVItem &task : JVDB::shared().tasksArray()) {
        if (task.identifier == identifier)
            return &task;
    }
    return nullptr;
}

// Built anew for each call, so the drop rules judge dragged identifiers by the tasks the store
// holds at that moment.
QSet<QString> storeTaskIdentifiers()
{
    QSet<QString> identifiers;
    for (const JVItem &task : JVDB::shared().tasksArray())
        identifiers.insert(task.identifier);
    return identifiers;
}

} // namespace

JVData &BoardColumnView::viewData() const
{
    return m_viewState;
}

// The model comes first because the row, header and cell delegates all read it, and the list
// delegate then joins those three into the one delegate the table uses. The table and the header
// know nothing of the column's rules: they reach them through the function members set at the end.
BoardColumnView::BoardColumnView(JVData &viewState, TaskEdits &edits, const TaskListTheme &theme,
                                 QWidget *parent)
    : QFrame(parent)
    , m_viewState(viewState)
    , m_edits(edits)
    , m_theme(theme)
    , m_model(new TaskListModel(viewState, this))
    , m_animation(new TaskCheckAnimation(this))
    , m_rowDelegate(new TaskRowDelegate(*m_model, m_theme, *m_animation, this))
    , m_headerDelegate(new SectionHeaderDelegate(*m_model, m_theme, this))
    , m_cellDelegate(new TaskSimpleCellDelegate(*m_model, m_theme, this))
    , m_delegate(
          new TaskListDelegate(*m_model, *m_rowDelegate, *m_headerDelegate, *m_cellDelegate, this))
    , m_header(new BoardColumnHeader(this))
    , m_wrapper(new QFrame(this))
    , m_table(new BoardColumnTable(m_wrapper))
    , m_footer(new QWidget(this))
    , m_addButton(new QToolButton(m_footer))
{
    setObjectName(QStringLiteral("boardColumn"));
    m_table->setObjectName(QStringLiteral("boardColumnTable"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(m_delegate);
    m_table->setHeaderHidden(true);
    m_table->setRootIsDecorated(false);
    m_table->setItemsExpandable(false);
    m_table->setUniformRowHeights(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->viewport()->setAttribute(Qt::WA_Hover, false);
    // The table scrolls per pixel and so asks for the height of every row: rows far off screen
    // take their item's kept height or an estimate, and those about to be painted are measured
    // (see `eventFilter`).
    m_rowDelegate->setEstimatesOffScreen(true);
    m_table->viewport()->installEventFilter(this);

    m_wrapper->setObjectName(QStringLiteral("boardColumnWrapper"));
    auto *wrapperLayout = new QVBoxLayout(m_wrapper);
    wrapperLayout->setContentsMargins(0, 8, 0, 8);
    wrapperLayout->addWidget(m_table);

    m_addButton->setObjectName(QStringLiteral("boardAddButton"));
    m_addButton->setText(QStringLiteral("+"));
    m_addButton->setToolTip(tr("Add New Task"));
    m_addButton->setAutoRaise(true);
    m_addButton->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *footerLayout = new QHBoxLayout(m_footer);
    footerLayout->setContentsMargins(8, 2, 8, 2);
    footerLayout->addWidget(m_addButton);
    footerLayout->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_header);
    layout->addWidget(m_wrapper, 1);
    layout->addWidget(m_footer);

    // Connected only after `setModel`, because Qt gives a view a new selection model when its
    // model is set. A connection made earlier would listen to the old one.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BoardColumnView::selectionChanged);
    connect(m_table, &QAbstractItemView::doubleClicked, this,
            [this] { emit focusDetailPaneRequested(); });
    // The delegate reports a table row, which is also the model's row, so no conversion is needed
    // here. Events and future occurrences of a recurring task do not react to a click on the check
    // box.
    connect(m_rowDelegate, &TaskRowDelegate::checkClicked, this, [this](int row) {
        if (const JVItem *item = m_model->item(row)) {
            if (item->isTask && !item->isFutureRecurring)
                PaneOperations(m_edits).toggleCompletionOfSelectedRows({*item});
        }
    });
    connect(m_rowDelegate, &TaskRowDelegate::linkClicked, this, [this](int row) {
        if (const JVItem *item = m_model->item(row)) {
            if (const std::optional<QUrl> url = viewData().urlForItem(item))
                emit openLinkRequested(itemLink(*url));
        }
    });
    connect(m_cellDelegate, &TaskSimpleCellDelegate::linkActivated, this,
            [this](const QString &link) { emit openLinkRequested(itemLink(QUrl(link))); });
    // The same handler serves both buttons of the mouse; the flag says whether it was a right
    // click.
    connect(m_addButton, &QToolButton::clicked, this, [this] { handleAddButton(false); });
    connect(m_addButton, &QWidget::customContextMenuRequested, this,
            [this] { handleAddButton(true); });
    connect(m_table, &BoardColumnTable::contextMenuRequestedAt, this, [this](const QPoint &at) {
        const QModelIndex index = m_table->indexAt(at);
        if (!index.isValid())
            return;
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName(QStringLiteral("TaskRightClick"));
        if (isMemo()) {
            menu->addAction(BoardMenuBuilder::title(QStringLiteral("listMemo")), this,
                            &BoardColumnView::editListMemo);
        } else {
            const JVItem *item = m_model->item(index.row());
            // `WA_DeleteOnClose` only helps a menu that was shown and closed. This one never
            // opens, so it is deleted by hand here, as is the empty menu below.
            if (!item || item->isFutureRecurring) {
                delete menu;
                return;
            }
            // The model works with table rows and the menu code with item rows, hence the
            // conversion. The false lets a right click work on a row that is not selected.
            buildContextMenu(menu, itemRow(index.row()), false);
        }
        if (menu->isEmpty()) {
            delete menu;
            return;
        }
        m_menu = menu;
        Mnemonics::keepGiven(menu);
        menu->popup(m_table->viewport()->mapToGlobal(at));
    });
    // The dragged rows are asked for when the drag starts, so they are the selection of that
    // moment. The two drop hooks below turn the viewport point into a place with `placeAt`, so the
    // check during the drag and the drop itself judge the same position in the same way.
    m_table->dragData = [this]() -> QMimeData * { return mimeDataForRows(selectedItemRows()); };
    m_table->validateDrop = [this](const QMimeData &data, const QPoint &at, bool own) {
        return validateDrop(data, placeAt(at), own);
    };
    m_table->acceptDrop = [this](const QMimeData &data, const QPoint &at, bool own) {
        return acceptDrop(data, placeAt(at), own);
    };
    m_header->acceptDrop = [this](const QMimeData &data, bool own) {
        return acceptHeaderDrop(data, own);
    };

    applyTheme();
}

BoardColumnView::~BoardColumnView() = default;

// The paint event is only observed: it goes on to the base class, so the viewport still paints,
// now with the measured heights.
bool BoardColumnView::eventFilter(QObject *watched, QEvent *event)
{
    // Before the rows are painted, those on screen and near it get their exact heights.
    if (watched == m_table->viewport() && event->type() == QEvent::Paint)
        m_rowDelegate->measureRowsInView(m_table);
    return QFrame::eventFilter(watched, event);
}

// One value for all columns of the process, not one for each column. It lets
// `selectRowsOfCurrentSelection` see that a task is already the shown one, whichever column found
// it before.
QString &BoardColumnView::lastShownIdentifier()
{
    static QString identifier;
    return identifier;
}

QLabel *BoardColumnView::countLabel() const
{
    return m_header->countLabel();
}

// Depends on the column's title, subtitle and memo as well as on the theme, so `setUpColumn` runs
// it again each time the column gets new contents.
void BoardColumnView::applyTheme()
{
    QPalette palette = m_table->palette();
    const QColor rows = isMemo() ? QColor(Qt::transparent) : m_theme.backgroundColor;
    palette.setColor(QPalette::Base, rows);
    palette.setColor(QPalette::Window, rows);
    // The palette's own selection colour is made invisible, so it does not cover what the
    // delegates draw for a selected row.
    palette.setColor(QPalette::Highlight, Qt::transparent);
    palette.setColor(QPalette::HighlightedText, m_theme.labelColor);
    m_table->setPalette(palette);
    m_table->viewport()->setAutoFillBackground(!isMemo());
    m_wrapper->setAutoFillBackground(!isMemo());
    m_wrapper->setPalette(palette);
    // The ordinary columns stand out from the board with a frame; the memo lies on it.
    m_wrapper->setFrameShape(isMemo() ? QFrame::NoFrame : QFrame::StyledPanel);

    QFont titleFont = m_theme.titleFont;
    // This comes to 14.0625 points, whatever size the theme's title font has.
    titleFont.setPointSizeF(15 * 0.75 * 1.25);
    titleFont.setWeight(QFont::Medium);
    QPalette headerPalette = m_header->palette();
    headerPalette.setColor(QPalette::WindowText, m_theme.secondaryLabelColor);
    m_header->countLabel()->setPalette(headerPalette);
    m_header->countLabel()->setFont(titleFont);
    m_header->titleLabel()->setFont(titleFont);
    // The label shows rich text, so the title is escaped: a list called "a<b" would otherwise be
    // read as markup. Both values go into a single `arg` call, which keeps a "%1" inside a title
    // from being replaced in a second pass.
    QString header = QStringLiteral("<span style=\"color:%1\">%2</span>")
                         .arg(m_theme.labelColor.name(), m_column.title.toHtmlEscaped());
    if (!m_column.subtitle.isEmpty()) {
        header += QStringLiteral("&nbsp;&nbsp;<span style=\"color:%1; font-size:small\">%2</span>")
                      .arg(m_theme.secondaryLabelColor.name(), m_column.subtitle.toHtmlEscaped());
    }
    m_header->titleLabel()->setText(isMemo() ? QString() : header);
}

// The column is stored before anything else, because the count, the footer, `reloadModel` and
// `applyTheme` all read it. The memo column shows no count, no title and no add button.
void BoardColumnView::setUpColumn(const BoardColumnData &column,
                                  const TaskListModel::RowSettings &settings)
{
    m_column = column;
    m_settings = settings;
    m_header->countLabel()->setText(isMemo() ? QString() : QString::number(m_column.items.size()));
    const bool hideAdd = JVUser::shared().boolValue(SettingsKey::boardHideAdd);
    m_footer->setVisible(!isMemo() && !hideAdd);
    reloadModel();
    applyTheme();
    // New contents under a running drag may no longer match the rows the drag started with. The
    // flag makes the next `acceptDrop` refuse once and clear it.
    if (PaneState::shared().isMoving())
        PaneState::shared().setCancelLongPressMove(true);
}

// Hands the model either the memo alone or one section that carries the column's title and all its
// items. That section puts a header into table row 0, which is the reason for the offset between
// item rows and table rows. It must run after every change of `m_column.items`, or the table goes
// on showing the former rows.
void BoardColumnView::reloadModel()
{
    TaskListModel::Contents contents;
    contents.loaded = true;
    if (isMemo()) {
        contents.hasListMemo = true;
        contents.memo = *m_column.memo;
        contents.itemsEmpty = false;
    } else {
        contents.itemsEmpty = m_column.items.isEmpty();
        contents.sections.sortedSections = {m_column.title};
        contents.sections.sections.insert(m_column.title, m_column.items.refs());
    }
    // The model notes a section's add value for the task list's headers; the board's hidden
    // header must not leave its value there.
    const QHash<int, QVariant> helpers = PaneState::shared().addHelperDict();
    // New contents can change the table's selection. Without the guard `selectionChanged` would
    // publish that as if the user had chosen it, and the selection of the whole pane would be
    // lost.
    m_updatingSelection = true;
    m_model->setContents(std::move(contents), m_settings, Clock::currentDateTime());
    m_updatingSelection = false;
    PaneState::shared().setAddHelperDict(helpers);
    if (isMemo()) {
        // The memo is shown through an editor that stays open, so it is opened again after each
        // change of the contents.
        if (m_model->rowCount() > 0)
            m_table->openPersistentEditor(m_model->index(0));
    } else if (m_model->rowCount() > 0) {
        // The column has its title in the header above the table, so the section's own header row
        // is hidden. It still counts as a row.
        m_table->setRowHidden(0, QModelIndex(), true);
    }
}

// Item 0 stands in table row 1, since the hidden section header takes row 0. The memo column has
// no such header, so its numbers are equal.
int BoardColumnView::tableRow(int itemRow) const
{
    return isMemo() ? itemRow : itemRow + 1;
}

// The hidden header row becomes -1, which callers must treat as no item.
int BoardColumnView::itemRow(int tableRow) const
{
    return isMemo() ? tableRow : tableRow - 1;
}

// Item rows in ascending order, without the header row. The sort is needed because Qt does not
// promise an order for `selectedRows`, while `selectedRow` takes the first entry as the topmost
// one.
QList<int> BoardColumnView::selectedItemRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows()) {
        const int row = itemRow(index.row());
        if (row >= 0)
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

int BoardColumnView::selectedRow() const
{
    const QList<int> rows = selectedItemRows();
    return rows.isEmpty() ? -1 : rows.first();
}

bool BoardColumnView::hasSelectedRow() const
{
    return m_table->selectionModel()->hasSelection();
}

// Rows outside the column are left out, so the result can be shorter than the list of rows, and
// positions in the two need not match.
QList<JVItem> BoardColumnView::itemsAt(const QList<int> &rows) const
{
    QList<JVItem> items;
    for (int row : rows) {
        if (row >= 0 && row < m_column.items.size())
            items << m_column.items.at(row);
    }
    return items;
}

// A future occurrence of a recurring task can be selected in the table but is not part of the
// published selection. The result can therefore be empty although `hasSelectedRow` is true.
QList<JVItem> BoardColumnView::selectedItems() const
{
    QList<JVItem> items;
    for (const JVItem &item : itemsAt(selectedItemRows())) {
        if (!item.isFutureRecurring)
            items << item;
    }
    return items;
}

// Only changes made by the user get through. The methods that set the selection in code hold
// `m_updatingSelection` and publish themselves where that is wanted.
void BoardColumnView::selectionChanged()
{
    if (m_updatingSelection)
        return;
    publishSelection();
}

// Makes this column's selection the one of the whole pane. While the focus is on the right, the
// stored selection is only announced again and not replaced by the rows of this column.
void BoardColumnView::publishSelection()
{
    PaneState &mac = PaneState::shared();
    if (viewData().viewState().focusOn() == FocusOnType::right) {
        viewData().viewState().announceSelectedItems();
        return;
    }
    const QList<JVItem> selected = selectedItems();
    mac.setTitleString(m_column.title);
    viewData().viewState().setFocusOn(FocusOnType::mid);
    // Goes out before the selected items are replaced, so a directly connected listener still
    // finds the former selection in the view state.
    emit selectionPublished();
    viewData().viewState().setCurrentSelectedItems(selected);
    // The activity is refreshed for no item or one item, not for a selection of several.
    if (selected.size() <= 1)
        post(WindowNotifications::RefreshUserActivity);
}

// Shows the pane's selection in this column without publishing it. True means that the column has
// one of the selected items and that it counts as newly shown. With the single task A selected,
// the first call returns true and a second one false, because A is then the last shown identifier;
// with several selected, that memory is cleared and each call that finds a row returns true.
bool BoardColumnView::selectRowsOfCurrentSelection()
{
    const QList<JVItem> &selected = viewData().viewState().currentSelectedItems();
    QItemSelection selection;
    for (const JVItem &item : selected) {
        for (int row = 0; row < m_column.items.size(); ++row) {
            if (m_column.items.at(row).identifier == item.identifier) {
                const QModelIndex index = m_model->index(tableRow(row));
                selection.select(index, index);
                break;
            }
        }
    }
    // The guard matters when this column has only part of the selection. With A and B selected and
    // only A in this column, publishing from here would cut the selection of the pane down to A.
    m_updatingSelection = true;
    if (selection.isEmpty())
        m_table->selectionModel()->clearSelection();
    else
        m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    m_updatingSelection = false;
    if (selection.isEmpty())
        return false;
    QString &shown = lastShownIdentifier();
    if (selected.size() == 1) {
        if (shown == selected.first().identifier)
            return false;
        shown = selected.first().identifier;
        return true;
    }
    shown.clear();
    return true;
}

// An existing selection is never replaced, and an empty column stays without one. True means that
// a row was selected and published by this call.
bool BoardColumnView::selectFirstRowIfNoneSelected()
{
    if (hasSelectedRow() || m_column.items.isEmpty())
        return false;
    selectItemRows({0});
    m_table->scrollToTop();
    return true;
}

// Takes item rows, which should lie inside the column. The selection is set in silence and
// published once at the end, so listeners do not see states in between.
void BoardColumnView::selectItemRows(const QList<int> &rows)
{
    QItemSelection selection;
    for (int row : rows) {
        const QModelIndex index = m_model->index(tableRow(row));
        selection.select(index, index);
    }
    m_updatingSelection = true;
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    // `NoUpdate` moves the current row, from which the arrow keys go on, without touching the
    // selection just made. Without the flag a choice of several rows could shrink to one.
    if (!rows.isEmpty())
        m_table->selectionModel()->setCurrentIndex(m_model->index(tableRow(rows.first())),
                                                   QItemSelectionModel::NoUpdate);
    m_updatingSelection = false;
    publishSelection();
}

void BoardColumnView::scrollToSelected()
{
    const int row = selectedRow();
    if (row >= 0)
        m_table->scrollTo(m_model->index(tableRow(row)));
}

void BoardColumnView::focusTable()
{
    m_table->setFocus(Qt::OtherFocusReason);
}

double BoardColumnView::scrollOffset() const
{
    return m_table->verticalScrollBar()->value();
}

// The offsets are set one after the other and the last one decides. The scroll bar limits each of
// them to its range at that moment, so an offset beyond the end stops at the end.
void BoardColumnView::restoreScrollOffset(double y)
{
    QScrollBar *bar = m_table->verticalScrollBar();
    for (double offset : BoardContents::restoreSequence(y))
        bar->setValue(int(offset));
}

void BoardColumnView::scrollToTop()
{
    m_table->scrollToTop();
}

// --- drag and drop

QMimeData *BoardColumnView::mimeDataForRows(const QList<int> &itemRows) const
{
    if (isMemo())
        return nullptr;
    QList<BoardDropRules::DraggedTask> tasks;
    QList<JVItem> items;
    for (int row : itemRows) {
        if (row < 0 || row >= m_column.items.size())
            continue;
        const JVItem &item = m_column.items.at(row);
        // Events, completed tasks and future occurrences do not travel. With a mixed selection
        // only the open tasks are dragged, and if none is left there is no drag at all.
        if (!item.isTask || item.isCompleted || item.isFutureRecurring)
            continue;
        // The task goes by its identifier, together with the row it had when the drag began.
        tasks.append({item.identifier, QString::number(row)});
        items << item;
    }
    if (tasks.isEmpty())
        return nullptr;
    // The plain text is made from the same filtered items, so it lists the same tasks in the same
    // order as the private payload.
    return BoardDropRules::taskMimeData(tasks, TaskRendering::sharePlainText(items));
}

// Turns a point into a gap between rows or a row to drop on. A place with false is the gap above
// that item row, so a row equal to the number of items is the end of the column. The free area
// below the rows and the memo column answer with that end.
BoardDropRules::Place BoardColumnView::placeAt(const QPoint &viewportPosition) const
{
    const int count = int(m_column.items.size());
    const QModelIndex index = m_table->indexAt(viewportPosition);
    if (!index.isValid() || isMemo())
        return {count, false};
    const int row = itemRow(index.row());
    if (row < 0)
        return {0, false};
    const QRect rect = m_table->visualRect(index);
    // The upper and lower quarter of a row mean the gaps beside it, and the middle means the task
    // itself. For a row 40 pixels high with its top at 100 the edge is 10: 100 to 109 is the gap
    // above, 110 to 128 the task, 129 and on the gap below. The minimum of 4 keeps the gaps
    // reachable on low rows.
    const int edge = std::max(4, rect.height() / 4);
    if (viewportPosition.y() < rect.top() + edge)
        return {row, false};
    if (viewportPosition.y() >= rect.bottom() - edge)
        return {row + 1, false};
    return {row, true};
}

// Only answers and changes nothing, since it is asked while the drag is still moving. It leaves
// the cancel flag as it is; `acceptDrop` is the one that clears it.
Qt::DropAction BoardColumnView::validateDrop(const QMimeData &data, BoardDropRules::Place place,
                                             bool fromThisProcess) const
{
    const BoardDropRules::Answer answer =
        BoardDropRules::validate(BoardDropRules::read(data),
                                 {.memoColumn = isMemo(),
                                  .fromThisProcess = fromThisProcess,
                                  .place = place,
                                  .items = m_column.items,
                                  .storeTasks = storeTaskIdentifiers(),
                                  .cancelLongPressMove = PaneState::shared().cancelLongPressMove()},
                                 BoardDropRules::Flags::fromDefaults());
    return Qt::DropAction(BoardDropRules::dropAction(answer));
}

// Returns true once the drop was looked at, even if the plan is to do nothing. It returns false
// for a cancelled move, a drag from another process and the memo column. The copy or move behind a
// prompt takes place after this method has returned.
bool BoardColumnView::acceptDrop(const QMimeData &data, BoardDropRules::Place place,
                                 bool fromThisProcess)
{
    PaneState &mac = PaneState::shared();
    // The flag counts for one drop only. If it were not cleared here, all later drops would be
    // refused as well.
    if (mac.cancelLongPressMove()) {
        mac.setCancelLongPressMove(false);
        return false;
    }
    if (!fromThisProcess || isMemo())
        return false;
    const BoardDropRules::Plan plan = BoardDropRules::plan(BoardDropRules::read(data), place,
                                                           m_column.items, storeTaskIdentifiers());
    post(WindowNotifications::BeforeAction);
    using Kind = BoardDropRules::Plan::Kind;
    switch (plan.kind) {
    case Kind::Nothing:
        break;
    case Kind::MoveWithin:
        // The place names a gap, and `moveItem` is given the row above it: a drop in gap 3 passes
        // 2, and a drop before the first row passes -1.
        moveItem(plan.rows, place.row - 1);
        refreshItemDelay(0.01);
        break;
    case Kind::TasksOnTask: {
        const JVItem target = m_column.items.at(plan.targetRow);
        // The identifiers are collected now, because the user answers the prompt later and the
        // rows may have changed by then.
        QStringList identifiers;
        QString first;
        for (int row : plan.rows) {
            identifiers << m_column.items.at(row).identifier;
            if (first.isEmpty())
                first = m_column.items.at(row).title;
        }
        // The prompt names a single task by its title and gives the number for several, as in "3
        // Tasks".
        const QString what =
            identifiers.size() == 1 ? first : tr("%1 Tasks").arg(identifiers.size());
        const QString targetIdentifier = target.identifier;
        askOrApply(
            "dndTaskToTaskOption", what, target.title,
            [this, targetIdentifier, identifiers] {
                addTasksAsSubtasks(targetIdentifier, identifiers, false);
            },
            [this, targetIdentifier, identifiers] {
                addTasksAsSubtasks(targetIdentifier, identifiers, true);
            });
        break;
    }
    case Kind::FromElsewhere: {
        const std::optional<List> &list = viewData().currentList();
        if (list) {
            // The meaning of the column is read from its title for the board shown at this moment.
            // Without a current list the tasks are left unchanged.
            const BoardColumnValue value =
                BoardColumnValue::current(viewData(), currentViewCode(viewData()), m_column.title);
            for (const QString &identifier : plan.identifiers) {
                if (const JVItem *task = storeTask(identifier)) {
                    // The published task with the queued edits laid over: a second move
                    // before the store published the first replaces the first one's value.
                    if (std::optional<JVItem> latest = LatestTask::of(*task))
                        value.applyTo(m_edits, *latest, list);
                }
            }
        }
        refreshItemDelay(0.01);
        break;
    }
    case Kind::SubtasksInList: {
        QStringList titles;
        for (const auto &subtask : plan.subtasks)
            titles << subtask.title;
        // Only the part before the first arrow is kept, because `askOrApply` adds an arrow and the
        // target itself.
        const QString what =
            SidebarDropRules::subtaskPromptText(titles).section(QStringLiteral(" \u2192 "), 0, 0);
        const int row = plan.targetRow;
        const auto subtasks = plan.subtasks;
        // The titles and the row are copied into the two functions. A row that is too large by the
        // time the user answers is limited in `addSubtasksAsTasks`.
        askOrApply(
            "dndSubtaskToTasksListOption", what, tr("Task"),
            [this, row, titles] { addSubtasksAsTasks(row, titles); },
            [this, row, titles, subtasks] {
                takeSubtasksFromParents(subtasks);
                addSubtasksAsTasks(row, titles);
            });
        break;
    }
    case Kind::SubtasksOnTask: {
        const JVItem target = m_column.items.at(plan.targetRow);
        const QString what = plan.subtasks.size() == 1 ? plan.subtasks.first().title
                                                       : tr("%1 Tasks").arg(plan.subtasks.size());
        const QString targetIdentifier = target.identifier;
        const auto subtasks = plan.subtasks;
        askOrApply(
            "dndSubtaskToTaskOption", what, target.title,
            [this, targetIdentifier, subtasks] {
                addSubtasksToTask(targetIdentifier, subtasks, false);
            },
            [this, targetIdentifier, subtasks] {
                addSubtasksToTask(targetIdentifier, subtasks, true);
            });
        break;
    }
    }
    return true;
}

// A drop on the header gives the tasks the column's value but no position among the rows, so no
// sort key is looked at. Only dragged tasks count here; subtasks in the payload are not read.
bool BoardColumnView::acceptHeaderDrop(const QMimeData &data, bool fromThisProcess)
{
    if (!fromThisProcess)
        return false;
    const BoardDropRules::Payload payload = BoardDropRules::read(data);
    QStringList dropped;
    for (const BoardDropRules::DraggedTask &task : payload.tasks) {
        // Leaves out tasks the store does not have and repeated identifiers. Tasks that already
        // stand in this column are dropped just below, so none of these gets an edit.
        if (!storeTask(task.identifier) || dropped.contains(task.identifier))
            continue;
        const bool shown =
            std::any_of(m_column.items.cbegin(), m_column.items.cend(),
                        [&task](const JVItem &item) { return item.identifier == task.identifier; });
        if (!shown)
            dropped << task.identifier;
    }
    const std::optional<List> &list = viewData().currentList();
    if (list) {
        const BoardColumnValue value =
            BoardColumnValue::current(viewData(), currentViewCode(viewData()), m_column.title);
        for (const QString &identifier : dropped) {
            if (const JVItem *task = storeTask(identifier)) {
                // As for a drop between the rows, the queued edits are laid over the stored task
                // first. Otherwise the value would be compared with an outdated state of the task.
                if (std::optional<JVItem> latest = LatestTask::of(*task))
                    value.applyTo(m_edits, *latest, list);
            }
        }
    }
    refreshItemDelay(0.01);
    return true;
}

// A stored option of 1 copies and 2 moves, both without a question and half a second later. Any
// other value, also a missing one, opens the prompt, and then exactly one of the two functions
// runs, or none after Cancel.
void BoardColumnView::askOrApply(const char *optionKey, const QString &first, const QString &second,
                                 std::function<void()> copy, std::function<void()> move)
{
    const qint64 option = Defaults::standard().integerForKey(QString::fromLatin1(optionKey));
    if (option == 1 || option == 2) {
        PerformScheduler::shared().perform(this, PerformNames::rememberedDropChoice, 0.5,
                                           option == 1 ? copy : move);
        return;
    }
    auto *prompt = new QMessageBox(QMessageBox::Warning, tr("Drag and Drop"), tr("Drag and Drop"),
                                   QMessageBox::NoButton, window());
    prompt->setObjectName(QStringLiteral("boardDropPrompt"));
    prompt->setInformativeText(first + QStringLiteral(" \u2192 ") + second);
    QPushButton *copyButton = prompt->addButton(tr("Copy"), QMessageBox::AcceptRole);
    QPushButton *moveButton = prompt->addButton(tr("Move"), QMessageBox::AcceptRole);
    QPushButton *cancel = prompt->addButton(tr("Cancel"), QMessageBox::RejectRole);
    copyButton->setObjectName(QStringLiteral("copy"));
    moveButton->setObjectName(QStringLiteral("move"));
    // Return cancels.
    prompt->setDefaultButton(cancel);
    prompt->setEscapeButton(cancel);
    prompt->setWindowModality(Qt::WindowModal);
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    // `open` returns at once, so both functions are captured by value and outlive this call. The
    // column is the receiver of the connection: if it is destroyed while the prompt is open, the
    // answer no longer reaches it.
    connect(prompt, &QMessageBox::finished, this, [prompt, copyButton, moveButton, copy, move] {
        if (prompt->clickedButton() == copyButton)
            copy();
        else if (prompt->clickedButton() == moveButton)
            move();
    });
    // Remembers the prompt that is open now; it deletes itself when it closes.
    m_prompt = prompt;
    prompt->open();
}

// Only the titles of the dragged tasks become subtasks, added after those the target already has.
// Their dates, notes and own subtasks are not carried over. Without the target nothing happens,
// and no task is deleted either.
void BoardColumnView::addTasksAsSubtasks(const QString &target, const QStringList &tasks, bool move)
{
    const JVItem *targetTask = storeTask(target);
    if (!targetTask)
        return;
    JVItem changed = *targetTask;
    QList<Subtask> subtasks = changed.subtasks;
    QList<JVItem> moved;
    for (const QString &identifier : tasks) {
        if (const JVItem *task = storeTask(identifier)) {
            subtasks.append(Subtask(task->title, false));
            // A copy is kept, so the deletions below work on values of their own and not on
            // pointers into the store's tasks.
            moved << *task;
        }
    }
    if (move) {
        // The moved tasks go the way of a deletion that can be undone; their attachments stay
        // until it can no longer be.
        for (const JVItem &task : std::as_const(moved))
            m_edits.deleteTask(task);
    }
    m_edits.changeSubtasks(changed, subtasks);
    refreshItemDelay(0.01);
}

void BoardColumnView::takeSubtasksFromParents(const QList<BoardDropRules::DraggedSubtask> &subtasks)
{
    // Each subtask is taken from the task its drag named, never from a remembered parent.
    QMap<QString, QStringList> titlesByParent;
    // Subtasks are grouped so that each parent is edited once. Two separate edits would each start
    // from the stored list: with a, b, c and both a and b taken, the second edit would write a
    // back. A subtask whose drag named no parent is not removed anywhere.
    for (const auto &subtask : subtasks) {
        if (!subtask.parentIdentifier.isEmpty())
            titlesByParent[subtask.parentIdentifier] << subtask.title;
    }
    for (auto it = titlesByParent.cbegin(); it != titlesByParent.cend(); ++it) {
        const JVItem *parent = storeTask(it.key());
        if (!parent)
            continue;
        JVItem changed = *parent;
        m_edits.changeSubtasks(changed,
                               SidebarDropRules::remainingSubtasks(changed.subtasks, it.value()));
    }
    // The parent may be among the selected items, so the selection is announced again once its
    // subtasks have changed.
    viewData().viewState().announceSelectedItems();
}

void BoardColumnView::addSubtasksToTask(const QString &target,
                                        const QList<BoardDropRules::DraggedSubtask> &subtasks,
                                        bool move)
{
    // A move first takes the subtasks from their parents, and only then is the target looked up
    // and extended.
    if (move)
        takeSubtasksFromParents(subtasks);
    const JVItem *targetTask = storeTask(target);
    if (!targetTask)
        return;
    JVItem changed = *targetTask;
    QList<Subtask> list = changed.subtasks;
    // Added behind the target's own subtasks in the order of the drag, with nothing but their
    // titles.
    for (const auto &subtask : subtasks)
        list.append(Subtask(subtask.title, false));
    m_edits.changeSubtasks(changed, list);
    refreshItemDelay(0.01);
}

// --- regrouping

void BoardColumnView::moveItem(const QList<int> &rows, int r)
{
    // Rows outside the column and events are sorted out here, so only tasks are moved and later
    // changed.
    QList<int> tasks;
    for (int row : rows) {
        if (row >= 0 && row < m_column.items.size() && m_column.items.at(row).isTask)
            tasks << row;
    }
    QList<int> order;
    for (int i = 0; i < m_column.items.size(); ++i)
        order << i;
    QList<JVItem> items = m_column.items.toList();
    // Holds the present row of each task moved so far, since a later step can shift it. With A B C
    // D, moving A from 0 to 2 gives B C A D and the entry 2. Moving B from 0 to 2 then gives C A B
    // D: the entry of A falls to 1 and B is added with 2.
    QList<int> movedTo;
    const QList<BoardRegrouping::Step> steps = BoardRegrouping::moveRows(order, tasks, r);
    for (const BoardRegrouping::Step &step : steps) {
        items.move(step.from, step.to);
        for (int &place : movedTo) {
            if (place == step.from)
                place = step.to;
            else if (step.from < place && place <= step.to)
                --place;
            else if (step.to <= place && place < step.from)
                ++place;
        }
        movedTo << step.to;
    }
    // The column's own list from here on: the table reads its rows, and the moved tasks are
    // changed in place below.
    m_column.items = BoardItems(std::move(items));
    m_column.items.owned();
    reloadModel();
    // Without a current list there are no sort keys to follow, so the new order is shown but no
    // task gets another value.
    if (!viewData().currentList())
        return;
    // Runs after all the steps, so each task is compared with the neighbours it has in the final
    // order. At the top or the bottom of the column one of them is null.
    for (int to : std::as_const(movedTo)) {
        JVItem &task = m_column.items.owned()[to];
        const JVItem *before = to > 0 ? &m_column.items.at(to - 1) : nullptr;
        const JVItem *after = to + 1 < m_column.items.size() ? &m_column.items.at(to + 1) : nullptr;
        // The rules below can lead to changes of the selection, and the guard keeps these from
        // being published as a choice of the user.
        m_updatingSelection = true;
        walkSortKeys(task, before, after);
        m_updatingSelection = false;
    }
}

// Makes a moved task fit its new neighbours by going through the list's sort keys in their order.
// The first rule that reports the task as settled ends the walk. The task must be an element of
// `m_column.items.owned()`, because the manual sort works out its row from its address.
void BoardColumnView::walkSortKeys(JVItem &task, const JVItem *before, const JVItem *after)
{
    const std::optional<List> &list = viewData().currentList();
    if (!list)
        return;
    QStringList keys = sortKeysForList(&*list);
    const int view = currentViewCode(viewData());
    const QString own = isViewCode(view, ViewKind::BoardByPriority) ? QStringLiteral("priority")
                        : isViewCode(view, ViewKind::BoardByList)   ? QStringLiteral("listOrder")
                        : isViewCode(view, ViewKind::BoardByTag)    ? QStringLiteral("tag")
                                                                    : QString();
    // The key the board is grouped by is left out, since all cards of a column share that value.
    // On a priority board with the keys priority, dateA, sort, the walk begins with dateA. A date
    // board leaves out none.
    if (!own.isEmpty())
        keys.removeOne(own);
    BoardNeighbourDrops &rules = BoardNeighbourDrops::shared();
    for (const QString &key : std::as_const(keys)) {
        bool settled = false;
        if (key == QLatin1String("priority"))
            settled = rules.dropItemByPriority(*list, task, before, after, m_column.title);
        else if (key == QLatin1String("listOrder"))
            settled = rules.dropItemByList(*list, task, before, after, m_column.title);
        else if (key == QLatin1String("dateA") || key == QLatin1String("dateB"))
            settled =
                rules.dropItemByDate(*list, task, before, after, key == QLatin1String("dateB"));
        else if (key == QLatin1String("tag"))
            settled = rules.dropItemByTag(*list, task, before, after, m_column.title);
        else if (key == QLatin1String("sort")) {
            // The distance from the start of the list is the row. A copy of the task would give a
            // meaningless number here. Keys after "sort" are not looked at, as the manual position
            // decides the rest.
            placeByManualSort(int(&task - m_column.items.owned().constData()));
            return;
        }
        if (settled)
            return;
    }
}

// Gives the task in this row a manual sort value that fits between its neighbours; other rows may
// get new values too, if the calculation says so.
void BoardColumnView::placeByManualSort(int row)
{
    const std::optional<List> &list = viewData().currentList();
    BoardRegrouping::SortContext context;
    context.keys = sortKeysForList(list ? &*list : nullptr);
    context.hasList = list.has_value();
    context.tags = TagOrder::tagsForList(list ? &*list : nullptr);
    JVUser &user = JVUser::shared();
    context.timedFirst = user.boolValue(SettingsKey::timedFirst);
    context.readRemindersTags = user.boolValue(SettingsKey::readRemindersTags);
    // One entry for each item, events included, so the positions stay equal to the rows. Events
    // get the value that stands for no sort.
    QList<qint64> sorts;
    for (const JVItem &item : std::as_const(m_column.items)) {
        sorts << (item.isTask ? PerItemData::sort(item) : PerItemData::kNoSort);
    }
    const auto values = BoardRegrouping::manualSortValues(m_column.items, sorts, row, context,
                                                          PerItemData::kNoSort);
    if (values.isEmpty())
        return;
    m_edits.setNonActionItemChanged(true);
    // Each entry pairs a row of the column with its new sort value. The upload follows once after
    // the last value and not after each one.
    for (const auto &[member, value] : values)
        PerItemData::saveSort(m_column.items.at(member), value);
    EditNeighbourServices::shared().uploadTasks();
}

// Makes one new task for each title and puts it into the column right away, before the delayed
// refresh reads the items again.
void BoardColumnView::addSubtasksAsTasks(int row, const QStringList &titles)
{
    JVData &data = viewData();
    const BoardColumnValue value =
        BoardColumnValue::current(viewData(), currentViewCode(viewData()), m_column.title);
    for (const QString &title : titles) {
        const std::optional<List> &list = data.currentList();
        if (!list)
            continue;
        auto task = std::make_shared<JVItem>();
        task->isTask = true;
        // The task has no stored counterpart yet, so it gets a fresh identifier, which also serves
        // as its external one.
        task->identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        task->externalIdentifier = task->identifier;
        if (const std::optional<calstore::Calendar> calendar =
                JVDB::shared().defaultCalendarForList(&*list)) {
            task->calendarJVIdentifier =
                JVDB::shared()
                    .listIdentifierForCalendarIdentifier(calendar->calendarIdentifier)
                    .value_or(QString());
            task->calendarTitle = calendar->title;
        }
        const QDateTime now = Clock::currentDateTime();
        task->creationDate = double(toReferenceSeconds(now));
        task->creationDateInt = toReferenceSeconds(now);
        // The default list comes first and the column's value second. In a list column the value
        // then replaces the default; in the other order the default would win.
        m_edits.assignDefaultList(task);
        value.applyToNewTask(m_edits, *task);
        // The prompt may have been open while the column shrank. Row 5 in a column that now has 3
        // items becomes 3, which is the end.
        const int at = std::clamp(row, 0, int(m_column.items.size()));
        m_column.items.owned().insert(at, *task);
        // The table reads the rows it was given: it gets the new ones before anything else.
        reloadModel();
        const JVItem *before = at > 0 ? &m_column.items.at(at - 1) : nullptr;
        const JVItem *after = at + 1 < m_column.items.size() ? &m_column.items.at(at + 1) : nullptr;
        // A task that is alone in the column has no neighbour to be fitted to.
        if (before || after)
            walkSortKeys(m_column.items.owned()[at], before, after);
        m_edits.addNewTask(*task, title);
    }
    reloadModel();
    refreshItemDelay(0.01);
}

// Runs later through the scheduler, so the drop or menu action that asked for it has returned
// before the board reads its items again. The items are asked for before the selection is
// announced.
void BoardColumnView::refreshItemDelay(double seconds)
{
    PerformScheduler::shared().perform(this, PerformNames::refreshItemDelay, seconds, [this] {
        viewData().viewState().requestItemsRefresh();
        viewData().viewState().announceSelectedItems();
    });
}

// Moves the selected cards up by the rules of `cardMoveUp` and returns false if nothing can be
// moved. It passes on both the rows selected in the table and the rows of the pane's selected
// items, because the two can differ.
bool BoardColumnView::moveSelectedUp()
{
    const QList<int> tableRows = selectedItemRows();
    QList<int> cards;
    for (const JVItem &item : viewData().viewState().currentSelectedItems()) {
        for (int row = 0; row < m_column.items.size(); ++row) {
            // Rows already found are skipped, so an identifier that occurs twice finds two rows.
            // With the same identifier in rows 1 and 3 and both selected, the result is 1 and 3
            // and not 1 twice.
            if (m_column.items.at(row).identifier == item.identifier && !cards.contains(row)) {
                cards << row;
                break;
            }
        }
    }
    const auto move = BoardRegrouping::cardMoveUp(int(m_column.items.size()), tableRows, cards);
    if (!move || isMemo())
        return false;
    moveItem(move->rows, move->position);
    refreshItemDelay(0.3);
    // The scrolling waits for one second, well after the refresh at 0.3 seconds, so it looks for
    // the row after the items have been asked for again.
    PerformScheduler::shared().perform(this, PerformNames::scrollToSelected, 1.0,
                                       [this] { scrollToSelected(); });
    return true;
}

// The counterpart of `moveSelectedUp`: the rows are collected in the same way, and only the rule
// for the new position is another one.
bool BoardColumnView::moveSelectedDown()
{
    const QList<int> tableRows = selectedItemRows();
    QList<int> cards;
    for (const JVItem &item : viewData().viewState().currentSelectedItems()) {
        for (int row = 0; row < m_column.items.size(); ++row) {
            if (m_column.items.at(row).identifier == item.identifier && !cards.contains(row)) {
                cards << row;
                break;
            }
        }
    }
    const auto move = BoardRegrouping::cardMoveDown(int(m_column.items.size()), tableRows, cards);
    if (!move || isMemo())
        return false;
    moveItem(move->rows, move->position);
    refreshItemDelay(0.3);
    PerformScheduler::shared().perform(this, PerformNames::scrollToSelected, 1.0,
                                       [this] { scrollToSelected(); });
    return true;
}

// --- menus

QStringList BoardColumnView::menuEntries(int row, bool requireSelection) const
{
    // The memo has a single entry, whatever the row and the selection are.
    if (isMemo())
        return {QStringLiteral("listMemo")};
    if (row < 0 || (requireSelection && !hasSelectedRow()))
        return {};
    const QList<int> selected = selectedItemRows();
    // A row inside the selection stands for the whole selection, and a row outside it stands for
    // itself. With rows 1 and 2 selected, a click on 2 targets both, and a click on 4 targets only
    // 4. `buildContextMenu` must choose its targets by the same rule.
    const QList<int> targets = selected.contains(row) ? selected : QList<int>{row};
    BoardMenuBuilder::Input input;
    for (const JVItem &item : itemsAt(targets))
        (item.isTask ? input.tasks : input.events) << item;
    // The answer to an invitation is only asked for when the target is exactly one event and no
    // task.
    if (input.tasks.isEmpty() && input.events.size() == 1)
        input.participantStatus =
            StoreWriter::shared().currentUserParticipantStatus(input.events.first().identifier);
    // The entry for the today page needs exactly one task. Without a today the 0 for tomorrow is
    // never used, since the condition below fails first.
    if (input.tasks.size() == 1) {
        const std::optional<QDateTime> today = viewData().today();
        const qint64 tomorrow = today ? toReferenceSeconds(today->addDays(1)) : 0;
        input.todayPageItem =
            today && BoardMenuBuilder::qualifiesForTodayPage(input.tasks.first(), tomorrow,
                                                             viewData().currentTodayData());
    }
    // The same quick actions the task list's menu offers, for the first target task.
    input.quickActionCount =
        input.tasks.isEmpty()
            ? 0
            : int(TaskMenuServices::shared()->quickActions(input.tasks.first()).size());
    input.canShare = ShareServices::shared().canShare();
    return BoardMenuBuilder::entries(input);
}

// Fills the menu and remembers its targets in two members, which the actions read when they run.
// It can leave the menu empty, and the caller then has to delete it.
void BoardColumnView::buildContextMenu(QMenu *menu, int row, bool requireSelection)
{
    if (requireSelection && !hasSelectedRow())
        return;
    if (row < 0)
        return;
    post(WindowNotifications::BeforeAction);
    // The targets stay after the menu has closed, because its actions run from the event queue.
    // They are replaced when the next menu is built.
    m_menuTargetReminders.clear();
    m_menuTargetEvents.clear();
    const QList<int> selected = selectedItemRows();
    for (const JVItem &item : itemsAt(selected.contains(row) ? selected : QList<int>{row}))
        (item.isTask ? m_menuTargetReminders : m_menuTargetEvents) << item;
    const QStringList entries = menuEntries(row, requireSelection);
    // -1 means that there is no single event to ask about, so no answer gets a check mark.
    const int status = m_menuTargetReminders.isEmpty() && m_menuTargetEvents.size() == 1
                           ? StoreWriter::shared().currentUserParticipantStatus(
                                 m_menuTargetEvents.first().identifier)
                           : -1;
    QList<TaskMenuServices::QuickActionEntry> quickActions;
    QMap<TaskMenuServices::QuickActionEntry::Group, QMenu *> groupMenus;
    for (const QString &entry : entries) {
        if (entry == QLatin1String("-")) {
            menu->addSeparator();
            continue;
        }
        if (entry == QLatin1String("lists")) {
            QMenu *lists = menu->addMenu(BoardMenuBuilder::title(entry));
            lists->menuAction()->setData(entry);
            fillListsMenu(lists);
            continue;
        }
        if (entry.startsWith(QLatin1String("quickAction:"))) {
            // Fetched once, at the first such entry. It must be the same task that `menuEntries`
            // counted the actions for, the first target task, because the number in
            // "quickAction:2" is a position in this list.
            if (quickActions.isEmpty() && !m_menuTargetReminders.isEmpty())
                quickActions =
                    TaskMenuServices::shared()->quickActions(m_menuTargetReminders.first());
            const int index = entry.section(QLatin1Char(':'), 1).toInt();
            // A number beyond the list is skipped, which covers the case that the actions changed
            // between the two calls.
            if (index < 0 || index >= quickActions.size())
                continue;
            const TaskMenuServices::QuickActionEntry &quickAction = quickActions.at(index);
            // In words, in the submenu of what it changes (dates, priority, the others), as
            // the task list's menu offers it: Dates and Priority before the others.
            using Group = TaskMenuServices::QuickActionEntry::Group;
            // All submenus are made at the first quick action, and only for groups that have an
            // entry. If action 0 belonged to `Other` and action 1 to `Dates`, making them on
            // demand would put `Other` first.
            if (groupMenus.isEmpty()) {
                for (const Group group : {Group::Dates, Group::Priority, Group::Other}) {
                    for (const QString &other : entries) {
                        if (!other.startsWith(QLatin1String("quickAction:")))
                            continue;
                        const int at = other.section(QLatin1Char(':'), 1).toInt();
                        if (at < 0 || at >= quickActions.size() ||
                            quickActions.at(at).group != group || groupMenus.contains(group))
                            continue;
                        QMenu *submenu = menu->addMenu(TaskMenuServices::groupTitle(group));
                        submenu->setObjectName(TaskMenuServices::groupObjectName(group));
                        groupMenus.insert(group, submenu);
                    }
                }
            }
            QMenu *submenu = groupMenus.value(quickAction.group, menu);
            QAction *action = submenu->addAction(Mnemonics::escaped(
                TaskMenuServices::menuTitle(quickAction, int(m_menuTargetReminders.size()))));
            // The action carries the quick action's identifier, looked up again when it fires.
            const QString identifier = quickAction.identifier;
            action->setData(QString(QStringLiteral("quickAction:") + identifier));
            // The action runs from the event queue, and its callback may come later still. The
            // column can be gone by then, so the pointer is tested again at each stage.
            QPointer<BoardColumnView> self(this);
            connect(action, &QAction::triggered, this, [self, identifier] {
                QMetaObject::invokeMethod(
                    self,
                    [self, identifier] {
                        if (!self)
                            return;
                        TaskMenuServices::shared()->runQuickAction(
                            identifier, self->m_menuTargetReminders, self->window(), [self] {
                                if (self)
                                    self->refreshItemDelay(0.1);
                            });
                    },
                    Qt::QueuedConnection);
            });
            continue;
        }
        if (entry == QLatin1String("share")) {
            // The one target task's text, as "Copy" puts it on the clipboard.
            const JVItem task = m_menuTargetReminders.value(0);
            // Without a share menu the entry is left out.
            if (QMenu *share = ShareServices::shared().shareMenuForText(
                    task.title, TaskRendering::sharePlainText({task}), menu)) {
                share->setTitle(BoardMenuBuilder::title(entry));
                share->menuAction()->setData(entry);
                menu->addMenu(share);
            }
            continue;
        }
        QAction *action = menu->addAction(BoardMenuBuilder::title(entry));
        action->setData(entry);
        // The answer already given is shown with a check mark, by the codes 2 for accept, 4 for
        // maybe and 3 for decline. `runMenuEntry` sets the same codes.
        if ((entry == QLatin1String("accept") && status == 2) ||
            (entry == QLatin1String("maybe") && status == 4) ||
            (entry == QLatin1String("decline") && status == 3)) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        connect(action, &QAction::triggered, this, [this, entry] {
            // Changes run after the menu has closed.
            QMetaObject::invokeMethod(
                this, [this, entry] { runMenuEntry(entry); }, Qt::QueuedConnection);
        });
    }
}

void BoardColumnView::fillListsMenu(QMenu *menu)
{
    JVDB &store = JVDB::shared();
    const QList<calstore::Calendar> every =
        store.allRemindersLists().value_or(QList<calstore::Calendar>());
    // Only the lists chosen in the selection are offered. If there is no selection, or it leads to
    // no list, all of them are, so the submenu does not end up empty just because of the
    // selection.
    const std::optional<CalendarSelection> selected = store.selectedRemindersLists();
    QList<calstore::Calendar> lists = selected ? selected->resolve(every) : every;
    if (lists.isEmpty())
        lists = every;
    // The task holds its own kind of list identifier, which has to be translated before it can be
    // compared with a calendar's. With several target tasks no list is checked, as they may be in
    // different ones.
    const QString current = m_menuTargetReminders.size() == 1
                                ? store.calendarMaps().calendarIdentifiers.value(
                                      m_menuTargetReminders.first().calendarJVIdentifier)
                                : QString();
    int tag = 0;
    for (const calstore::Calendar &calendar : std::as_const(lists)) {
        QAction *action = menu->addAction(Mnemonics::escaped(calendar.title));
        action->setData(QStringLiteral("list:%1").arg(tag++));
        action->setCheckable(true);
        action->setChecked(!current.isEmpty() && calendar.calendarIdentifier == current);
        const calstore::Calendar chosen = calendar;
        connect(action, &QAction::triggered, this, [this, chosen] {
            // A copy, because `changeList` works on the task it is given, and the remembered
            // targets should stay as they were.
            QList<JVItem> targets = m_menuTargetReminders;
            for (JVItem &task : targets)
                m_edits.changeList(task, chosen);
            refreshItemDelay(0.1);
        });
    }
}

// Opens the menu without a mouse position: it appears at the centre of the topmost selected row.
// If that row belongs to a larger selection, the menu applies to all of it.
void BoardColumnView::showContextMenuForSelectedRow()
{
    const int row = selectedRow();
    if (row < 0 || isMemo())
        return;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    buildContextMenu(menu, row, true);
    // An empty menu is never shown and so never deletes itself.
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    m_menu = menu;
    Mnemonics::keepGiven(menu);
    const QRect rect = m_table->visualRect(m_model->index(tableRow(row)));
    menu->popup(m_table->viewport()->mapToGlobal(rect.center()));
}

// Works on the targets remembered by `buildContextMenu`, not on the present selection. An entry
// that does not fit the number or kind of the targets does nothing.
void BoardColumnView::runMenuEntry(const QString &entry, int)
{
    // Copies, so a menu built while this entry still runs cannot change its targets.
    const QList<JVItem> tasks = m_menuTargetReminders;
    const QList<JVItem> events = m_menuTargetEvents;
    if (entry == QLatin1String("complete") || entry == QLatin1String("incomplete")) {
        // Every target task, on screen or not, through the edit transactions.
        const bool complete = entry == QLatin1String("complete");
        post(WindowNotifications::BeforeAction);
        for (const JVItem &task : tasks) {
            // Tasks already in the wanted state are skipped, so in a mixed selection only the
            // others are changed.
            if (task.isCompleted != complete)
                m_edits.checkTask(std::make_shared<JVItem>(task), complete);
        }
        // One sound for the whole action, however many tasks it completed, and none for marking as
        // incomplete.
        if (complete && JVUser::shared().boolValue(SettingsKey::sound1))
            NotificationServices::shared().soundEffect(3);
    } else if (entry == QLatin1String("skip") && !tasks.isEmpty()) {
        JVItem task = tasks.first();
        m_edits.skipRecurrenceTaskAction(task);
        refreshItemDelay(0.1);
    } else if (entry == QLatin1String("todayPage") && !tasks.isEmpty()) {
        TodayPageAdding::addItemToTodayPage(viewData(), tasks.first());
    } else if (entry == QLatin1String("copyLink") && tasks.size() == 1) {
        QApplication::clipboard()->setText(QStringLiteral("jorvane3://task?identifier=") +
                                           tasks.first().externalIdentifier);
    } else if (entry == QLatin1String("copy") && tasks.size() == 1) {
        QApplication::clipboard()->setText(TaskRendering::sharePlainText(tasks));
    } else if (entry == QLatin1String("taskToList") && !tasks.isEmpty()) {
        const QString identifier = StoreWriter::shared().makeListFromSubtasks(tasks.first());
        // An empty identifier means that no list was made, so there is nothing to jump to.
        if (!identifier.isEmpty()) {
            const QVariantMap favourite{{QStringLiteral("identifier"), identifier},
                                        {QStringLiteral("view"), 0}};
            // The new list is shown two seconds later, unless the user chose another list
            // meanwhile. The window waits for it, not this column: a refresh of the board that
            // takes a column away (the subtasks leave the list) must not take the jump with it.
            const JVData *data = &viewData();
            const auto shownList = [data]() -> std::optional<QString> {
                const std::optional<List> &list = data->currentList();
                return list ? list->identifier : std::nullopt;
            };
            // `shown` is worked out now, while the call of `shownList` inside the function runs
            // two seconds later. The comparison of the two tells whether the user has gone to
            // another list.
            PerformScheduler::shared().perform(
                window(), PerformNames::openFav, 2.0, [favourite, shownList, shown = shownList()] {
                    if (shownList() != shown)
                        return;
                    NotificationCenter::defaultCenter().post(
                        QString(WindowNotifications::FavSelected), nullptr, favourite);
                });
        }
    } else if (entry == QLatin1String("duplicateAsEvent")) {
        for (const JVItem &task : tasks)
            StoreWriter::shared().addEventFromItem(task);
        refreshItemDelay(0.1);
    } else if (entry == QLatin1String("delete")) {
        if (!tasks.isEmpty())
            PaneOperations(m_edits).deleteItemsWithConfirmation(tasks, window(), false,
                                                                &viewData().viewState());
    } else if ((entry == QLatin1String("accept") || entry == QLatin1String("maybe") ||
                entry == QLatin1String("decline")) &&
               events.size() == 1) {
        const int status = entry == QLatin1String("accept")  ? 2
                           : entry == QLatin1String("maybe") ? 4
                                                             : 3;
        StoreWriter::shared().setCurrentUserParticipantStatus(events.first().identifier, status);
    } else if (entry == QLatin1String("hide") && events.size() == 1) {
        HiddenEventHiding::hideCalendarEvent(events.first());
        JVDB::shared().refreshData();
    } else if (entry == QLatin1String("duplicate")) {
        for (const JVItem &event : events) {
            // An event that the store no longer finds is passed over, and the others are still
            // duplicated.
            if (const auto found = JVDB::shared().eventOccurrenceForItem(event.identifier, &event))
                StoreWriter::shared().duplicateEvent(*found);
        }
        refreshItemDelay(0.1);
    } else if (entry == QLatin1String("duplicateAsTask")) {
        for (const JVItem &event : events) {
            ItemPtr task = m_edits.duplicateTask(event, true);
            // The copy can be null, and only a real one is added as a task.
            if (task)
                m_edits.addNewTask(*task, task->title);
        }
        refreshItemDelay(0.1);
    }
}

// --- clipboard

void BoardColumnView::copySelection()
{
    const QList<JVItem> selected = viewData().viewState().currentSelectedItems();
    if (selected.isEmpty())
        return;
    // The program's own copy: a paste here or anywhere else in the program makes copies of the
    // tasks, never new tasks from their text.
    TaskClipboard::copyItems(selected);
}

void BoardColumnView::paste()
{
    // Task references are taken only from a clipboard this process filled.
    const QStringList identifiers = TaskClipboard::ownTaskIdentifiers();
    // Once there are identifiers of our own, the clipboard's text is not used, even if none of the
    // tasks exists any more.
    if (!identifiers.isEmpty()) {
        JVData &state = viewData();
        for (const QString &identifier : identifiers) {
            const JVItem *source = storeTask(identifier);
            if (!source)
                continue;
            JVItem copy = *source;
            // The view and the column's title go along, so the copy can take its place by the
            // column it is pasted into and not only by its source.
            m_edits.addCopiedTask(copy, {.view = currentViewCode(viewData()),
                                         .day = state.currentDate(),
                                         .viewDate = state.currentDate(),
                                         .list = state.currentList(),
                                         .columnTitle = m_column.title});
        }
        refreshItemDelay(0.1);
        return;
    }
    const QString text = TaskClipboard::text();
    // Null means that the clipboard has no text at all.
    if (text.isNull())
        return;
    BoardPasteRunner::paste(viewData(), text, window());
}

// --- add button

void BoardColumnView::handleAddButton(bool rightClick)
{
    const int view = currentViewCode(viewData());
    // Only a right click on a date board opens the menu. All other clicks store the column as the
    // context for a new task first and then ask for the window, so the context is in place when
    // the signal arrives.
    if (!isViewCode(view, ViewKind::BoardByDate) || !rightClick) {
        NewTaskContext::setNewTaskContextForSection(view, m_column.title, viewData().today());
        emit openNewTaskWindowRequested();
        return;
    }
    openAddMenu();
}

void BoardColumnView::openAddMenu()
{
    m_addingSelectedDate = BoardColumnValue::dayOfColumn(
        m_column.title, viewData().today(), JVUser::shared().integer(SettingsKey::boardDateDays));
    // A column without a day, such as "No Due Date", has nothing to offer in this menu, so none
    // opens.
    if (!m_addingSelectedDate)
        return;
    const QString date = JVFormatter::shared().dateOnlyFormatter().string(*m_addingSelectedDate);
    auto *menu = new QMenu(tr("Add"), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("boardAddMenu"));
    // The actions capture this copy and not the member, which the next opening of the menu
    // overwrites.
    const QDateTime day = *m_addingSelectedDate;
    menu->addAction(tr("Add New Task") + QStringLiteral(": ") + date, this,
                    [this, day] { emit openNewTaskWindowWithDateRequested(day); });
    menu->addAction(tr("Add New Event") + QStringLiteral(": ") + date, this,
                    [this, day] { emit openNewEventSheetRequested(day); });
    QMenu *templates = menu->addMenu(tr("Templates") + QStringLiteral(": ") + date);
    const QVariantList stored = JVUser::shared().array(SettingsKey::templates);
    // A template is started by its position in the stored array. An entry without a text title is
    // therefore still listed, with an empty name, and the positions stay right.
    for (int i = 0; i < stored.size(); ++i) {
        const QVariant title = stored.at(i).toMap().value(QStringLiteral("title"));
        templates->addAction(
            title.typeId() == QMetaType::QString ? title.toString() : QString(), this,
            [this, i, day] { TaskTemplateRunner::start(i, day, viewData().currentList()); });
    }
    m_menu = menu;
    menu->popup(m_addButton->mapToGlobal(QPoint(0, 0)));
}

void BoardColumnView::deleteSelection()
{
    const QList<JVItem> &selected = viewData().viewState().currentSelectedItems();
    if (selected.isEmpty())
        return;
    PaneOperations(m_edits).deleteItemsWithConfirmation(selected, window(), false,
                                                        &viewData().viewState());
}

// Opens a sheet and returns at once; the memo is changed in the function that runs when the sheet
// has finished. Without a current list there is no memo to edit.
void BoardColumnView::editListMemo()
{
    const std::optional<List> list = viewData().currentList();
    if (!list)
        return;
    auto *sheet =
        new QMessageBox(QMessageBox::Information, tr("List Memo"),
                        tr("List Memo") + QStringLiteral(": ") + list->title.value_or(QString()),
                        QMessageBox::Save | QMessageBox::Cancel, window());
    sheet->setObjectName(QStringLiteral("listMemoSheet"));
    auto *field = new QLineEdit(list->memo, sheet);
    field->setObjectName(QStringLiteral("listMemoField"));
    field->setMinimumWidth(290);
    field->setAlignment(Qt::AlignCenter);
    // A message box lays out its parts in a grid, so the field can be put into it, from column 1
    // to the last one.
    if (auto *grid = qobject_cast<QGridLayout *>(sheet->layout()))
        grid->addWidget(field, 1, 1, 1, grid->columnCount() - 1);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    const QString identifier = list->identifier.value_or(QString());
    connect(sheet, &QMessageBox::finished, this, [this, field, identifier](int result) {
        // Cancel and the Escape key end up here and change nothing.
        if (result != QMessageBox::Save)
            return;
        JVData &data = viewData();
        std::optional<List> shown = data.currentList();
        // The current list is read again, because time has passed since the sheet opened. An
        // unchanged text causes no write and no refresh.
        if (!shown || shown->memo == field->text())
            return;
        shown->memo = field->text();
        data.viewState().setCurrentList(shown);
        // The view state and the store each hold the list as a value, so the memo has to be set in
        // both. The store's lists are changed in a copy and then handed back.
        QList<List> lists = JVDB::shared().listsArray();
        for (List &stored : lists) {
            if (stored.identifier && *stored.identifier == identifier)
                stored.memo = field->text();
        }
        JVDB::shared().setListsArray(lists);
        data.viewState().requestItemsRefresh();
        // The lists are saved at once only with automatic sync switched on.
        if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
            JVDB::shared().saveLists();
    });
    sheet->open();
    field->setFocus();
}

} // namespace jv
