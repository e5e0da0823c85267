// SPDX-License-Identifier: GPL-3.0-or-later

#include "DebugTrace.h"

#include "AppLog.h"
#include "editors/DetailEditor.h"
#include "editors/QuickActionStrip.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "pages/TodayPage.h"
#include "pages/TodayPageDelegate.h"
#include "pages/TodayPageModel.h"
#include "platform/DateConversion.h"
#include "views/BoardColumnTable.h"
#include "views/BoardColumnView.h"
#include "window/TaskListModel.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>

namespace jv {

namespace {

QString at(const QString &what, const QString &text, const QPoint &global)
{
    return QStringLiteral("%1 \"%2\" at %3,%4").arg(what, text).arg(global.x()).arg(global.y());
}

// As `at`, with the place also within the native window that shows it: that place holds
// wherever the window manager puts the window, also when it moves the window after the
// widget was drawn.
QString atInWindow(const QString &what, const QString &text, const QWidget *widget,
                   const QPoint &local)
{
    const QWidget *window = widget->window();
    const QPoint inWindow = widget->mapTo(window, local);
    return at(what, text, widget->mapToGlobal(local)) + QStringLiteral(" (in window %1 at %2,%3)")
                                                            .arg(qulonglong(window->winId()))
                                                            .arg(inWindow.x())
                                                            .arg(inWindow.y());
}

} // namespace

void DebugTrace::installOnce()
{
    static bool installed = false;
    if (installed || !lcApp().isDebugEnabled() || !qApp)
        return;
    installed = true;
    qApp->installEventFilter(new DebugTrace(qApp));
    QObject::connect(&JVDB::shared(), &JVDB::tasksPublished, qApp, [] {
        qCDebug(lcApp, "tasks published (%lld, %s)", qlonglong(JVDB::shared().tasksArray().size()),
                JVDB::shared().hasPublishedTasks() ? "fetched" : "kept");
    });
}

bool DebugTrace::eventFilter(QObject *watched, QEvent *event)
{
    // The items of the window's bar once it has laid them out, in their order.
    if (event->type() == QEvent::LayoutRequest) {
        if (auto *bar = qobject_cast<QWidget *>(watched);
            bar && bar->objectName() == QLatin1String("windowBar") && bar->layout()) {
            QStringList names;
            for (int i = 0; i < bar->layout()->count(); ++i) {
                const QWidget *item = bar->layout()->itemAt(i)->widget();
                if (item && !item->isHidden())
                    names << item->objectName();
            }
            qCDebug(lcApp, "window bar: %s", qPrintable(names.join(QLatin1Char(' '))));
        }
    }
    if (event->type() == QEvent::Show) {
        // The Today page opened before the store's first fetch waits with its loading text.
        if (auto *label = qobject_cast<QLabel *>(watched);
            label && label->objectName() == QLatin1String("todayLoading"))
            qCDebug(lcApp, "today page loading: \"%s\"", qPrintable(label->text()));
        if (auto *dialog = qobject_cast<QDialog *>(watched); dialog && dialog->isWindow()) {
            qCDebug(lcApp, "dialog \"%s\" shown in window %llu", qPrintable(dialog->objectName()),
                    qulonglong(dialog->winId()));
        }
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            // The sidebar's row menu: the list the middle pane shows as it opens, so that a test
            // sees whether the click that opened it changed the list shown.
            if (menu->title() == QLatin1String("ListActions")) {
                const std::optional<List> &shown = JVData::shared().currentList();
                qCDebug(lcApp, "list menu opens over the list shown: \"%s\"",
                        qPrintable(shown ? shown->title.value_or(QString()) : QString()));
            }
            // A menu shown again logs its items again: the test waits for the newest.
            m_logged.remove(menu);
        }
    }
    // The items of a menu once it is painted: the server has put it on the screen, so a click
    // at an item's place reaches the menu, not the window under it (a menu logged as it was
    // asked to show could still be unmapped on a loaded machine).
    if (event->type() == QEvent::Paint) {
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            QStringList lines;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator() || action->text().isEmpty() || !action->isVisible())
                    continue;
                // The text as the menu shows it: without the mnemonic's marker, which the menus
                // add when they open ("&&" is a shown ampersand).
                QString shown = action->text();
                shown.replace(QStringLiteral("&&"), QStringLiteral("\u0001"));
                shown.remove(QLatin1Char('&'));
                shown.replace(QStringLiteral("\u0001"), QStringLiteral("&"));
                lines << at(QStringLiteral("menu item"), shown,
                            menu->mapToGlobal(menu->actionGeometry(action).center()));
            }
            logChanged(menu, lines);
        }
    }
    if (event->type() == QEvent::Show)
        return false;
    // Where a press on a board column lands and which column takes a drop: a test that drags
    // a card reads from these whether its press met the card and where the card went.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Drop) {
        if (auto *board = qobject_cast<BoardColumnTable *>(watched->parent());
            board && watched == board->viewport())
            logBoardInput(board, event);
        return false;
    }
    if (event->type() == QEvent::Paint) {
        // The Today page's cards, in the order shown, with their "more" buttons.
        auto *today = qobject_cast<TodayListView *>(watched->parent());
        auto *model = today ? qobject_cast<TodayPageModel *>(today->model()) : nullptr;
        auto *delegate = today ? qobject_cast<TodayPageDelegate *>(today->itemDelegate()) : nullptr;
        if (model && delegate && watched == today->viewport()) {
            QStringList lines;
            for (int index = 0; index < model->rowCount(); ++index) {
                const TodayRow *row = model->row(index);
                if (!row)
                    continue;
                const QRect rect = today->visualRect(model->index(index));
                // The rows a stage offers to choose, with whether each is chosen.
                if (row->kind == TodayRow::Kind::Selection) {
                    lines << atInWindow(QStringLiteral("today row"), row->title, today->viewport(),
                                        rect.center()) +
                                 (row->selected ? QStringLiteral(" (chosen)")
                                                : QStringLiteral(" (not chosen)"));
                    continue;
                }
                if (row->kind != TodayRow::Kind::Card)
                    continue;
                const QPoint more = today->viewport()->mapToGlobal(
                    delegate->buttonRect(rect, *row, TodayPageDelegate::CardButton::More).center());
                lines << at(QStringLiteral("today card"), row->card.title,
                            today->viewport()->mapToGlobal(rect.center())) +
                             QStringLiteral(" (height %1, more at %2,%3)")
                                 .arg(rect.height())
                                 .arg(more.x())
                                 .arg(more.y());
            }
            logChanged(today, lines);
        }
        // The Today page's stage buttons, drawn once they are shown and laid out.
        if (auto *button = qobject_cast<QPushButton *>(watched);
            button && button->objectName().startsWith(QLatin1String("today")) &&
            button->isVisible()) {
            logChanged(button, {atInWindow(QStringLiteral("today button"), button->text(), button,
                                           button->rect().center())});
        }
        // The buttons of a question (a message box, a text to enter), to aim a click at the answer.
        if (auto *button = qobject_cast<QPushButton *>(watched);
            button && button->isVisible() &&
            (qobject_cast<QMessageBox *>(button->window()) ||
             qobject_cast<QInputDialog *>(button->window()))) {
            QString text = button->text();
            text.remove(QLatin1Char('&'));
            logChanged(button, {atInWindow(QStringLiteral("dialog button"), text, button,
                                           button->rect().center())});
        }
        // A board column's cards by their tasks' identifiers, once the paint is over: the
        // column gives the rows on screen their measured heights as it paints, after this
        // filter has seen the event, and until then the cards stand where estimated heights
        // put them.
        if (auto *board = qobject_cast<BoardColumnTable *>(watched->parent());
            board && watched == board->viewport()) {
            QMetaObject::invokeMethod(
                this,
                [this, table = QPointer<BoardColumnTable>(board)] {
                    if (table)
                        logBoardCards(table);
                },
                Qt::QueuedConnection);
        }
        // What a detail editor shows, logged when one of its buttons (the date rows among them)
        // is drawn: the window it is in ("detailWindow" for the Task window), the task and its
        // due day.
        if (auto *button = qobject_cast<QPushButton *>(watched); button && button->isVisible()) {
            DetailEditor *editor = nullptr;
            for (QObject *up = button->parent(); up && !editor; up = up->parent())
                editor = qobject_cast<DetailEditor *>(up);
            if (editor && editor->currentItem() && editor->currentItem()->isTask) {
                const JVItem &item = *editor->currentItem();
                const QString due = item.dueDateInt == 0 ? QStringLiteral("none")
                                                         : fromReferenceSeconds(item.dueDateInt)
                                                               .toLocalTime()
                                                               .date()
                                                               .toString(Qt::ISODate);
                logChanged(editor,
                           {QStringLiteral("detail in %1 shows %2 due %3")
                                .arg(editor->window()->objectName(), item.identifier, due)});
            }
        }
        // The strip's buttons are laid out by the time its viewport is painted.
        auto *strip = qobject_cast<QuickActionStrip *>(watched->parent());
        if (strip && watched == strip->viewport() && strip->model()) {
            QStringList lines;
            for (int row = 0; row < strip->shownCount() && row < strip->model()->rowCount();
                 ++row) {
                const QModelIndex index = strip->model()->index(row, 0);
                lines << at(QStringLiteral("quick action button"),
                            QuickActionStrip::titleOf(strip->quickActions().value(row)),
                            strip->viewport()->mapToGlobal(strip->visualRect(index).center()));
            }
            logChanged(strip, lines);
        }
    }
    return false;
}

