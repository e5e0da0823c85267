// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindowPaneWidgets.h"

#include "rendering/PrintOptions.h"
#include "rendering/TaskRendering.h"

#include "AppLog.h"
#include "Appearance.h"
#include "FavouritesEditorOpener.h"
#include "LaunchTimer.h"
#include "LinkOpener.h"
#include "NewTaskEntry.h"
#include "PreferencesWindowServices.h"
#include "ShareMenu.h"
#include "compute/ViewTexts.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "lists/AddListDialog.h"
#include "lists/AddSmartListDialog.h"
#include "views/DateStripDrop.h"
#include "views/DateStripView.h"
#include "window/MainWindow.h"
#include "window/MainWindowServices.h"
#include "window/SidebarModel.h"
#include "window/SidebarRows.h"
#include "window/SidebarTargeting.h"
#include "window/SidebarView.h"
#include "window/SplitView.h"
#include "window/TaskListModel.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>

namespace jv {

TaskListTheme taskListThemeFromAppearance()
{
    const Appearance &appearance = Appearance::sharedInstance();
    TaskListTheme theme = TaskListTheme::fromPalette(QApplication::palette(), QApplication::font());
    // The font sizes of the appearance settings scale the list's fonts: the registered sizes
    // (title 15, details 11) give the desktop's, a larger choice larger ones.
    const auto scaled = [](QFont font, const QFont &chosen, double registered) {
        if (chosen.pointSizeF() > 0 && font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * chosen.pointSizeF() / registered);
        return font;
    };
    theme.titleFont = scaled(theme.titleFont, appearance.titleFont(), 15.0);
    theme.detailFont = scaled(theme.detailFont, appearance.detailFont(), 11.0);
    theme.currentTheme = appearance.currentTheme();
    theme.backgroundColor = appearance.backgroundColor();
    theme.labelColor = appearance.textColor();
    theme.secondaryLabelColor = appearance.subTextColor();
    theme.subBackgroundBorderColor = appearance.subBackgroundBorderColor();
    theme.highlightSectionTitleColor = appearance.highlightSectionTitleColor();
    theme.highlightTitleColor = appearance.highlightTitleColor();
    theme.rawTextColor = appearance.rawTextColor();
    return theme;
}

SidebarPaneWidget::SidebarPaneWidget(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : SidebarWidget(viewState, edits, parent)
{
    const auto splitView = [this]() -> SplitView * {
        auto *window = qobject_cast<MainWindow *>(this->window());
        return window ? window->splitView() : nullptr;
    };
    connect(this, &SidebarWidget::focusMidPaneRequested, this, [splitView] {
        if (SplitView *split = splitView())
            split->focusMidPane();
    });
    connect(this, &SidebarWidget::newTaskRequested, this,
            [] { MainWindowServices::shared().openNewTaskWindow(); });
    connect(this, &SidebarWidget::todayPageRequested, this,
            [] { MainWindowServices::shared().openPage(4); });
    // The Next page and the goals window of the bar's buttons.
    connect(this, &SidebarWidget::nextPageRequested, this,
            [] { MainWindowServices::shared().openPage(5); });
    connect(this, &SidebarWidget::goalsRequested, this,
            [] { MainWindowServices::shared().openPage(2); });
    // The Next dot follows the running focus period, whoever starts or ends it.
    connect(&viewState.viewState(), &ViewState::focusRunningChanged, this,
            &SidebarWidget::refreshNextDot);
    connect(this, &SidebarWidget::newEventRequested, this,
            [] { MainWindowServices::shared().openNewEventSheet(); });
    connect(this, &SidebarWidget::listEditorRequested, this, &SidebarPaneWidget::openListEditor);
    // "Share List" of a row: the share menu of the list it made current, at that row.
    connect(this, &SidebarWidget::shareListRequested, this, [this, splitView](const QRect &rect) {
        if (SplitView *split = splitView())
            split->shareCurrentList(view()->viewport(), rect);
    });
    // The window floats or stops floating as the switch now says.
    connect(this, &SidebarWidget::keepWindowInFrontChanged, this, [this] {
        if (auto *window = qobject_cast<MainWindow *>(this->window()))
            window->applyKeepWindowInFront();
    });
    connect(this, &SidebarWidget::preferencesRequested, this,
            [] { PreferencesWindowServices::openWindow(); });
    // The gear menu is made when it opens, so its Ctrl+, works only while it is open: the
    // Edit menu's "Preferences" (AppMenus) keeps the key for the window.
    // The Reports page and the favourites editor are not part of this program yet: their
    // buttons and items stay hidden.
    for (const Offer command : {Offer::Reports, Offer::FavouritesEditor})
        setOffered(command, false);
    // "Edit Favorites" opens the favourites editor over the window.
    setOffered(Offer::FavouritesEditor, true);
    connect(this, &SidebarWidget::favouritesEditorRequested, this,
            [this] { openFavouritesEditor(window()); });
    // The Reports button opens the reports sheet.
    setOffered(Offer::Reports, true);
    connect(this, &SidebarWidget::reportsRequested, this,
            [] { MainWindowServices::shared().openPage(3); });
}

QStringList SidebarPaneWidget::listTitles() const
{
    QStringList titles;
    for (const List &list : model()->lists()) {
        if (list.title && !list.title->isEmpty())
            titles << *list.title;
    }
    return titles;
}

int SidebarPaneWidget::rowCount() const
{
    return model()->rowCount();
}

int SidebarPaneWidget::rowOfList(const QString &identifier) const
{
    return SidebarTargeting::rowWithIdentifier(model()->lists(), identifier, false).value_or(-1);
}

bool SidebarPaneWidget::isSelectableRow(int row) const
{
    const List *list = model()->list(row);
    return list && SidebarRows::isSelectable(*list);
}

void SidebarPaneWidget::openListEditor(ListType kind, const QString &identifier)
{
    QWidget *parent = window();
    const List *existing = nullptr;
    if (!identifier.isEmpty()) {
        for (const List &list : model()->lists()) {
            if (list.identifier == identifier) {
                existing = &list;
                break;
            }
        }
        if (!existing)
            return; // the list went while the menu was open
    }
    ViewState &state = viewData().viewState();
    if (kind == ListType::Single) {
        if (existing)
            AddListDialog::openEditRemindersList(state, *existing, parent);
        else
            AddListDialog::openNewRemindersList(state, parent);
    } else if (existing) {
        AddSmartListDialog::openEditSmartList(state, *existing, parent);
    } else {
        AddSmartListDialog::openNewSmartList(state, parent);
    }
}

TaskListPaneWidget::TaskListPaneWidget(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : TaskListPage(viewState, edits, parent)
{
    setFollowsListChanges(false);
    setTheme(taskListThemeFromAppearance());
    tableView()->viewport()->installEventFilter(this);
    // For the end-to-end tests and bug reports (debug level of "jv.app"): the tasks the list
    // selected, so keys are typed only once the chosen task is the selection, and where on the
    // screen its first row is, so that a test can point at it.
    connect(tableView()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!lcApp().isDebugEnabled())
            return;
        QStringList identifiers;
        for (const JVItem &item : JVData::shared().viewState().currentSelectedItems())
            identifiers << item.identifier;
        const QAbstractItemView *table = tableView();
        const QRect row = table->visualRect(table->selectionModel()->selectedRows().value(0));
        const QPoint centre = table->viewport()->mapToGlobal(row.center());
        qCDebug(lcApp, "list selects %s (row at %d,%d)",
                qPrintable(identifiers.join(QLatin1Char(' '))), centre.x(), centre.y());
    });
    connect(this, &TaskListPage::openNewTaskWindowRequested, this,
            [] { MainWindowServices::shared().openNewTaskWindow(); });
    connect(this, &TaskListPage::openNewTaskWindowWithDateRequested, this,
            [](const QDateTime &day) { NewTaskEntry::openNewTaskWindowWithDate(day, false); });
    // A section header's "Add New Event" stands for its whole day.
    connect(this, &TaskListPage::openNewEventSheetRequested, this, [](const QDateTime &day) {
        MainWindowServices::shared().openNewEventSheetWithDate(day, true, false);
    });
    connect(this, &TaskListPage::openLinkRequested, this, &TaskListPaneWidget::openLink);
    const auto splitView = [this]() -> SplitView * {
        auto *window = qobject_cast<MainWindow *>(this->window());
        return window ? window->splitView() : nullptr;
    };
    connect(this, &TaskListPage::focusListPaneRequested, this, [splitView] {
        if (SplitView *split = splitView())
            split->focusListPane();
    });
    connect(this, &TaskListPage::focusDetailPaneRequested, this, [splitView] {
        if (SplitView *split = splitView())
            split->focusDetailPane();
    });
}

void TaskListPaneWidget::applyAppearance()
{
    setTheme(taskListThemeFromAppearance());
    TaskListPage::applyAppearance();
}

void TaskListPaneWidget::focusTable()
{
    tableView()->setFocus();
}

bool TaskListPaneWidget::eventFilter(QObject *watched, QEvent *event)
{
    // A double click (its first click already chose the row) goes on to the task's detail.
    // Read from the viewport: the selection the first click publishes reloads the rows, which
    // leaves the table no pressed row to report a double click on.
    if (event->type() == QEvent::MouseButtonDblClick && watched == tableView()->viewport() &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (auto *window = qobject_cast<MainWindow *>(this->window()))
            window->splitView()->focusDetailPane();
    }
    // The sidebar painted anew (a list added, duplicated or moved there while the task rows
    // stay as they are): its rows' places are reported too.
    if (event->type() == QEvent::Paint && watched != tableView()->viewport()) {
        reportPlaces();
        return TaskListPage::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Paint && watched == tableView()->viewport()) {
        QStringList lists;
        for (const List &list : JVDB::shared().listsArray()) {
            if (list.type != ListType::Blank && list.title && !list.title->isEmpty())
                lists << *list.title;
        }
        const QString summary = QStringLiteral("%1 tasks; lists: %2")
                                    .arg(tasksCount())
                                    .arg(lists.join(QStringLiteral(", ")));
        // The first paint of what the store holds is reported once per run (the start benchmark
        // reads it); later changes of what the window shows are reported as they come.
        static bool launchPaintReported = false;
        const int shown = tasksCount();
        if (!launchPaintReported && (shown > 0 || StoreBridge::shared().tasksUpdated())) {
            launchPaintReported = true;
            m_paintedSummary = summary;
            qCInfo(lcApp, "window painted after %lld ms: %s", LaunchTimer::elapsedMilliseconds(),
                   qPrintable(summary));
        } else if (summary != m_paintedSummary) {
            m_paintedSummary = summary;
            qCInfo(lcApp, "window shows %s", qPrintable(summary));
        }
        reportPlaces();
    }
    return TaskListPage::eventFilter(watched, event);
}

void TaskListPaneWidget::reportPlaces()
{
    // For the end-to-end tests and bug reports (debug level of "jv.app"): where on the screen
    // the shown task rows and their completion circles, the sidebar's lists and the strip's days
    // are, so that a drag or a click can be aimed at them. Reported when it changes.
    if (!lcApp().isDebugEnabled())
        return;
    // "@x,y/h": the centre of the place and its height.
    const auto at = [](const QWidget *widget, const QRect &rect) {
        const QPoint global = widget->mapToGlobal(rect.center());
        return QStringLiteral("@%1,%2/%3").arg(global.x()).arg(global.y()).arg(rect.height());
    };
    QStringList places;
    QTreeView *table = tableView();
    QWidget *viewport = table->viewport();
    for (QModelIndex index = table->indexAt(QPoint(1, 1)); index.isValid();
         index = table->indexBelow(index)) {
        const QRect rect = table->visualRect(index);
        if (rect.top() > viewport->height())
            break;
        if (TaskListModel::Kind(index.data(TaskListModel::KindRole).toInt()) ==
            TaskListModel::Kind::Memo)
            places << QStringLiteral("memo ") + index.data(Qt::DisplayRole).toString() +
                          at(viewport, rect);
        const QString identifier = index.data(TaskListModel::IdentifierRole).toString();
        if (identifier.isEmpty())
            continue;
        places << QStringLiteral("task ") + identifier + at(viewport, rect);
        const QRect circle = checkCircleRect(index);
        if (circle.isValid())
            places << QStringLiteral("check ") + identifier + at(viewport, circle);
    }
    if (const auto *sidebar = window()->findChild<SidebarPaneWidget *>()) {
        const QListView *lists = sidebar->view();
        if (m_watchedSidebar != lists->viewport()) {
            m_watchedSidebar = lists->viewport();
            m_watchedSidebar->installEventFilter(this);
        }
        for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
            const List *list = sidebar->model()->list(row);
            const QRect rect = lists->visualRect(sidebar->model()->index(row, 0));
            if (list && list->title && !list->title->isEmpty() && rect.isValid() &&
                !lists->isRowHidden(row))
                places << QStringLiteral("list ") + *list->title + at(lists->viewport(), rect);
        }
        // The highlighted row of the sidebar and the title the status line shows.
        const int selected = sidebar->selectedRow();
        const List *highlighted = selected >= 0 ? sidebar->model()->list(selected) : nullptr;
        const QRect selectedRect =
            highlighted ? lists->visualRect(sidebar->model()->index(selected, 0)) : QRect();
        if (highlighted && highlighted->title && selectedRect.isValid())
            places << QStringLiteral("selected ") + *highlighted->title +
                          at(lists->viewport(), selectedRect);
    }
    if (const QLabel *status = bottomViewLabel(); status && status->isVisible())
        places << QStringLiteral("status ") + status->text() + at(status, status->rect());
    for (const DateStripView *strip : window()->findChildren<DateStripView *>()) {
        if (!strip->isVisible() || strip->kind() != ViewKind::Week)
            continue;
        for (int cell = 0; cell < 7; ++cell) {
            const std::optional<QDateTime> day =
                DateStripDrop::targetMoment(JVData::shared(), ViewKind::Week, cell);
            if (day)
                places << QStringLiteral("day ") + day->date().toString(Qt::ISODate) +
                              at(strip, strip->cellRect(cell));
        }
    }
    const QString report = places.join(QStringLiteral("; "));
    if (report != m_reportedPlaces) {
        m_reportedPlaces = report;
        qCDebug(lcApp, "places: %s", qPrintable(report));
    }
}

