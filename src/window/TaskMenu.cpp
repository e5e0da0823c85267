// SPDX-License-Identifier: GPL-3.0-or-later

// The context menu of the task list page (TaskListPage) and the list memo sheet. The menu
// is built anew each time it opens, for the clicked row or, when that row is selected, for the
// whole selection. Every command acts on the items captured when the menu was built, whether
// their rows are still on screen or not, never on the selection at the time it runs.

#include "TaskListPage.h"

#include "HiddenEventHiding.h"
#include "PaneOperations.h"
#include "ShareServices.h"
#include "TaskMenuServices.h"
#include "TodayPageAdding.h"

#include "Mnemonics.h"
#include "TaskClipboard.h"
#include "actions/TaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/SyncWriterServices.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/DelayedPerform.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// The identifier of the list the window shows, if any.
std::optional<QString> shownListIdentifier(const JVData &data)
{
    // Empty both when no list is shown and when the shown list has no identifier.
    const std::optional<List> &list = data.currentList();
    return list ? list->identifier : std::nullopt;
}

// Draws a 16 by 16 icon in the given colour: a tick when check is set, otherwise a filled dot.
QIcon dotIcon(const QColor &color, bool check)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    if (check) {
        // The tick is a stroke, so it needs the pen that was switched off for the dot.
        painter.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        painter.drawEllipse(QPointF(8, 8), 4, 4);
    }
    return QIcon(pixmap);
}

// A calendar without a colour of its own gets a fixed dark blue.
QColor colorOf(const calstore::Calendar &calendar)
{
    return calendar.color ? QColor(*calendar.color) : QColor(39, 69, 95);
}

// The reminder lists in the order of the list order, as the "Lists" submenu offers them.
QList<calstore::Calendar> orderedReminderLists()
{
    JVDB &store = JVDB::shared();
    QList<calstore::Calendar> calendars;
    // With no selection, or a selection of none, every list is offered. A selection is resolved
    // against the full set, or against an empty one when the lists can't be had.
    const std::optional<CalendarSelection> selected = store.selectedRemindersLists();
    const std::optional<QList<calstore::Calendar>> all = store.getAllRemindersLists();
    if (selected && !selected->isNone())
        calendars = selected->resolve(all.value_or(QList<calstore::Calendar>()));
    else if (all)
        calendars = *all;
    QList<calstore::Calendar> ordered;
    const QMap<QString, QString> &identifiers = store.calendarMaps().calendarIdentifiers;
    // The order holds the app's own list identifiers, which the map turns into calendar
    // identifiers. A list with no mapping, or one outside the selection, is skipped, and a
    // calendar that the order doesn't name isn't offered.
    for (const QString &list : store.refreshListOrder()) {
        const auto it = identifiers.constFind(list);
        if (it == identifiers.cend())
            continue;
        for (const calstore::Calendar &calendar : std::as_const(calendars)) {
            if (calendar.calendarIdentifier == *it) {
                ordered.append(calendar);
                break;
            }
        }
    }
    return ordered;
}

// Schedules the page's refresh a tenth of a second ahead. It takes a live page, so work that runs
// later checks its QPointer before calling.
void refreshShortly(TaskListPage *page)
{
    PerformScheduler::shared().perform(page, PerformNames::refreshItemDelay, 0.1,
                                       [page] { page->refreshItemDelay(); });
}

// Holds the services shared by the application, created with the default ones on first use. It
// returns a reference so that install can replace the pointer in place.
std::shared_ptr<TaskMenuServices> &installedTaskMenuServices()
{
    static std::shared_ptr<TaskMenuServices> services = std::make_shared<TaskMenuServices>();
    return services;
}

// The page's texts, for the menu sections built outside its members.
QString tr(const char *text)
{
    return TaskListPage::tr(text);
}