void DebugTrace::logBoardCards(BoardColumnTable *board)
{
    QStringList lines;
    // The column itself, where a card dropped below its cards lands.
    for (QObject *up = board->parent(); up; up = up->parent()) {
        if (auto *column = qobject_cast<BoardColumnView *>(up)) {
            const QPoint centre = board->viewport()->mapToGlobal(
                QPoint(board->viewport()->width() / 2, board->viewport()->height() * 3 / 4));
            lines << QStringLiteral("board column \"%1\" at %2,%3")
                         .arg(column->titleString())
                         .arg(centre.x())
                         .arg(centre.y());
            break;
        }
    }
    for (QModelIndex index = board->indexAt(QPoint(1, 1)); index.isValid();
         index = board->indexBelow(index)) {
        const QRect rect = board->visualRect(index);
        if (rect.top() > board->viewport()->height())
            break;
        const QString identifier = index.data(TaskListModel::IdentifierRole).toString();
        const QPoint centre = board->viewport()->mapToGlobal(rect.center());
        if (!identifier.isEmpty() && rect.height() > 0)
            lines << QStringLiteral("board card %1 at %2,%3")
                         .arg(identifier)
                         .arg(centre.x())
                         .arg(centre.y());
    }
    logChanged(board, lines);
}

void DebugTrace::logBoardInput(BoardColumnTable *board, QEvent *event)
{
    QString column;
    for (QObject *up = board->parent(); up && column.isNull(); up = up->parent()) {
        if (auto *view = qobject_cast<BoardColumnView *>(up))
            column = view->titleString();
    }
    if (event->type() == QEvent::Drop) {
        qCDebug(lcApp, "board drop onto column \"%s\"", qPrintable(column));
        return;
    }
    const QPoint position = static_cast<QMouseEvent *>(event)->position().toPoint();
    const QString identifier =
        board->indexAt(position).data(TaskListModel::IdentifierRole).toString();
    qCDebug(lcApp, "board press in column \"%s\" on %s", qPrintable(column),
            identifier.isEmpty() ? "no card" : qPrintable(QStringLiteral("card ") + identifier));
}

void DebugTrace::logChanged(QObject *widget, const QStringList &lines)
{
    if (m_logged.value(widget) == lines)
        return;
    if (!m_logged.contains(widget))
        connect(widget, &QObject::destroyed, this, [this, widget] { m_logged.remove(widget); });
    m_logged.insert(widget, lines);
    for (const QString &line : lines)
        qCDebug(lcApp, "%s", qPrintable(line));
}

} // namespace jv
