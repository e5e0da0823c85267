// SPDX-License-Identifier: GPL-3.0-or-later

#include "QuickActionRuns.h"

#include "AppDelegate.h"
#include "LinkOpener.h"
#include "OpenRequests.h"
#include "actions/JVQuickAction.h"
#include "actions/LatestTask.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/ItemLinks.h"
#include "model/NotificationNames.h"
#include "model/ViewKind.h"
#include "platform/CurrentPosition.h"
#include "platform/NotificationCenter.h"
#include "platform/position/QtCurrentPosition.h"
#include "window/QuickActionPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace jv {

namespace QuickActionRuns {

// Items that are not tasks are dropped, so the result may be empty even when the selection was
// not.
QList<JVItem> tasksOnly(const QList<JVItem> &items)
{
    QList<JVItem> tasks;
    for (const JVItem &item : items) {
        if (item.isTask)
            tasks.append(item);
    }
    return tasks;
}

namespace {

// Built anew at each call. In the loop over the targets, a step that changes the view or the date
// for one task is therefore seen by the next.
QuickActionContext currentContext()
{
    const JVData &data = JVData::shared();
    return {viewCode(data.currentView()), data.currentDate(), data.viewState().selectedDate()};
}

// Picks the window that carries the question: the top-level window of the given widget, else the
// main window. The active window is used only when there is no application delegate.
QWidget *windowOr(QWidget *window)
{
    if (window)
        return window->window();
    if (const AppDelegate *app = AppDelegate::instance())
        return app->mainWindow();
    return QApplication::activeWindow();
}

// The question may have stayed open while another program changed or deleted a target: each
// task is taken anew from the store by its identifier, so the steps start from what is there
// now; a task gone meanwhile is left out and the user told.
void runOnLatestTasks(const QVariantMap &prepared, const QList<JVItem> &targets,
                      const QString &answer)
{
    // Deleted tasks are collected here, so the user gets one message at the end and not one for
    // each.
    QStringList refused;
    for (const JVItem &target : targets) {
        std::optional<JVItem> latest = LatestTask::of(target);
        if (!latest) {
            qWarning("A quick action left out \"%s\": another program deleted the task.",
                     qPrintable(target.title));
            refused << LatestTask::deletedMessage(target.title);
            continue;
        }
        // The steps work on a separate object made from the store's record; the caller's list of
        // targets stays unchanged.
        JVQuickAction::runActions(prepared, std::make_shared<JVItem>(std::move(*latest)), answer,
                                  currentContext());
    }
    // One line for each missing task: with three targets of which two were deleted, one task is
    // run and the message has two lines.
    if (!refused.isEmpty())
        QuickActionServices::shared().tellUser(refused.join(QLatin1Char('\n')));
}

} // namespace

// Expands the prompts for the current list, asks, and runs from the callback. What the user chose
// is merged into the expanded record before the steps start.
void runQuickAction(const QVariantMap &stored, const QList<JVItem> &targets, QWidget *window,
                    const JVItem *context, const std::function<void(bool ran)> &after)
{
    const std::optional<List> &list = JVData::shared().currentList();
    const QVariantMap expanded =
        JVQuickAction::expandPromptActions(stored, list ? &*list : nullptr);
    // The callback holds its own copies of the record, the targets and `after`, since the caller's
    // variables may be gone by the time the user answers.
    QuickActionPrompt::ask(windowOr(window), expanded, JVQuickAction::targetsText(targets), context,
                           [expanded, targets, after](const JVQuickAction::PromptOutcome &outcome) {
                               if (!outcome.confirmed) {
                                   // Callers may pass an empty function, and calling one would
                                   // throw, hence the check here and after the run.
                                   if (after)
                                       after(false);
                                   return;
                               }
                               runOnLatestTasks(
                                   JVQuickAction::applyPromptSelection(expanded, outcome.selection),
                                   targets, outcome.answer);
                               if (after)
                                   after(true);
                           });
}

// True says only that the quick action was found and handed on. The user can still cancel, so work
// that depends on a run belongs in `after`.
bool run(const QString &identifier, const QList<JVItem> &targets, QWidget *window,
         const JVItem *context, const std::function<void(bool ran)> &after)
{
    const std::optional<QVariantMap> stored = JVQuickAction::quickActionWithIdentifier(identifier);
    if (!stored)
        return false;
    runQuickAction(*stored, targets, window, context, after);
    return true;
}

void postAfterMenuRun()
{
    // A zero timer runs once control is back in the event loop, after the handler that called this
    // has finished. The refresh is requested before the selection is announced, and the
    // application object as context drops the call if it is destroyed first.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        JVData::shared().viewState().requestItemsRefresh();
        JVData::shared().viewState().announceSelectedItems();
    });
}

} // namespace QuickActionRuns