void TaskListPaneWidget::openLink(const ItemLink &link)
{
    LinkOpener::openItemLink(window(), link);
}

void TaskListPaneWidget::shareList(QWidget *anchor, const QRect &rect)
{
    // The styled text holds what a printed page of the list holds: the memo, the section titles
    // and the tasks with their list names.
    shareCurrentList(anchor, rect, printableRows(), printPageSwitches(PrintOptions::stored()));
}

void shareCurrentList(QWidget *anchor, const QRect &rect)
{
    QList<PageEntry> entries;
    for (const JVItem &item : JVData::shared().currentListItems())
        entries.append(PageEntry::ofItem(item));
    const PrintOptions options = PrintOptions::stored();
    PageSwitches switches;
    switches.showMemo = options.showListMemo;
    switches.showSectionTitles = options.showSectionTitle;
    shareCurrentList(anchor, rect, entries, switches);
}

void shareCurrentList(QWidget *anchor, const QRect &rect, const QList<PageEntry> &entries,
                      const PageSwitches &switches)
{
    if (!anchor)
        return;
    const JVData &data = JVData::shared();
    const QString subject = ViewTexts::currentViewTitle().value_or(
        data.currentList() ? data.currentList()->title.value_or(QString()) : QString());
    const QString styled = TaskRendering::styledHtmlForSections(
        subject, ViewTexts::currentViewCountText().value_or(QString()), entries, switches);
    QMenu *menu = ShareMenu::shareMenuForText(
        subject, TaskRendering::sharePlainText(data.currentListItems()), anchor, styled);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(anchor->mapToGlobal(rect.bottomLeft()));
}

} // namespace jv