// A quick action's title in words for the menu: a priority's marks as the priority's name,
// and the writing hand of a quick action that asks a question as the ellipsis of a command
// that does.
QString menuWords(const QString &title, bool priority)
{
    // A priority title other than these four falls through and is treated like an ordinary title.
    if (priority) {
        if (title == QStringLiteral("\u2022"))
            return tr("None");
        if (title == QLatin1String("!"))
            return tr("Low");
        if (title == QLatin1String("!!"))
            return tr("Medium");
        if (title == QLatin1String("!!!"))
            return tr("High");
    }
    QString words = title;
    // The variation selector follows the hand character, so it has to go first or endsWith would
    // miss the hand. "Due " with hand and selector becomes "Due " with the hand, then "Due" with
    // an ellipsis.
    words.remove(QChar(0xFE0F));
    if (words.endsWith(QChar(0x270D)))
        words = words.chopped(1).trimmed() + QChar(0x2026);
    return words;
}

// Adds the menu's entries: each a named action whose work runs with the page as context.
struct MenuEntries
{
    // This struct lives only while the menu is being built. Work that runs later must capture what
    // it needs by value, as the lambdas do with self and edits, and never this.
    TaskListPage *page = nullptr;
    QMenu *menu = nullptr;
    JVData *viewState = nullptr; // the page's view state
    TaskEdits *edits = nullptr;  // the page's edits

    // The page is the connection's context, so the work is no longer called once the page is
    // destroyed. The object name identifies the action independently of its translated title.
    QAction *add(const QString &title, const char *name, std::function<void()> work) const
    {
        QAction *action = menu->addAction(title);
        action->setObjectName(QLatin1String(name));
        QObject::connect(action, &QAction::triggered, page, std::move(work));
        return action;
    }

    // Work that changes the store starts once the menu has closed.
    static std::function<void()> deferred(std::function<void()> work)
    {
        // The work runs in a later turn of the main queue, and the page can be gone by then. That
        // is why deferred work checks a QPointer before it refreshes the page.
        return [work = std::move(work)] { MainQueue::async(work); };
    }

    // The sections of the menu, in the order they are added.
    void addInvitationEntries(const JVItem &event) const;
    void addEventEntries(const QList<JVItem> &events) const;
    void addCompletionEntry(const QList<JVItem> &tasks) const;
    void addOneTaskStateEntries(const JVItem &first) const;
    void addListsEntries(const QList<JVItem> &tasks, const QString &firstCalendar) const;
    void addQuickActionEntries(const std::shared_ptr<TaskMenuServices> &menuServices,
                               const QList<JVItem> &tasks) const;
    void addOneTaskEntries(const JVItem &first, const QList<JVItem> &tasks) const;
    void addDeleteEntry(const QList<JVItem> &tasks) const;
};

// The invitation answers of one event, when the user has an answer to give.
void MenuEntries::addInvitationEntries(const JVItem &event) const
{
    // A negative status means there is nothing to answer, and then neither the entries nor their
    // separator are added.
    const int status = StoreWriter::shared().currentUserParticipantStatus(event.identifier);
    if (status >= 0) {
        // Called with a status value, this returns the work that sets it, so the three entries
        // share one piece of code.
        const auto answer = [event](int value) {
            return [event, value] {
                StoreWriter::shared().setCurrentUserParticipantStatus(event.identifier, value);
            };
        };
        QAction *accept = add(tr("Accept"), "acceptEvent", deferred(answer(2)));
        QAction *maybe = add(tr("Maybe"), "maybeEvent", deferred(answer(4)));
        QAction *decline = add(tr("Decline"), "declineEvent", deferred(answer(3)));
        // The same numbers are sent as an answer and compared with the current one: a status of 4
        // ticks only "Maybe", and a status such as 1 ticks none.
        for (auto [action, value] : {std::pair{accept, 2}, {maybe, 4}, {decline, 3}}) {
            action->setCheckable(true);
            action->setChecked(status == value);
        }
        menu->addSeparator();
    }
}

