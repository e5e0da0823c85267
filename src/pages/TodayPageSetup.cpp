// SPDX-License-Identifier: GPL-3.0-or-later

// The Today page's greeting and set-up stages: the groups they offer, their buttons and rows,
// and the finishing of the set-up (overdue tasks moved, template tasks made).

#include "TodayPage.h"
#include "TodayPageParts.h"

#include "TodayCardContent.h"
#include "TodayStages.h"

#include "actions/TaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/ItemTags.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/WorkQueue.h"
#include "storewriter/StoreWriter.h"
#include "window/MainWindowServices.h"
#include "window/PaneState.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

namespace jv {

using namespace todaypage;

namespace {

// The work queue that creates template tasks one by one; it outlives any page.
WorkQueue &templateQueue()
{
    // Made at the first call and shared by each later one, so the batches of two finishing runs go
    // through the same queue.
    static WorkQueue queue(QStringLiteral("TodayPage.Templates"));
    return queue;
}

QString joinedTitleLine(const QString &title)
{
    // A run of line breaks becomes one space, so "Buy", two breaks and "milk" give "Buy milk". An
    // empty title becomes a single space, so the result is never empty.
    QString line = title;
    line.replace(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+")),
                 QStringLiteral(" "));
    return line.isEmpty() ? QStringLiteral(" ") : line;
}

} // namespace

// --- groups

const JVItem *TodayPage::storeTask(const QString &identifier) const
{
    // An empty identifier is refused first, or it would match a task whose own identifier is
    // empty.
    if (identifier.isEmpty())
        return nullptr;
    // A linear search in which the first match wins. The result is null when the task is no longer
    // in the store, so callers must test it.
    for (const JVItem &task : JVDB::shared().tasksArray()) {
        if (task.externalIdentifier == identifier)
            return &task;
    }
    return nullptr;
}

void TodayPage::loadItemGroups()
{
    // The same moment is used for the whole grouping. The selections below and the stages offered
    // by buildAvailableStates build on this result, so it has to be computed first.
    m_groups = TodayGroups::compute(tasksOfSettingList(SettingsKey::todayListIdentifier),
                                    tasksOfSettingList(SettingsKey::todayRandomListIdentifier),
                                    Clock::currentDateTime(), user().object(SettingsKey::templates),
                                    user().object(SettingsKey::todayTemplates));
    m_overdueSelected = m_groups.overdueItems;
    // todayItems starts with the day's own tasks, and only those begin selected: with five items
    // and a todayOwnCount of 3, the first three are chosen and the last two are merely offered.
    m_todaySelected = m_groups.todayItems.mid(0, m_groups.todayOwnCount);
    pickRandomTargetItems();
}

void TodayPage::pickRandomTargetItems()
{
    // The pick takes the current plan into account, so the plan must be stored before this is
    // called, as actionLeftButton does.
    m_shownSuggestions = m_groups.pickSuggestions(m_day.tasksArray(), m_random);
}

void TodayPage::buildAvailableStates()
{
    // Each stage's input pairs a switch of the settings with whether there is anything to show.
    // The groups must already be loaded, or the has-flags describe an older state.
    TodayStages::Inputs inputs;
    inputs.overdueOn = switchOn(SettingsKey::todayProcessOverdue);
    inputs.randomOn = switchOn(SettingsKey::todayProcessRandom);
    inputs.templatesOn = switchOn(SettingsKey::todayProcessTemplate);
    inputs.hasOverdue = !m_groups.overdueItems.isEmpty();
    inputs.hasToday = !m_groups.todayItems.isEmpty();
    inputs.hasSuggestions = !m_groups.randomTargetItems.isEmpty();
    inputs.hasTemplates = !m_groups.templates.isEmpty();
    m_availableStates = TodayStages::availableStates(inputs);
}

// --- the header and the buttons

void TodayPage::updateTodayStageButtons()
{
    m_leftButton->setText(tr("Skip"));
    // Runs on entering the Today stage and after each click there, so the caption says whether the
    // right button will add something or just go on.
    m_rightButton->setText(m_todaySelected.isEmpty() ? tr("Next") : tr("Add"));
}

void TodayPage::updateSuggestionsStageButtons()
{
    // With nothing selected the left button only draws new suggestions; with a selection it first
    // adds the selected tasks, hence the other caption.
    const bool none = m_randomSelected.isEmpty();
    m_leftButton->setText(none ? tr("Refresh") : tr("Add More"));
    m_rightButton->setText(none ? tr("Next") : tr("Add"));
}

void TodayPage::updateTemplatesStageButton()
{
    m_mainButton->setText(m_selectedTemplates.isEmpty() ? tr("Next") : tr("Add"));
}

// --- the stages

void TodayPage::showStartStage()
{
    // r runs from 0 to 99 and picks one of four colours: 0 to 25 keeps the first, 26 to 50, 51 to
    // 75 and 76 to 99 take the others. The tests go from the highest bound down, so the order of
    // the branches matters.
    const int r = int(m_random.bounded(100u));
    QColor colour(185, 252, 98);
    if (r >= 76)
        colour = QColor(251, 144, 94);
    else if (r >= 51)
        colour = QColor(105, 115, 251);
    else if (r >= 26)
        colour = QColor(221, 38, 191);
    m_greetingLine->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    // A second draw, independent of the colour, chooses the greeting; the local hour matters only
    // for the low draws.
    m_greetingLine->setText(greetingText(int(m_random.bounded(100u)),
                                         Clock::currentDateTime().toLocalTime().time().hour()));
    m_nameLine->setText(userDisplayName());
    m_mainButton->setText(tr("Start"));
    fadeIn(m_greeting);
}

void TodayPage::showSetupStage()
{
    const int stage = currentViewState();
    const QString progress = TodayStages::progressText(stage, m_availableStates);
    switch (stage) {
    case TodayStage::Overdue:
        setHeaderText(tr("Overdue Tasks"), progress);
        m_leftButton->setText(tr("Skip"));
        m_rightButton->setText(tr("Move to Today"));
        break;
    case TodayStage::Today: {
        setHeaderText(tr("Add to List"), progress);
        // The overdue tasks chosen for today show dated today, at their time, and chosen.
        const QStringList moved = m_day.pendingActions().value(TodayDayData::kOverdue);
        const QDate today = Clock::today();
        // Items are changed in place in m_groups, so the row shows the new date too. This touches
        // only the page's copy; the stored task is moved later, by finalizeProcessAction.
        for (JVItem &copy : m_groups.todayItems) {
            if (!moved.contains(copy.externalIdentifier) || copy.dueDateInt == 0)
                continue;
            const QDateTime due = fromReferenceSeconds(copy.dueDateInt);
            // An item already dated today is left alone. This also keeps a second showing of the
            // stage from selecting the same task twice, because the first showing has already
            // written today's date into it.
            if (due.toLocalTime().date() == today)
                continue;
            // The date is changed before the item joins the selection, so the selected copy and
            // the row's item agree. A task due two days ago at 14:30 shows as today at 14:30.
            copy.dueDateInt = toReferenceSeconds(TodayGroups::onDay(due, today));
            m_todaySelected << copy;
        }
        // After the loop, since the moved tasks may have turned an empty selection into a filled
        // one.
        updateTodayStageButtons();
        break;
    }
    case TodayStage::Suggestions:
        setHeaderText(tr("Suggestions"), progress);
        m_leftButton->setText(tr("Refresh"));
        m_rightButton->setText(tr("Next"));
        break;
    case TodayStage::Templates:
        setHeaderText(tr("Templates"), progress);
        m_mainButton->setText(tr("Next"));
        break;
    default:
        break;
    }
    m_list->show();
    // The selection and the changed dates are settled by now, so the rows are built from the final
    // state.
    reloadRows();
    fadeIn(m_list);
}

void TodayPage::finalizeProcessAction()
{
    // A copy of the stored actions: the changes made to it take effect only through
    // setPendingActions.
    QMap<QString, QStringList> pending = m_day.pendingActions();
    const auto overdue = pending.constFind(TodayDayData::kOverdue);
    if (overdue != pending.cend() && !overdue->isEmpty()) {
        const QDate today = Clock::today();
        for (const QString &identifier : *overdue) {
            // A task deleted since it was chosen, or one without a due date, is passed over; the
            // others are still moved.
            const JVItem *task = storeTask(identifier);
            if (!task || task->dueDateInt == 0)
                continue;
            // storeTask gives a const pointer into the store's data, so the edit works on a copy.
            JVItem changed = *task;
            m_edits.changeDueDate(changed,
                                  TodayGroups::onDay(fromReferenceSeconds(task->dueDateInt), today),
                                  true, true);
        }
        // Removed only after the loop, because overdue points into this map. Once the entry is
        // gone, a later run does not move the same tasks again; actions under other keys stay.
        pending.remove(TodayDayData::kOverdue);
        m_day.setPendingActions(pending);
    }
    // Runs with or without overdue tasks, since it is the step that completes the tasks half of
    // the set-up.
    addSelectedTemplates();
}

void TodayPage::addSelectedTemplates()
{
    // With no template chosen the tasks half is done at once, and the Day stage waits only for the
    // notes.
    if (m_selectedTemplates.isEmpty()) {
        m_finalizeProcessTasks = true;
        finishSetupWhenReady();
        return;
    }
    // What each template's tasks go into, decided here on the main thread.
    JVDB &store = JVDB::shared();
    // The fallback serves templates that name no list or whose list has no calendar. It is the
    // default calendar for new tasks, unless the settings name a list that exists; then that
    // list's calendar replaces it.
    std::optional<calstore::Calendar> fallback = store.defaultCalendarForNewTasks();
    if (const std::optional<List> list =
            listWithIdentifier(nonEmptyText(SettingsKey::todayListIdentifier)))
        fallback = store.defaultCalendarForList(&*list);
    // Holds copies of all that the queue needs, so the work there does not read the page's groups
    // or selection.
    struct Batch
    {
        calstore::Calendar calendar;
        QVariantList tasks;
    };
    QList<Batch> batches;
    // Batches follow the order in which the templates were clicked, as clickRow appends each new
    // choice at the end.
    for (const int index : std::as_const(m_selectedTemplates)) {
        // The selection holds row numbers, not records, so an index that no longer fits the loaded
        // templates is skipped.
        if (index < 0 || index >= m_groups.templates.size())
            continue;
        const QVariantMap &record = m_groups.templates.at(index);
        const QVariant tasks = record.value(QStringLiteral("tasks"));
        if (tasks.typeId() != QMetaType::QVariantList)
            continue;
        std::optional<calstore::Calendar> calendar;
        const QVariant list = record.value(QStringLiteral("list"));
        if (list.typeId() == QMetaType::QString)
            calendar = store.calendarForListIdentifier(list.toString());
        if (!calendar)
            calendar = fallback;
        // Without its own calendar or a fallback there is nowhere to put the tasks, so the
        // template is left out; the rest go on.
        if (!calendar)
            continue;
        batches << Batch{*calendar, tasks.toList()};
    }
    // Read once before the work is queued, so tasks of a long run share one base date even if
    // midnight passes meanwhile.
    const std::optional<QDateTime> base = m_data.today();
    // The handed data outlives the page: tasks added after it closed still join the plan.
    JVData *data = &m_data;
    templateQueue().async(
        [batches, base, data] {
            for (const Batch &batch : batches) {
                for (const QVariant &task : batch.tasks) {
                    if (task.typeId() == QMetaType::QVariantMap) {
                        // The plan keeps identifiers, so the task has to be created first; joining
                        // the plan is then handed to the main queue instead of being done from
                        // this one.
                        const QString identifier = StoreWriter::shared().addTemplateTask(
                            task.toMap(), batch.calendar, base, true);
                        // A refused task gives no identifier, and nothing joins the plan.
                        if (!identifier.isEmpty())
                            MainQueue::async(
                                [identifier, data] { TodayDayData(*data).appendTask(identifier); });
                    }
                    StoreWriter::shared().commit();
                    // The pause comes after each entry: two templates with 3 and 2 tasks take at
                    // least 5 seconds, and the Day stage opens only after that.
                    QThread::sleep(1);
                }
            }
        },
        this,
        [this] {
            // If the notes were closed earlier, this call opens the Day stage; if the editor is
            // still open, closing it will.
            m_finalizeProcessTasks = true;
            finishSetupWhenReady();
        });
}

// --- the buttons

void TodayPage::actionButton()
{
    switch (currentViewState()) {
    case TodayStage::Start:
    case TodayStage::Templates:
        moveOn();
        return;
    case TodayStage::Day:
        // Set before the window opens, so the new task can be recognised as coming from the Today
        // page.
        PaneState::shared().setAddedThroughTodayPage(true);
        MainWindowServices::shared().openNewTaskWindow();
        return;
    default:
        return;
    }
}

void TodayPage::actionLeftButton()
{
    switch (currentViewState()) {
    // Skipping writes no pending action, so this visit to the stage moves no overdue task.
    case TodayStage::Overdue:
        moveOn();
        return;
    case TodayStage::Today: {
        // Skipping the Today stage puts all offered tasks on the ignore list and leaves the plan
        // as it was.
        QStringList ignored;
        for (const JVItem &item : std::as_const(m_groups.todayItems))
            ignored << item.externalIdentifier;
        m_day.setIgnoreTasksArray(ignored);
        moveOn();
        return;
    }
    case TodayStage::Suggestions: {
        // With a selection the button reads "Add More": a plan of three tasks and two selected
        // suggestions becomes a plan of five.
        if (!m_randomSelected.isEmpty()) {
            QStringList tasks = m_day.tasksArray();
            for (const JVItem &item : std::as_const(m_randomSelected))
                tasks << item.externalIdentifier;
            m_day.setTasksArray(tasks);
            // The tasks are in the plan now; left selected, they would be added again by the next
            // press of either button.
            m_randomSelected.clear();
        }
        // Must follow setTasksArray, so the new pick is made against the plan that includes the
        // tasks just added.
        pickRandomTargetItems();
        if (!m_shownSuggestions.isEmpty()) {
            // The stage is shown again with the new pick; when no suggestion is left, the page
            // moves on instead.
            setCurrentViewState(TodayStage::Suggestions);
            showCurrentStage();
        } else {
            moveOn();
        }
        return;
    }
    case TodayStage::Day:
        actionButton();
        return;
    default:
        return;
    }
}

void TodayPage::actionRightButton()
{
    switch (currentViewState()) {
    case TodayStage::Overdue: {
        // Only records the choice. showSetupStage uses it to preselect these tasks in the Today
        // stage, and finalizeProcessAction changes the due dates at the end.
        QMap<QString, QStringList> pending = m_day.pendingActions();
        QStringList chosen;
        for (const JVItem &item : std::as_const(m_overdueSelected))
            chosen << item.externalIdentifier;
        pending.insert(TodayDayData::kOverdue, chosen);
        m_day.setPendingActions(pending);
        moveOn();
        return;
    }
    case TodayStage::Today: {
        // The chosen tasks replace the plan, and what was offered but not chosen is ignored: of A,
        // B and C with B chosen, the plan is B and the ignore list A and C.
        QStringList chosen;
        for (const JVItem &item : std::as_const(m_todaySelected))
            chosen << item.externalIdentifier;
        m_day.setTasksArray(chosen);
        QStringList ignored;
        for (const JVItem &item : std::as_const(m_groups.todayItems))
            ignored << item.externalIdentifier;
        for (const QString &id : std::as_const(chosen))
            ignored.removeOne(id);
        m_day.setIgnoreTasksArray(ignored);
        moveOn();
        return;
    }
    case TodayStage::Suggestions:
        // Unlike the Today stage, this adds to the existing plan. An empty selection leaves the
        // plan untouched and just goes on.
        if (!m_randomSelected.isEmpty()) {
            QStringList tasks = m_day.tasksArray();
            for (const JVItem &item : std::as_const(m_randomSelected))
                tasks << item.externalIdentifier;
            m_day.setTasksArray(tasks);
            m_randomSelected.clear();
        }
        moveOn();
        return;
    case TodayStage::Day:
        moveOn();
        return;
    default:
        return;
    }
}

// --- rows

TodayRow TodayPage::selectionRow(const JVItem &item, bool selected) const
{
    TodayRow row;
    row.kind = TodayRow::Kind::Selection;
    row.identifier = item.externalIdentifier;
    row.selected = selected;
    row.title = joinedTitleLine(item.title);
    // Only a task that has a calendar identifier is looked up for the Exchange case; the mark
    // otherwise rests on the priority.
    row.mark = TodayCardContent::markFor(item.priority,
                                         !item.calendarJVIdentifier.isEmpty() &&
                                             m_data.isExchangeCalendar(item.calendarJVIdentifier));
    // A dueDateInt of 0 means no due date, and the line stays empty. Otherwise it holds the
    // weekday, a comma and the date, with the time only for tasks that are not all-day.
    if (item.dueDateInt != 0) {
        const QDateTime due = fromReferenceSeconds(item.dueDateInt);
        const JVFormatter &formats = JVFormatter::shared();
        row.line = formats.weekdayFormatter().string(due) + QStringLiteral(", ") +
                   (item.isAllDay ? formats.dateOnlyRelativeFormatter().string(due)
                                  : formats.dateTimeRelativeFormatter().string(due));
    }
    row.detail = item.calendarTitle;
    row.listColour = calendarColor(item);
    return row;
}

TodayRow TodayPage::templateRow(const QVariantMap &record, bool selected) const
{
    TodayRow row;
    row.kind = TodayRow::Kind::Template;
    row.selected = selected;
    // Records come from the settings as loose variants, so each value is used only when it has the
    // expected type; a title of another type shows as empty.
    const QVariant title = record.value(QStringLiteral("title"));
    row.title = title.typeId() == QMetaType::QString ? title.toString() : QString();
    const QVariant tasks = record.value(QStringLiteral("tasks"));
    qsizetype count = 0;
    if (tasks.typeId() == QMetaType::QVariantList) {
        // Counts only entries that are maps, the same ones addSelectedTemplates makes into tasks,
        // so three maps and a stray text count as 3.
        for (const QVariant &task : tasks.toList())
            count += task.typeId() == QMetaType::QVariantMap ? 1 : 0;
    }
    QString countText;
    if (count == 1)
        countText = tr("1 Task");
    else if (count > 1)
        countText = tr("%i Tasks").replace(QStringLiteral("%i"), QString::number(count));
    JVDB &store = JVDB::shared();
    std::optional<calstore::Calendar> calendar;
    const QVariant list = record.value(QStringLiteral("list"));
    // A template that names its list shows that list's title. One without shows where new tasks
    // would go: the Today list's calendar, or the general default when no such list is found.
    if (list.typeId() == QMetaType::QString) {
        calendar = store.calendarForListIdentifier(list.toString());
    } else {
        if (const std::optional<List> todayList =
                listWithIdentifier(nonEmptyText(SettingsKey::todayListIdentifier)))
            calendar = store.defaultCalendarForList(&*todayList);
        else
            calendar = store.defaultCalendarForNewTasks();
    }
    const QString listTitle = calendar ? calendar->title : QString();
    // The comma appears only between two non-empty parts: "3 Tasks, Work", or just "3 Tasks" or
    // "Work".
    if (countText.isEmpty() || listTitle.isEmpty())
        row.line = countText + listTitle;
    else
        row.line = countText + QStringLiteral(", ") + listTitle;
    return row;
}

void TodayPage::clickRow(int row)
{
    // Adds the item if it is not selected and removes it if it is. New choices go to the end, so
    // the selection keeps the order of the clicks.
    const auto toggle = [](QList<JVItem> &selection, const JVItem &item) {
        const auto found = std::find(selection.begin(), selection.end(), item);
        if (found != selection.end())
            selection.erase(found);
        else
            selection << item;
    };
    // The row number is used directly as an index into the stage's group, so the rows of a set-up
    // stage must stand in the same order as that group.
    switch (currentViewState()) {
    case TodayStage::Overdue:
        if (row >= 0 && row < m_groups.overdueItems.size())
            toggle(m_overdueSelected, m_groups.overdueItems.at(row));
        break;
    case TodayStage::Today:
        if (row >= 0 && row < m_groups.todayItems.size())
            toggle(m_todaySelected, m_groups.todayItems.at(row));
        updateTodayStageButtons();
        break;
    case TodayStage::Suggestions:
        if (row >= 0 && row < m_shownSuggestions.size())
            toggle(m_randomSelected, m_shownSuggestions.at(row));
        updateSuggestionsStageButtons();
        break;
    case TodayStage::Templates:
        if (row >= 0 && row < m_groups.templates.size()) {
            // Templates are remembered by row number; removeOne reports whether the number was
            // there, which makes it both the test and the removal.
            if (!m_selectedTemplates.removeOne(row))
                m_selectedTemplates << row;
        }
        updateTemplatesStageButton();
        break;
    case TodayStage::Day:
        // Row 0 is the notes row. No reload is needed here, because notesEditorDidClose does it
        // once the sheet closes.
        if (row == 0)
            presentNotesEditor(m_day.text(TodayDayData::kStartNotes), false);
        return;
    case TodayStage::Finished:
        if (row == 0) {
            // Set before the sheet opens: in the Finished stage this index alone tells
            // notesEditorDidClose which of the two notes to store.
            m_editingNotesIndex = 1;
            presentNotesEditor(m_day.text(TodayDayData::kStartNotes), false);
        } else if (row == 2) {
            m_editingNotesIndex = 0;
            presentNotesEditor(m_day.text(TodayDayData::kEndNotes), true);
        }
        return;
    default:
        return;
    }
    reloadRows();
}

// --- texts

QString TodayPage::greetingText(int random, int hour)
{
    // Draws from 36 up give a greeting that fits any hour; only 0 to 35 look at the clock. A draw
    // of 20 at 9 o'clock gives "Good Morning,", at 23 o'clock it falls to the last line.
    if (random >= 66)
        return tr("Welcome,");
    if (random >= 51)
        return tr("Good day,");
    if (random >= 36)
        return tr("Hi,");
    if (hour >= 6 && hour <= 10)
        return tr("Good Morning,");
    if (hour >= 11 && hour <= 17)
        return tr("Good Afternoon,");
    if (hour >= 18 && hour <= 21)
        return tr("Good Evening,");
    return tr("Welcome,");
}

QString TodayPage::closingText(int random)
{
    // Four nearly equal parts for a draw from 0 to 99: 0 to 25, 26 to 50, 51 to 75 and the rest.
    if (random <= 25)
        return tr("It was great.");
    if (random <= 50)
        return tr("Good job.");
    if (random <= 75)
        return tr("Well done.");
    return tr("Great day.");
}

QString TodayPage::userDisplayName()
{
    // A missing name, an empty one and a value that is no text all give the friendly default.
    const QString name = nonEmptyText(SettingsKey::todayName);
    return name.isEmpty() ? tr("My Friend") : name;
}

} // namespace jv
