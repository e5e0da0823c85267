// SPDX-License-Identifier: GPL-3.0-or-later

// The detail editor's general section: the form's rows (dates, alert, repeat, place, priority,
// list) and the panels that edit them.

#include "DetailEditor.h"
#include "DetailEditorParts.h"

#include "actions/EditNeighbourServices.h"
#include "actions/TaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/DatePickerPanel.h"
#include "editors/DetailLayout.h"
#include "editors/DetailLocationMap.h"
#include "editors/DetailPanelResults.h"
#include "editors/DetailRowButton.h"
#include "editors/DetailRows.h"
#include "editors/DetailSections.h"
#include "editors/DetailTextField.h"
#include "editors/ItemRepeat.h"
#include "editors/ListColourIcon.h"
#include "editors/RepeatPanel.h"
#include "editors/SubtaskTableView.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/DateTexts.h"
#include "model/JVUser.h"
#include "model/PerItemData.h"
#include "model/RecurrenceTexts.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "storewriter/StoreWriter.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

using namespace detaileditor;

// --- rows

// Which sections, rows and buttons `next` shows: the focus mode keeps the general section and the
// quick actions hidden, an event has neither quick actions nor subtasks.
void DetailEditor::showSectionsAndRowsFor(const JVItem &next)
{
    // A setting of 0 rows turns the quick actions strip off, even when the layout has given that
    // section a place.
    const qint64 rows = integerSetting(SettingsKey::quickActionRows);
    const bool f = m_focusMode;
    m_locationMap->hide();
    m_attachmentsHolder->hide();
    // Outside the focus mode this also shows the three form rows again; the update calls further
    // down then hide those that have no text for the item.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_fields->form, m_repeatRow, m_alertRow,
                                                            m_dateRow, m_generalTop})
        widget->setHidden(f);
    const bool stripShown = rows != 0 && !f;
    // The loop first puts every section back to what its "laidOut" property says. The two narrower
    // rules for quick actions and general must follow it, or the loop would show those sections
    // again.
    for (int s = 0; s < 4; ++s)
        m_sections[s]->setVisible(m_sections[s]->property("laidOut").toBool());
    m_sections[DetailLayout::QuickActions]->setVisible(
        stripShown && m_sections[DetailLayout::QuickActions]->property("laidOut").toBool());
    m_sections[DetailLayout::General]->setVisible(
        !f && m_sections[DetailLayout::General]->property("laidOut").toBool());

    // These calls read m_item, not `next`, so the two must describe the same item for the rows to
    // agree with the buttons set below.
    updateDateView();
    updateAlertView();
    updateRepeatView();
    // updateLocationView shows the map without testing the focus mode, so the test is made here.
    // When it fails, the map and the attachments stay hidden as set at the top.
    if (!f) {
        updateLocationView();
        m_attachmentsHolder->setVisible(m_attachmentsLayout->count() > 0 && next.isTask);
    }

    // The last argument asks about an Exchange calendar only for a task; for an event the && stops
    // before the lookup and passes false.
    const DetailRows::Buttons buttons = DetailRows::buttonsFor(
        next, boolSetting(SettingsKey::dateTypeSimple), boolSetting(SettingsKey::v3UseStartDate),
        next.isTask && viewData().isExchangeCalendar(next.calendarJVIdentifier));
    m_completedDateButton->setVisible(buttons.completedDate);
    m_startDateButton->setVisible(buttons.startDate);
    m_dueDateButton->setVisible(buttons.dueDate);
    m_alertButton->setVisible(buttons.alert);
    m_repeatButton->setVisible(buttons.repeat);
    m_locationButton->setVisible(buttons.location);
    m_attachmentsButton->setVisible(buttons.attachments);
    for (QPushButton *button : m_priorityButtons)
        button->setVisible(buttons.priority);
    m_listButton->setVisible(buttons.list);
    m_title->setReadOnly(!buttons.titleEditable);
    m_notes->setReadOnly(!buttons.notesEditable);

    // This has to come after the "laidOut" steps above, which would otherwise bring the quick
    // actions and subtasks back for an event.
    if (!next.isTask) {
        m_sections[DetailLayout::QuickActions]->hide();
        m_sections[DetailLayout::Subtasks]->hide();
        m_subtaskTable->hide();
        m_newSubtask->hide();
        m_subtasksActions->hide();
    } else {
        // For a task only the new subtask field and the actions are shown again; the table hidden
        // for an event is not shown by this branch.
        m_newSubtask->show();
        m_subtasksActions->show();
    }
}