// The menu of events only: for one event its answers and "Hide", then the duplicates.
void MenuEntries::addEventEntries(const QList<JVItem> &events) const
{
    const QPointer<TaskListPage> self(page);
    if (events.size() == 1) {
        // A copy, because the work runs after this function and its arguments are gone.
        const JVItem event = events.first();
        addInvitationEntries(event);
        add(tr("Hide"), "hideEvent", deferred([event] {
                HiddenEventHiding::hideCalendarEvent(event);
                JVDB::shared().scheduleEventStoreRefresh();
                JVDB::shared().refreshData();
            }));
        menu->addSeparator();
    }
    add(tr("Duplicate"), "duplicateEvents", deferred([self, events] {
            for (const JVItem &event : events) {
                // The item is turned back into its occurrence in the store when the entry fires;
                // an event no longer found is skipped and the others are still duplicated.
                if (const auto occurrence =
                        JVDB::shared().eventOccurrenceForItem(event.identifier, &event))
                    StoreWriter::shared().duplicateEvent(*occurrence);
            }
            if (self)
                refreshShortly(self);
        }));
    add(tr("Duplicate as Task"), "duplicateEventsAsTasks", deferred([self, events, edits = edits] {
            for (const JVItem &event : events) {
                const ItemPtr copy = edits->duplicateTask(event, true);
                // An event that yields no copy is passed over without stopping the rest.
                if (copy)
                    edits->addNewTask(*copy, copy->title);
            }
            if (self)
                refreshShortly(self);
        }));
}

// "Complete" or "Incomplete" for the tasks, by the state of the first.
void MenuEntries::addCompletionEntry(const QList<JVItem> &tasks) const
{
    const JVItem first = tasks.first();
    // The first task sets the direction for all. With open, done, open the entry reads "Complete",
    // and the middle task is skipped below because it is already in that state.
    const bool completing = !first.isCompleted;
    add(completing ? tr("Complete") : tr("Incomplete"), "menuCompletionChange",
        [tasks, completing, edits = edits] {
            // Posted once and before the first change, so observers hear of it while the tasks are
            // still as they were.
            NotificationCenter::defaultCenter().post(NotificationNames::BeforeAction);
            for (const JVItem &task : tasks) {
                if (task.isCompleted == completing || task.isFutureRecurring)
                    continue;
                // The captured tasks are const inside the lambda, so each call gets a fresh copy
                // of its own.
                edits->checkTask(std::make_shared<JVItem>(task), completing);
            }
            // One sound for the whole batch, and none when tasks are set back to incomplete.
            if (completing && JVUser::shared().boolValue(SettingsKey::sound1))
                NotificationServices::shared().soundEffect(3);
        });
}

// For one task: "Skip" when it repeats, and adding it to the Today page when it is due by today
// and not on the page yet.
void MenuEntries::addOneTaskStateEntries(const JVItem &first) const
{
    const QPointer<TaskListPage> self(page);
    if (!first.isCompleted && first.hasRecurrenceRules) {
        add(tr("Skip"), "skipRecurringTask", deferred([self, first, edits = edits] {
                // The captured item is const here, so the edit works on a local copy.
                JVItem task = first;
                edits->skipRecurrenceTaskAction(task);
                if (self)
                    refreshShortly(self);
            }));
    }
    // Midnight at the start of tomorrow is the exclusive limit: a task due today at 23:00 passes,
    // one due tomorrow at 0:00 does not.
    const QDateTime tomorrow = QDateTime(Clock::currentDateTime().date().addDays(1), QTime(0, 0));
    const QVariantMap &today = viewState->currentTodayData();
    const QVariant state = today.value(QStringLiteral("currentViewState"));
    const QVariant listed = today.value(QStringLiteral("tasksArray"));
    // When the page's task list is missing or of another type, the task counts as already listed,
    // so nothing is offered on unknown data. Tasks are matched by their external identifier.
    const bool onPage =
        listed.typeId() == QMetaType::QVariantList || listed.typeId() == QMetaType::QStringList
            ? listed.toStringList().contains(first.externalIdentifier)
            : true;
    // A missing view state is an invalid variant that can't convert to int, so it fails here as
    // well.
    if (tomorrow.isValid() && first.dueDateInt < toReferenceSeconds(tomorrow) &&
        state.canConvert<int>() && state.toInt() == 100 && !onPage) {
        // The view state is held by a QPointer because it may be destroyed while the menu is open.
        add(tr("Add to Today Page"), "addToTodayPage", [first, data = QPointer<JVData>(viewState)] {
            if (data)
                TodayPageAdding::addItemToTodayPage(*data, first);
        });
    }
}

