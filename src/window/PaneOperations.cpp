// SPDX-License-Identifier: GPL-3.0-or-later

#include "PaneOperations.h"

#include "MainWindowServices.h"
#include "WindowNotifications.h"
#include "actions/TaskEdits.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/ViewState.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/DelayedPerform.h"
#include "platform/NotificationCenter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <memory>

namespace jv {

namespace {

// Carries out deletion and completion for a selection of items and asks the user first where
// needed. A deletion passes through up to two sheets, a general confirmation and then a choice for
// repeating events, before the edits are made and a refresh is queued. The sheets don't block: the
// calls return while a sheet is open and its finished handler continues the work with its own copy
// of the items. Completion first decides one direction for the whole selection, then applies it
// task by task.
constexpr int kCheckSound = 3;
constexpr int kDeleteSound = 8;

QString tr(const char *text)
{
    return QCoreApplication::translate("PaneOperations", text);
}

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// A message box whose delete button also answers Ctrl+D, with the focus on any of its buttons.
class Sheet : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;
    // While this is null, Ctrl+D is handled as an ordinary key.
    QAbstractButton *deleteButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Ctrl must be the sole modifier apart from the keypad flag, so Ctrl+Shift+D is passed on.
        if (deleteButton && event->key() == Qt::Key_D &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            // Clicking the button, rather than closing the box, makes it the clicked button that
            // the finished handler checks.
            deleteButton->click();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

// Creates the sheet without buttons and without showing it; the caller adds both. Its deletion is
// deferred to the event loop, so finished handlers connected later can still ask the box which
// button was clicked.
Sheet *makeSheet(QWidget *window, const QString &message, const QString &informative)
{
    auto *box = new Sheet(window);
    // Answered, the sheet goes: a dialog closed by its buttons is only hidden.
    QObject::connect(box, &QMessageBox::finished, box, &QObject::deleteLater);
    box->setObjectName(QStringLiteral("deleteSheet"));
    box->setIcon(QMessageBox::Warning);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        box->setIconPixmap(icon.pixmap(64, 64));
    box->setText(message);
    if (!informative.isEmpty())
        box->setInformativeText(informative);
    return box;
}

} // namespace

// A repeating task doesn't count: the choice between one occurrence and all future ones is asked
// for events alone.
bool PaneOperations::isRepeatingEvent(const JVItem &item)
{
    return !item.isTask && item.hasRecurrenceRules;
}

QString PaneOperations::deletionMessage(const QList<JVItem> &items)
{
    // Three items give "Delete - 3 Tasks"; one item titled "Milk" gives "Delete - Milk". An empty
    // list doesn't read out of range, because value() then returns a default item.
    const QString title =
        items.size() > 1 ? tr("%1 Tasks").arg(items.size()) : items.value(0).title;
    return title.isEmpty() ? tr("Delete") : tr("Delete") + QStringLiteral(" - ") + title;
}

void PaneOperations::deleteItemsWithConfirmation(const QList<JVItem> &items, QWidget *window,
                                                 bool skipConfirmation, ViewState *clearedSelection)
{
    if (items.isEmpty())
        return;
    // With no window there is nowhere to ask, so this confirmation is skipped; deleteItems still
    // refuses repeating events in that case.
    if (skipConfirmation || setting(SettingsKey::v3DeleteNoPopUp) || !window) {
        deleteItems(items, window, clearedSelection);
        return;
    }
    Sheet *box = makeSheet(window, deletionMessage(items), tr("Are you sure?"));
    QPushButton *cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *remove = box->addButton(tr("Delete"), QMessageBox::DestructiveRole);
    remove->setObjectName(QStringLiteral("delete"));
    // Set after the button exists, which is what turns on Ctrl+D for this sheet.
    box->deleteButton = remove;
    // Enter and Escape both lead to Cancel, so deleting takes a deliberate choice.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    // The handler runs after this call has returned, possibly after this object is gone, so it
    // builds a new PaneOperations. The window and view state are held by guarded pointers that
    // turn null if they are destroyed meanwhile. The edits are held by plain reference and must
    // outlive the sheet.
    QObject::connect(box, &QMessageBox::finished, box,
                     [&edits = m_edits, box, remove, items,
                      selection = QPointer<ViewState>(clearedSelection),
                      window = QPointer<QWidget>(window)] {
                         if (box->clickedButton() == remove)
                             PaneOperations(edits).deleteItems(items, window, selection.data());
                     });
    box->open();
}

void PaneOperations::deleteItems(const QList<JVItem> &items, QWidget *window,
                                 ViewState *clearedSelection)
{
    // One repeating event is enough to hold back the whole list, including its tasks, until the
    // question is answered.
    const bool repeating =
        std::any_of(items.cbegin(), items.cend(), &PaneOperations::isRepeatingEvent);
    if (!repeating) {
        deleteNow(items, false, clearedSelection);
        return;
    }
    // Without a window to ask on, nothing repeating is deleted on a guess.
    if (!window)
        return;
    // Held as a plain message box with no delete button set, since two buttons delete here; Ctrl+D
    // therefore chooses neither.
    QMessageBox *box = makeSheet(window, tr("Delete"), QString());
    box->setObjectName(QStringLiteral("recurringEventSheet"));
    QPushButton *cancel = box->addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *thisOnly =
        box->addButton(tr("Delete This Event Only"), QMessageBox::DestructiveRole);
    QPushButton *future =
        box->addButton(tr("Delete All Future Events"), QMessageBox::DestructiveRole);
    thisOnly->setObjectName(QStringLiteral("thisEventOnly"));
    future->setObjectName(QStringLiteral("allFutureEvents"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    QObject::connect(box, &QMessageBox::finished, box,
                     [&edits = m_edits, box, thisOnly, future, items,
                      selection = QPointer<ViewState>(clearedSelection)] {
                         // Any other outcome, such as Cancel or Escape, matches neither branch and
                         // leaves every item in place, tasks included.
                         if (box->clickedButton() == thisOnly)
                             PaneOperations(edits).deleteNow(items, true, selection.data());
                         else if (box->clickedButton() == future)
                             PaneOperations(edits).deleteNow(items, false, selection.data());
                     });
    box->open();
}

void PaneOperations::deleteNow(const QList<JVItem> &items, bool thisEventOnly,
                               ViewState *clearedSelection)
{
    for (const JVItem &item : items) {
        if (item.isTask) {
            // The task's own data goes after the deletion, whose undo step keeps a copy of it.
            m_edits.deleteTask(item);
            MainWindowServices::shared().removeItemData(item.externalIdentifier);
            continue;
        }
        m_edits.deleteEvent(item, thisEventOnly);
    }
    // The refresh is queued rather than run inside the deletion. If the view state is destroyed
    // before it runs, the guarded pointer is null and finishDeletion falls back to the shared one.
    MainQueue::async(
        [selection = QPointer<ViewState>(clearedSelection)] { finishDeletion(selection.data()); });
    // Played once per call, however many items were handled.
    if (setting(SettingsKey::sound3))
        NotificationServices::shared().soundEffect(kDeleteSound);
}

void PaneOperations::finishDeletion(ViewState *clearedSelection)
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // The selection is emptied before the refresh is requested, so the refresh doesn't start with
    // deleted items still selected.
    if (clearedSelection) {
        clearedSelection->setCurrentSelectedItems({});
    }
    center.post(NotificationNames::RefreshLists);
    (clearedSelection ? *clearedSelection : JVData::shared().viewState()).requestItemsRefresh();
}

// Decides the direction and the affected tasks without changing anything. With task A open, task B
// completed and an event selected, the result is to complete A alone; with A and B both completed,
// both are re-opened. A single event, or an empty selection, gives no tasks.
PaneOperations::Completion PaneOperations::completionOf(const QList<JVItem> &selection)
{
    Completion result;
    if (selection.size() == 1) {
        const JVItem &item = selection.constFirst();
        if (item.isTask) {
            result.completing = !item.isCompleted;
            result.items.append(item);
        }
        return result;
    }
    result.completing = std::any_of(selection.cbegin(), selection.cend(), [](const JVItem &item) {
        return item.isTask && !item.isCompleted;
    });
    for (const JVItem &item : selection) {
        // When completing, tasks already done are left out so they aren't completed again; when
        // re-opening, no open task is present and all tasks go in.
        if (item.isTask && !(result.completing && item.isCompleted))
            result.items.append(item);
    }
    return result;
}

void PaneOperations::toggleCompletionOfSelectedRows(const QList<JVItem> &selection)
{
    if (selection.isEmpty())
        return;
    const Completion completion = completionOf(selection);
    if (completion.items.isEmpty())
        return;
    // Posted once ahead of the first edit, and not at all when no task would change.
    NotificationCenter::defaultCenter().post(WindowNotifications::BeforeAction);
    // Every task is passed as a new shared copy, so the selection's own items are not handed to
    // the edit.
    for (const JVItem &item : completion.items)
        m_edits.checkTask(std::make_shared<JVItem>(item), completion.completing);
    // Re-opening tasks is silent.
    if (completion.completing && setting(SettingsKey::sound1))
        NotificationServices::shared().soundEffect(kCheckSound);
}

} // namespace jv