void DetailEditor::updateDateView()
{
    // Without an item the row is left as it is, not hidden.
    if (!m_item)
        return;
    const QString text = itemDateText(*m_item);
    if (text.isEmpty()) {
        m_dateRow->hide();
        return;
    }
    showFormRow(m_dateRow, QStringLiteral("IconDate"), text);
}

void DetailEditor::updateAlertView()
{
    if (!m_item)
        return;
    // A missing text and an empty one are treated alike: both hide the row. The simple date type
    // hides it even when the item has an alert text.
    const QString text = autoSnoozeText(*m_item).value_or(QString());
    if (text.isEmpty() || boolSetting(SettingsKey::dateTypeSimple)) {
        m_alertRow->hide();
        return;
    }
    showFormRow(m_alertRow, DetailRows::alertIconName(*m_item), text);
}

void DetailEditor::updateRepeatView()
{
    if (!m_item)
        return;
    const QString text = repeatText(*m_item).value_or(QString());
    if (text.isEmpty()) {
        m_repeatRow->hide();
        return;
    }
    // A repeatAfter value of exactly 1 gives the "after" icon; any other value gives the plain
    // repeat icon.
    showFormRow(m_repeatRow,
                PerItemData::repeatAfter(*m_item) == 1 ? QStringLiteral("IconRepeatAfter")
                                                       : QStringLiteral("IconRepeat"),
                text);
}

void DetailEditor::showFormRow(DetailRowButton *row, const QString &iconName, const QString &text)
{
    // The focus mode keeps the general section and its rows hidden.
    if (m_focusMode)
        return;
    // The row must be filled and shown before refreshForm runs, because refreshForm looks at which
    // rows are hidden to decide whether the button next to them is compact or reads "None".
    row->setIcon(rowIcon(iconName));
    // The name is kept as a property because the icon set above is not asked for it again.
    row->setProperty("iconName", iconName);
    row->setText(text);
    row->show();
    refreshForm();
}