// The "Lists" submenu: every reminder list, the one of a single task checked.
void MenuEntries::addListsEntries(const QList<JVItem> &tasks, const QString &firstCalendar) const
{
    const QPointer<TaskListPage> self(page);
    menu->addSeparator();
    QMenu *lists = menu->addMenu(tr("Lists"));
    lists->setObjectName(QStringLiteral("listsMenu"));
    for (const calstore::Calendar &calendar : orderedReminderLists()) {
        // With several tasks no list is ticked, even if they all share one. The same goes for a
        // single task whose list has no calendar identifier.
        const bool current = tasks.size() == 1 && !firstCalendar.isEmpty() &&
                             firstCalendar == calendar.calendarIdentifier;
        // Titles are the user's own text, and a bare "&" in one would be taken as a mnemonic
        // marker.
        QAction *action = lists->addAction(dotIcon(colorOf(calendar), current),
                                           Mnemonics::escaped(calendar.title));
        action->setData(calendar.calendarIdentifier);
        const QString identifier = calendar.calendarIdentifier;
        QObject::connect(action, &QAction::triggered, page,
                         [self, tasks, identifier, edits = edits] {
                             // The list is looked up again by its identifier: a list gone since the
                             // menu was built changes nothing.
                             for (const calstore::Calendar &list : orderedReminderLists()) {
                                 if (list.calendarIdentifier != identifier)
                                     continue;
                                 // Each task is copied by value, which gives changeList an item it
                                 // may alter while the captured ones stay as they were.
                                 for (JVItem task : tasks)
                                     edits->changeList(task, list);
                                 break;
                             }
                             // Only the refresh waits for the main queue; the list change itself
                             // has already been made when this is queued.
                             MainQueue::async([self] {
                                 if (self)
                                     refreshShortly(self);
                             });
                         });
    }
}

// The quick actions the services offer for the first task, run on all of them.
void MenuEntries::addQuickActionEntries(const std::shared_ptr<TaskMenuServices> &menuServices,
                                        const QList<JVItem> &tasks) const
{
    const QPointer<TaskListPage> self(page);
    const JVItem first = tasks.first();
    // Services set on the page win over the shared ones. The entries keep this pointer, so they
    // run on the services that offered them even if others are installed while the menu is open.
    if (const std::shared_ptr<TaskMenuServices> services =
            menuServices ? menuServices : TaskMenuServices::shared()) {
        // Only the first task decides which actions are offered, although they run on every task.
        const QList<TaskMenuServices::QuickActionEntry> offered = services->quickActions(first);
        // The quick actions are in submenus by what they change (dates, priority, the
        // others), so that the menu stays short however many the user made.
        using Group = TaskMenuServices::QuickActionEntry::Group;
        QMap<Group, QMenu *> submenus;
        // Creates a group's submenu on first request and returns the same one afterwards.
        const auto submenu = [this, &submenus](Group group) {
            if (QMenu *made = submenus.value(group))
                return made;
            QMenu *made = menu->addMenu(TaskMenuServices::groupTitle(group));
            made->setObjectName(TaskMenuServices::groupObjectName(group));
            submenus.insert(group, made);
            return made;
        };
        // Dates and Priority first, in the order desktop programs have them.
        for (const Group group : {Group::Dates, Group::Priority, Group::Other}) {
            // This pass only creates the submenus, which fixes their order whatever order the
            // entries come in. If "Other" is offered before "Dates", Dates still stands first; a
            // group without entries gets no submenu.
            for (const auto &entry : offered) {
                if (entry.group == group)
                    submenu(group);
            }
        }
        // The second pass fills the submenus, keeping the offered order within each group.
        for (const auto &entry : offered) {
            const QString title = TaskMenuServices::menuTitle(entry, int(tasks.size()));
            QAction *action = submenu(entry.group)->addAction(Mnemonics::escaped(title));
            // The quick action's identifier, looked up again when the entry fires.
            action->setData(QString(QStringLiteral("quickAction:") + entry.identifier));
            // The dot is there only for entries that carry a list colour.
            if (entry.listColor)
                action->setIcon(dotIcon(*entry.listColor, false));
            const QString identifier = entry.identifier;
            // The page is checked twice: once before the action starts, and again in the callback,
            // which may come after the page has closed.
            QObject::connect(
                action, &QAction::triggered, page, deferred([self, services, identifier, tasks] {
                    if (!self)
                        return;
                    services->runQuickAction(identifier, tasks, self->window(), [self] {
                        if (self)
                            refreshShortly(self);
                    });
                }));
        }
    }
}