// --- the runner's services

void AppQuickActionServices::openLink(const QUrl &url)
{
    QWidget *window = nullptr;
    if (const AppDelegate *app = AppDelegate::instance())
        window = app->mainWindow();
    // The program's own links go to its URL handler, which confirms imports itself.
    if (LinkOpener::isOwnLink(url)) {
        // The fully encoded form keeps percent escapes, so a "%20" in the link reaches the handler
        // as "%20" and not as a space.
        OpenRequests::shared().handleURL(url.toString(QUrl::FullyEncoded));
        return;
    }
    const QString scheme = url.scheme().toLower();
    // The flag passed on is the opposite of this: false for http, https and mailto, true for any
    // other scheme, such as "file".
    const bool plain = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                       scheme == QLatin1String("mailto");
    LinkOpener::openItemLink(window, ItemLink{url, !plain});
}

// The external identifier is preferred, and a task without one is opened by its own identifier.
void AppQuickActionServices::showTask(const JVItem &task)
{
    // As "jorvane3://open?uuid=" does: the task selected in the main window.
    OpenRequests::shared().openItem(task.externalIdentifier.isEmpty() ? task.identifier
                                                                      : task.externalIdentifier);
}

void AppQuickActionServices::tellUser(const QString &message)
{
    QWidget *window = nullptr;
    if (const AppDelegate *app = AppDelegate::instance())
        window = app->mainWindow();
    // Allocated on the heap because open() returns at once while the box stays up;
    // WA_DeleteOnClose frees it when it is closed. Without a main window it has no parent.
    auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("Jorvane"), message,
                                QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("quickActionMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

// --- the places

namespace {

// The submenu of a quick action by the kind of its step: the date steps under Dates, the
// priority under Priority, the others under Quick Actions.
TaskMenuServices::QuickActionEntry::Group menuGroup(JVQuickAction::Type type)
{
    using Group = TaskMenuServices::QuickActionEntry::Group;
    switch (type) {
    case JVQuickAction::Priority:
        return Group::Priority;
    case JVQuickAction::ClearDate:
    case JVQuickAction::ClearTime:
    case JVQuickAction::ClearStartDate:
    case JVQuickAction::ContextualDate:
    case JVQuickAction::Alert:
    case JVQuickAction::DueDate:
    case JVQuickAction::StartDate:
    case JVQuickAction::AlertDate:
    case JVQuickAction::RepeatRule:
        return Group::Dates;
    // Takes in any type without a case above. A new date step therefore needs its own case, or it
    // appears under Quick Actions without a compiler warning.
    default:
        return Group::Other;
    }
}

} // namespace

// Builds the entries from the store at each call, with titles worded for the first task of the
// selection.
QList<TaskMenuServices::QuickActionEntry> AppTaskMenuQuickActions::quickActions(const JVItem &first)
{
    QList<QuickActionEntry> entries;
    for (const QVariantMap &quickAction : JVDB::shared().quickActions()) {
        const QString identifier = quickAction.value(QStringLiteral("identifier")).toString();
        // The menu hands back only the identifier, so an entry without one could not be found
        // again when chosen.
        if (identifier.isEmpty())
            continue;
        const ActionDescription title = JVQuickAction::title(quickAction, &first);
        // The submenu follows from the type that came with the title: a quick action reported as
        // DueDate goes under Dates.
        entries.append({identifier, title.shortText, title.detailText, std::nullopt,
                        menuGroup(JVQuickAction::actionType(title.rawType))});
    }
    return entries;
}

void AppTaskMenuQuickActions::runQuickAction(const QString &identifier, const QList<JVItem> &tasks,
                                             QWidget *window, const std::function<void()> &afterRun)
{
    const QList<JVItem> targets = QuickActionRuns::tasksOnly(tasks);
    // The first task serves as the question's context, which is null when the selection holds no
    // task.
    const JVItem *context = targets.isEmpty() ? nullptr : &targets.first();
    QuickActionRuns::run(identifier, targets, window, context, [afterRun](bool ran) {
        // After Cancel the menu's own follow-up is left out, since nothing was changed.
        if (ran && afterRun)
            afterRun();
    });
}

// The title is made without a task, so it does not depend on the selection.
QString AppMenuQuickActions::quickActionTitle(const QVariantMap &quickAction) const
{
    return JVQuickAction::title(quickAction).shortText;
}

void AppMenuQuickActions::runQuickAction(const QVariantMap &quickAction, const QList<JVItem> &tasks,
                                         QWidget *window)
{
    const QList<JVItem> targets = QuickActionRuns::tasksOnly(tasks);
    // A selection without tasks ends here, before any question is asked; the first() below needs a
    // non-empty list.
    if (targets.isEmpty())
        return;
    // The record is looked up again: the menu item may have been built before a change.
    const std::optional<QVariantMap> current = JVQuickAction::quickActionWithIdentifier(
        quickAction.value(QStringLiteral("identifier")).toString());
    // When the lookup finds nothing, the record carried by the menu item is run instead.
    QuickActionRuns::runQuickAction(current.value_or(quickAction), targets, window,
                                    &targets.first(), [](bool ran) {
                                        if (ran)
                                            QuickActionRuns::postAfterMenuRun();
                                    });
}

// Lists the quick actions that have an identifier, since run() looks them up by it. The titles are
// made without a task.
QList<NewTaskQuickActions::Entry> NewTaskQuickActionEntries::entries() const
{
    QList<Entry> entries;
    for (const QVariantMap &quickAction : JVDB::shared().quickActions()) {
        const QString identifier = quickAction.value(QStringLiteral("identifier")).toString();
        if (!identifier.isEmpty())
            entries.append({identifier, JVQuickAction::title(quickAction).shortText});
    }
    return entries;
}

// Unlike the other runs, this one does not take the task from the store again: the steps get the
// very object the caller passed in, so their changes show up there.
bool NewTaskQuickActionEntries::run(const QString &identifier, const std::shared_ptr<JVItem> &item,
                                    QWidget *window, std::function<void()> ran)
{
    const std::optional<QVariantMap> stored = JVQuickAction::quickActionWithIdentifier(identifier);
    // False means that no question was asked, either because the quick action is gone or because
    // there is no item.
    if (!stored || !item)
        return false;
    const std::optional<List> &list = JVData::shared().currentList();
    const QVariantMap expanded =
        JVQuickAction::expandPromptActions(*stored, list ? &*list : nullptr);
    // The captured shared pointer keeps the item alive while the question is open, even if the
    // caller lets go of it. Without a window the question gets none; there is no fallback to the
    // main window here.
    QuickActionPrompt::ask(
        window ? window->window() : nullptr, expanded, item->title, item.get(),
        [expanded, item, ran](const JVQuickAction::PromptOutcome &outcome) {
            // After Cancel `ran` is not called, although run() has already returned true.
            if (!outcome.confirmed)
                return;
            // View and dates are read when the answer comes, not when the question was asked, so a
            // change in between counts.
            const JVData &data = JVData::shared();
            JVQuickAction::runActions(
                JVQuickAction::applyPromptSelection(expanded, outcome.selection), item,
                outcome.answer,
                {viewCode(data.currentView()), data.currentDate(), data.viewState().selectedDate()},
                ran);
        });
    return true;
}

// Fills five separate hooks, one object each. The four quick action classes declare no fields, so
// what they share is the store and the application state.
void installQuickActionRuns()
{
    QuickActionServices::install(std::make_shared<AppQuickActionServices>());
    TaskMenuServices::install(std::make_shared<AppTaskMenuQuickActions>());
    AppMenuServices::install(std::make_shared<AppMenuQuickActions>());
    NewTaskQuickActions::install(std::make_shared<NewTaskQuickActionEntries>());
    CurrentPosition::install(std::make_shared<QtCurrentPosition>());
}

} // namespace jv