// Works out labels and button texts afresh from m_item and from which rows and buttons are hidden,
// and edits nothing in the item. Callers therefore change the item or the visibility first and
// call this afterwards.
void DetailEditor::refreshForm()
{
    if (!m_item)
        return;
    using Field = DetailFieldsSection::Field;
    const JVItem &item = *m_item;
    const bool event = !item.isTask;
    // An event's range is its start and end rows; the date row stands for them only where they
    // are hidden (a birthday).
    const bool rangeRows = !m_startDateButton->isHidden() || !m_dueDateButton->isHidden();
    // Hiding the date row here also affects `beside` below, which tests the same row.
    if (event && rangeRows)
        m_dateRow->hide();
    m_fields->setLabel(Field::Start, event ? tr("Starts") : tr("Start"));
    // A task reads "Due". An event reads "Ends" while its start or end button is shown, and "Date"
    // when both are hidden and the date row stands alone.
    m_fields->setLabel(Field::Due, !event ? tr("Due") : rangeRows ? tr("Ends") : tr("Date"));
    // The alert row serves two purposes: for a completed task it is labelled as the completion,
    // which is why the alert button and the completed date button are both placed beside it below.
    m_fields->setLabel(Field::Alert,
                       item.isTask && item.isCompleted ? tr("Completed") : tr("Alert"));
    // An event belongs to a calendar, a task to a list.
    m_fields->setLabel(Field::List, event ? tr("Calendar") : tr("List"));
    m_startDateButton->setAccessibleName(event ? tr("Start") : tr("Start Date"));
    m_dueDateButton->setAccessibleName(event ? tr("End") : tr("Due Date"));

    // A control beside a shown value is compact; alone in its row it says what it sets.
    const auto alone = [](DetailRowButton *button, const QString &value, bool placeholder) {
        button->setCompact(false);
        button->setText(value);
        button->setPlaceholder(placeholder);
    };
    const auto beside = [&](DetailRowButton *button, DetailRowButton *row) {
        // isHidden tests the row's own flag. isVisible would also be false while a parent is
        // hidden or the window is not yet shown, and the buttons would then wrongly read "None".
        if (!row->isHidden()) {
            button->setCompact(true);
            button->setPlaceholder(false);
        } else {
            alone(button, tr("None"), true);
        }
    };
    const DetailRows::RangeTexts range = DetailRows::rangeTexts(item);
    // A start of 0 means that no start date is set, so the placeholder appears instead of a
    // formatted date.
    if (item.startDateInt != 0)
        alone(m_startDateButton, range.start, false);
    else
        alone(m_startDateButton, tr("None"), true);
    // An event's end is written on the button itself, while a task's due date is already in the
    // date row, so there the button turns compact.
    if (event)
        alone(m_dueDateButton, range.end, false);
    else
        beside(m_dueDateButton, m_dateRow);
    beside(m_alertButton, m_alertRow);
    beside(m_completedDateButton, m_alertRow);
    beside(m_repeatButton, m_repeatRow);
    // The caption has to match what locationButtonAction does: with a location the click removes
    // it, without one it asks for the location panel.
    if (item.hasLocation)
        alone(m_locationButton, tr("Remove"), false);
    else
        alone(m_locationButton, tr("Add\u2026"), true);
    alone(m_attachmentsButton, tr("Add\u2026"), true);
    // Comes last, once the labels, the texts and the hidden flags are settled.
    m_fields->updateRows();
}

// Both ways out end in refreshForm, since the location button's caption depends on hasLocation and
// would otherwise go stale.
void DetailEditor::updateLocationView()
{
    if (!m_item || !m_item->hasLocation) {
        m_locationMap->hide();
        refreshForm();
        return;
    }
    m_locationMap->setLocation(m_item->locationTitle, m_item->locationLatitude,
                               m_item->locationLongitude, m_item->locationRadius,
                               m_item->locationProximity == 2);
    m_locationMap->show();
    refreshForm();
}

void DetailEditor::updatePriorityButtons()
{
    // With no item, -1 matches none of the buttons 0 to 3, so all of them get the normal colour.
    const int shown = m_item ? DetailRows::priorityButtonFor(m_item->priority) : -1;
    for (int i = 0; i < 4; ++i) {
        QPalette palette = m_priorityButtons[i]->palette();
        // The normal colour comes from the editor's palette, not the button's, because the button
        // may still carry the red set by an earlier call.
        const QColor normal = this->palette().color(QPalette::ButtonText);
        QColor color = normal;
        // The chosen button turns red, except button 0, which takes the muted placeholder colour.
        // With `shown` at 2, button 2 is red and 0, 1 and 3 are normal.
        if (m_item && i == shown)
            color = i == 0 ? this->palette().color(QPalette::PlaceholderText) : QColor(Qt::red);
        palette.setColor(QPalette::ButtonText, color);
        m_priorityButtons[i]->setPalette(palette);
        m_priorityButtons[i]->setProperty("shownPriority", m_item && i == shown);
    }
}