// For one task: its link, its text, a list made of its subtasks, an event from it, sharing.
void MenuEntries::addOneTaskEntries(const JVItem &first, const QList<JVItem> &tasks) const
{
    const QPointer<TaskListPage> self(page);
    menu->addSeparator();
    // The link carries the external identifier, not the item's own one.
    add(tr("Copy Link"), "copyLinkTask", [first] {
        QGuiApplication::clipboard()->setText(QStringLiteral("jorvane3://task?identifier=") +
                                              first.externalIdentifier);
    });
    // The setting for completed subtasks is read when the entry fires, so a change made while the
    // menu is open counts.
    add(tr("Copy as Text"), "copyTask", [first] {
        QGuiApplication::clipboard()->setText(TaskClipboard::plainText(
            {first},
            Defaults::standard().boolForKey(settingsKeyName(SettingsKey::hideCompletedSubtask))));
    });
    add(tr("Make List from Subtasks"), "taskToList", [self, first, data = viewState] {
        // An empty identifier means that no list was made, and then there is nothing to open.
        const QString identifier = StoreWriter::shared().makeListFromSubtasks(first);
        if (identifier.isEmpty() || !self)
            return;
        // The new list is shown two seconds later, unless the user chose another list meanwhile.
        const std::optional<QString> shown = shownListIdentifier(*data);
        PerformScheduler::shared().perform(
            self, PerformNames::openFav, 2.0, [identifier, data, shown] {
                if (shownListIdentifier(*data) != shown)
                    return;
                NotificationCenter::defaultCenter().post(
                    NotificationNames::FavSelected, nullptr,
                    {{QStringLiteral("identifier"), identifier}, {QStringLiteral("view"), 0}});
            });
    });
    // Works on the tasks captured for the menu, and refreshes only if the page still exists.
    add(tr("Duplicate as Event"), "duplicateTasksAsEvents", deferred([self, tasks] {
            for (const JVItem &task : tasks)
                StoreWriter::shared().addEventFromItem(task);
            if (self)
                refreshShortly(self);
        }));
    // The task's text, the same as "Copy" puts on the clipboard.
    const QString text = TaskClipboard::plainText(
        {first},
        Defaults::standard().boolForKey(settingsKeyName(SettingsKey::hideCompletedSubtask)));
    // Unlike "Copy as Text", the shared text is fixed while the menu is built. When no share menu
    // is returned, the entry is left out.
    if (QMenu *share = ShareServices::shared().shareMenuForText(first.title, text, menu)) {
        share->setTitle(tr("Share"));
        // The name goes on the menu's action, because that is the object that stands in the parent
        // menu.
        share->menuAction()->setObjectName(QStringLiteral("shareTask"));
        menu->addMenu(share);
    }
}

// "Delete" for the tasks, after a separator.
void MenuEntries::addDeleteEntry(const QList<JVItem> &tasks) const
{
    const QPointer<TaskListPage> self(page);
    menu->addSeparator();
    add(tr("Delete"), "deleteTask",
        [self, tasks, data = QPointer<JVData>(viewState), edits = edits] {
            // The window and view state are looked up when the entry fires, and null is passed for
            // whichever has gone by then.
            PaneOperations(*edits).deleteItemsWithConfirmation(
                tasks, self ? self->window() : nullptr, false, data ? &data->viewState() : nullptr);
        });
}

} // namespace

// Gives this page its own services; with null the menu falls back to the shared ones.
void TaskListPage::setMenuServices(std::shared_ptr<TaskMenuServices> services)
{
    m_menuServices = std::move(services);
}

// Returns a copy of the pointer, so a caller's services stay alive after a later install.
std::shared_ptr<TaskMenuServices> TaskMenuServices::shared()
{
    return installedTaskMenuServices();
}

// The detail is worked out for the first task alone, so it is shown only when there is one.
// "Tomorrow" with the detail "Fri" gives "Tomorrow (Fri)" for one task and plain "Tomorrow" for
// two.
QString TaskMenuServices::menuTitle(const QuickActionEntry &entry, int taskCount)
{
    QString title = menuWords(entry.title, entry.group == QuickActionEntry::Group::Priority);
    if (!entry.detail.isEmpty() && taskCount <= 1)
        title += QStringLiteral(" (") + entry.detail + QLatin1Char(')');
    return title;
}

// Leaving the switch by break gives the remaining group the general title, which is also the
// fallback.
QString TaskMenuServices::groupTitle(QuickActionEntry::Group group)
{
    switch (group) {
    case QuickActionEntry::Group::Dates:
        return tr("Dates");
    case QuickActionEntry::Group::Priority:
        return tr("Priority");
    case QuickActionEntry::Group::Other:
        break;
    }
    return tr("Quick Actions");
}

// These names are not translated, so a submenu can be found by name in any language. They follow
// the same grouping as groupTitle.
QString TaskMenuServices::groupObjectName(QuickActionEntry::Group group)
{
    switch (group) {
    case QuickActionEntry::Group::Dates:
        return QStringLiteral("datesMenu");
    case QuickActionEntry::Group::Priority:
        return QStringLiteral("priorityMenu");
    case QuickActionEntry::Group::Other:
        break;
    }
    return QStringLiteral("quickActionsMenu");
}

// Passing null puts fresh default services in place, so shared never returns an empty pointer.
void TaskMenuServices::install(std::shared_ptr<TaskMenuServices> services)
{
    installedTaskMenuServices() =
        services ? std::move(services) : std::make_shared<TaskMenuServices>();
}