void DetailEditor::priorityButtonAction(int button)
{
    const int value = DetailRows::priorityValue(button);
    // The priority is compared twice: first so that a click on the current priority does not start
    // a rebase, then again because the rebase may have left m_item with the wanted value already.
    if (!m_item || m_item->priority == value || !rebaseForWrite() || m_item->priority == value)
        return;
    m_edits.changePriority(*m_item, value);
    updatePriorityButtons();
    requestItemsRefresh();
}

void DetailEditor::updateListButton()
{
    if (!m_item || !m_listButton)
        return;
    // Brings m_lists up to date along with the button, for the kind of item now shown.
    loadLists();
    m_listButton->setIcon(ListColourIcon::dot(
        viewData().calendarColorForIdentifier(m_item->calendarJVIdentifier, m_item->isTask)));
    m_listButton->setText(QStringLiteral("  ") + m_item->calendarTitle + QStringLiteral("      "));
}

// Fills m_lists with the calendars for an event or the reminder lists for a task. If the store
// returns neither the full set nor the selection, m_lists keeps what it had.
void DetailEditor::loadLists()
{
    if (!m_item)
        return;
    JVDB &store = JVDB::shared();
    if (!m_item->isTask) {
        const auto all = store.getAllEventCalendars();
        const auto selected = store.selectedEventCalendars();
        if (!all && !selected)
            return;
        // The selection is resolved against the full set; if that set is missing, it is resolved
        // against an empty list.
        QList<calstore::Calendar> calendars =
            selected ? selected->resolve(all.value_or(QList<calstore::Calendar>()))
                     : QList<calstore::Calendar>();
        // A selection that resolves to nothing falls back to every calendar, so the menu is not
        // left empty while calendars exist.
        if (calendars.isEmpty() && all)
            calendars = *all;
        m_lists = calendars;
        return;
    }
    const auto all = store.getAllRemindersLists();
    const auto selected = store.selectedRemindersLists();
    if (!all && !selected)
        return;
    QList<calstore::Calendar> calendars =
        selected ? selected->resolve(all.value_or(QList<calstore::Calendar>()))
                 : QList<calstore::Calendar>();
    if (calendars.isEmpty() && all)
        calendars = *all;
    // Event calendars keep the order they came in, but reminder lists follow refreshListOrder,
    // whose entries must first be mapped to calendar identifiers.
    const QMap<QString, QString> &identifiers = store.calendarMaps().calendarIdentifiers;
    QList<calstore::Calendar> ordered;
    // Only lists named in the order and found among the calendars are kept. With the order A, B,
    // C, the mapping A to 1 and C to 3, and the calendars 3, 1, 4, the result is 1, 3: B has no
    // mapping and 4 is not in the order.
    for (const QString &list : store.refreshListOrder()) {
        const auto it = identifiers.constFind(list);
        if (it == identifiers.cend())
            continue;
        for (const calstore::Calendar &calendar : std::as_const(calendars)) {
            if (calendar.calendarIdentifier == *it) {
                ordered << calendar;
                break;
            }
        }
    }
    m_lists = ordered;
}

void DetailEditor::listButtonAction()
{
    auto *menu = new QMenu(tr("List"), this);
    menu->setObjectName(QStringLiteral("listMenu"));
    // A new menu is made for each click, with the editor as its parent. Without this attribute the
    // closed menus would pile up until the editor is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    loadLists();
    for (const calstore::Calendar &calendar : std::as_const(m_lists)) {
        QAction *action = menu->addAction(
            ListColourIcon::dot(calendar.color ? QColor(*calendar.color) : QColor()),
            calendar.title);
        action->setData(calendar.calendarIdentifier);
        // The identifier is copied so that the handler can tell whether the editor has moved to
        // another item while the menu was open.
        const QString itemIdentifier = m_item ? m_item->identifier : QString();
        connect(action, &QAction::triggered, this, [this, action, itemIdentifier] {
            if (!m_item || m_item->identifier != itemIdentifier || !rebaseForWrite())
                return;
            // The list is looked up again by identifier, because m_lists may have been reloaded
            // since the menu was built. If it is no longer there, nothing changes.
            for (const calstore::Calendar &c : std::as_const(m_lists)) {
                if (c.calendarIdentifier == action->data().toString()) {
                    m_edits.changeList(*m_item, c);
                    requestItemsRefresh();
                    return;
                }
            }
        });
    }
    // popup returns at once, so the handlers above run later and must not rely on locals held by
    // reference. The point is the button's lower left corner.
    menu->popup(m_listButton->mapToGlobal(QPoint(0, m_listButton->height())));
}