void TaskListPage::openContextMenu(int row, const QPoint &globalPosition, bool fromKeyboard)
{
    // Closing the earlier menu first keeps at most one context menu open for the page.
    if (m_contextMenu)
        m_contextMenu->close();
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("TaskRightClick"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_contextMenu = menu;
    // A sheet on the window takes the keyboard and the pointer: no menu under it.
    if (m_dropPrompt || m_printSheet || QApplication::activeModalWidget()) {
        // A menu that was never shown is never closed either, so WA_DeleteOnClose won't free it
        // and it has to be deleted here.
        menu->deleteLater();
        return;
    }
    // The memo row has its own single entry, but only for a click; from the keyboard the menu is
    // about the selection.
    if (!fromKeyboard && m_model->rows().isMemoRow(row)) {
        QAction *memo = menu->addAction(tr("List Memo"));
        memo->setObjectName(QStringLiteral("editListMemo"));
        connect(memo, &QAction::triggered, this, &TaskListPage::editListMemo);
    } else {
        // A click on a future occurrence builds nothing, so the empty menu is discarded below.
        const JVItem *item = m_model->item(row);
        if (fromKeyboard || !item || !item->isFutureRecurring)
            buildContextMenu(menu, row, fromKeyboard);
    }
    if (menu->isEmpty()) {
        menu->deleteLater();
        return;
    }
    Mnemonics::keepGiven(menu);
    // popup returns at once instead of waiting for a choice. The entries therefore run long after
    // this function and depend on what they captured.
    menu->popup(globalPosition);
}

void TaskListPage::buildContextMenu(QMenu *menu, int row, bool fromKeyboard)
{
    // From the keyboard there is no clicked row to fall back on, so an empty selection means no
    // menu.
    const QList<int> selected = selectedRows();
    if ((fromKeyboard && selected.isEmpty()) || row < 0)
        return;
    m_menuTargetReminders.clear();
    m_menuTargetRemindersIndexes.clear();
    m_menuTargetEvents.clear();
    // With rows 2 and 3 selected, a click on 3 acts on both, while a click on 5 acts on 5 alone
    // and leaves the selection as it is.
    const QList<int> visited = selected.contains(row) ? selected : QList<int>{row};
    for (const int visit : visited) {
        // Rows that carry no item are skipped, so a selection may include them.
        const JVItem *item = m_model->item(visit);
        if (!item)
            continue;
        if (item->isTask) {
            m_menuTargetReminders.append(*item);
            // Kept in step with the reminders: the same position in both lists belongs to the same
            // task.
            m_menuTargetRemindersIndexes.append(visit);
        } else {
            m_menuTargetEvents.append(*item);
        }
    }
    const QList<JVItem> tasks = m_menuTargetReminders;
    const QList<JVItem> events = m_menuTargetEvents;
    if (tasks.isEmpty() && events.isEmpty())
        return;
    const MenuEntries entries{
        .page = this, .menu = menu, .viewState = &viewData(), .edits = &m_edits};

    // The event menu appears only when there are no tasks. In a mixed selection the task menu is
    // built and the events are left out of its commands.
    if (tasks.isEmpty()) {
        entries.addEventEntries(events);
        return;
    }

    const JVItem first = tasks.first();
    entries.addCompletionEntry(tasks);
    QString firstCalendar;
    if (tasks.size() == 1) {
        // Tasks carry the app's list identifier while the submenu compares calendar identifiers. A
        // missing mapping gives an empty string, which ticks no list.
        firstCalendar =
            JVDB::shared().calendarMaps().calendarIdentifiers.value(first.calendarJVIdentifier);
        entries.addOneTaskStateEntries(first);
    }
    entries.addListsEntries(tasks, firstCalendar);
    entries.addQuickActionEntries(m_menuServices, tasks);
    // These entries make sense for one item only, such as its link or its subtasks.
    if (tasks.size() == 1)
        entries.addOneTaskEntries(first, tasks);
    entries.addDeleteEntry(tasks);
}

void TaskListPage::editListMemo()
{
    // A copy, since the sheet stays open after this function returns. A list without an identifier
    // could not be found again on saving, so it gets no sheet.
    const std::optional<List> list = viewData().currentList();
    if (!list || !list->identifier)
        return;
    auto *sheet = new QDialog(window());
    sheet->setObjectName(QStringLiteral("listMemoSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(sheet);
    auto *message =
        new QLabel(tr("List Memo") + QStringLiteral(": ") + list->title.value_or(QString()), sheet);
    // Plain text shows a title with markup characters as it was typed, where the label would
    // otherwise guess at rich text.
    message->setTextFormat(Qt::PlainText);
    auto *field = new QPlainTextEdit(list->memo, sheet);
    field->setObjectName(QStringLiteral("memoField"));
    field->setFixedSize(290, 80);
    auto *buttons = new QDialogButtonBox(sheet);
    QPushButton *save = buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("save"));
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(message);
    layout->addWidget(field);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, sheet, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    // Saving goes to the list the sheet was opened for, even if another one is shown by then.
    const QString identifier = *list->identifier;
    connect(sheet, &QDialog::accepted, this, [this, field, identifier] {
        const QString memo = field->toPlainText();
        JVDB &store = JVDB::shared();
        // The changes are made on a copy of the lists, which is handed back only if a memo really
        // differs. Saving unchanged text therefore ends without a refresh or an upload.
        QList<List> lists = store.listsArray();
        bool changed = false;
        for (List &entry : lists) {
            if (entry.identifier == identifier && entry.memo != memo) {
                entry.memo = memo;
                changed = true;
            }
        }
        if (!changed)
            return;
        store.setListsArray(lists);
        JVData &data = viewData();
        // The view state holds its own copy of the list, so the memo must be set there too, but
        // only while that list is still the one shown.
        std::optional<List> shown = data.currentList();
        if (shown && shown->identifier == identifier) {
            shown->memo = memo;
            data.viewState().setCurrentList(shown);
            // Set before the refresh below, so that it runs with the new state of the memo.
            m_hasListMemo = !memo.isEmpty();
        }
        refreshItems();
        // Saving and uploading the lists depend on this setting, with the save coming first.
        if (JVUser::shared().boolValue(SettingsKey::v3AutoSync)) {
            store.saveLists();
            SyncWriterServices::shared().uploadLists();
        }
    });
    // open returns at once, so the result arrives through the accepted signal connected above;
    // cancelling changes nothing.
    sheet->open();
    field->setFocus();
}

} // namespace jv