// --- panels

void DetailEditor::openDatePicker(int opener, QWidget *anchor, bool fromRow)
{
    // DetailRows decides whether the panel opens, for which kind of date and with which date
    // preset. `opener` is cast unchecked, so callers must pass a value of DetailRows::Opener.
    const DetailRows::Opening opening = DetailRows::opening(
        m_item ? &*m_item : nullptr, DetailRows::Opener(opener), Clock::currentDateTime(),
        integerSetting(SettingsKey::dueTimeWhenAddingDueDate));
    if (!opening.opens || !window())
        return;
    // deleteLater rather than delete, so that an old panel still in the middle of a signal can
    // finish it before it goes.
    if (m_datePanel)
        m_datePanel->deleteLater();
    m_datePanel = new DatePickerPanel(this);
    // The results are connected before the panel is run, so no choice can arrive unheard.
    connect(m_datePanel, &DatePickerPanel::dateSelected, this,
            &DetailEditor::datePickerDidSelectDate);
    connect(m_datePanel, &DatePickerPanel::cancelled, this, &DetailEditor::datePickerDidCancel);
    // The panel is a window of its own, so its place is worked out in screen coordinates.
    const QRect global(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    m_datePanel->runModalAsChildWindow(
        this, opening.kind, opening.date,
        DetailRows::panelTopLeft(global, fromRow ? DetailRows::Anchor::Row
                                                 : DetailRows::Anchor::DateButton));
}

void DetailEditor::openRepeatPanel(QWidget *anchor, bool fromRow)
{
    // An item is required here because choiceFor reads its current repeat to preselect it.
    if (!m_item)
        return;
    if (m_repeatPanel)
        m_repeatPanel->deleteLater();
    m_repeatPanel = new RepeatPanel(this);
    connect(m_repeatPanel, &RepeatPanel::repeatSelected, this,
            &DetailEditor::didSelectRepeatChoice);
    const QRect global(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    m_repeatPanel->runModalAsChildWindow(
        this, ItemRepeat::choiceFor(*m_item),
        DetailRows::panelTopLeft(global, fromRow ? DetailRows::Anchor::Row
                                                 : DetailRows::Anchor::RepeatButton));
}

void DetailEditor::locationButtonAction()
{
    if (!m_item)
        return;
    if (m_item->hasLocation) {
        if (!rebaseForWrite())
            return;
        // An empty alarm removes the location; didSelectLocationAlarm makes the same call with a
        // chosen alarm.
        m_edits.changeLocation(*m_item, std::nullopt);
        requestItemsRefresh();
    } else {
        const QRect global(m_locationButton->mapToGlobal(QPoint(0, 0)), m_locationButton->size());
        // Adding writes nothing yet. The signal only carries where the panel should appear.
        emit locationPanelRequested(
            DetailRows::panelTopLeft(global, DetailRows::Anchor::LocationButton));
    }
    updateLocationView();
}

void DetailEditor::datePickerDidSelectDate(const std::optional<QDateTime> &date, int kind)
{
    using Change = DetailPanelResults::DatePlan::Change;
    // This first plan tells whether there is anything to write, so a pick without effect does not
    // cause a rebase.
    DetailPanelResults::DatePlan plan =
        DetailPanelResults::datePlan(m_item ? &*m_item : nullptr, date, kind, m_rule.has_value());
    if (plan.change != Change::None && m_item && m_item->isTask) {
        // The change is made on the task as it is now.
        if (!rebaseForWrite())
            return;
        // The plan is made again because the rebase may have changed the task. It can now come out
        // as None even though the first one did not, and the refresh flags below come from this
        // second plan.
        plan = DetailPanelResults::datePlan(&*m_item, date, kind, m_rule.has_value());
    }
    // Of the cases that change something, only the repeat end copes with an absent item; the
    // others dereference m_item and need it set.
    switch (plan.change) {
    case Change::None:
        break;
    case Change::DueDate:
        m_edits.changeDueDate(*m_item, plan.date, true, true);
        requestItemsRefresh();
        break;
    case Change::StartSeconds:
        m_edits.changeStartDateInt(*m_item, plan.startSeconds);
        requestItemsRefresh();
        break;
    case Change::AlertDate:
        m_edits.changeAlertDate(*m_item, plan.date, false);
        requestItemsRefresh();
        break;
    case Change::RepeatEnd:
        // This case needs m_rule to hold a rule, which is why datePlan is told whether it does. A
        // plan without a date clears the end, so the repeat goes on indefinitely.
        if (plan.date)
            m_rule->recurrenceEnd = calstore::RecurrenceEnd{plan.date, 0};
        else
            m_rule->recurrenceEnd.reset();
        // With no item the new end is kept in m_rule alone and nothing is saved.
        if (m_item) {
            m_edits.changeRecurrenceRule(*m_item, m_rule);
            requestItemsRefresh();
        }
        break;
    case Change::EventDates: {
        // Taken before startDateInt is overwritten, because the store writer is given the
        // occurrence's old start. When an occurrence moves from 9:00 to 10:00, m_item holds 10:00
        // and this still holds 9:00.
        const qint64 occurrenceStart = m_item->startDateInt;
        // The plan may carry just one end of the range; the other then keeps its value in m_item.
        if (plan.eventEnd)
            m_item->dueDateInt = toReferenceSeconds(*plan.eventEnd);
        if (plan.eventStart)
            m_item->startDateInt = toReferenceSeconds(*plan.eventStart);
        // Redraws from the changed m_item straight away, without waiting for the save or the
        // refresh.
        updateDateView();
        StoreWriter::shared().saveEventEdits(
            m_item->identifier, {.start = plan.eventStart, .end = plan.eventEnd}, occurrenceStart);
        requestItemsRefresh();
        break;
    }
    case Change::CompletionDate:
        m_edits.changeCompletionDate(*m_item, *plan.date);
        requestItemsRefresh();
        break;
    }
    // The rows are redrawn after the switch so that they read the item as the edit left it.
    if (plan.refreshDate)
        updateDateView();
    if (plan.refreshAlert)
        updateAlertView();
    if (plan.refreshRepeat)
        updateRepeatView();
}

void DetailEditor::datePickerDidCancel()
{
    selectedItemChanged();
    updateDateView();
}

void DetailEditor::didSelectRepeatChoice(const RepeatChoice &choice)
{
    // Rebasing comes first, so a refusal leaves m_rule as it was.
    if (!m_item || !rebaseForWrite())
        return;
    // The editor's own copy has to follow the choice, because a later pick of the repeat end in
    // datePickerDidSelectDate modifies m_rule.
    m_rule = choice.rule;
    ItemRepeat::apply(m_edits, *m_item, choice);
    EditNeighbourServices::shared().uploadTasks();
    requestItemsRefresh();
    updateRepeatView();
}

void DetailEditor::didSelectLocationAlarm(const std::optional<calstore::Alarm> &alarm)
{
    // An empty alarm is passed on as it is, which clears the location.
    if (!m_item || !rebaseForWrite())
        return;
    m_edits.changeLocation(*m_item, alarm);
    requestItemsRefresh();
}

} // namespace jv
