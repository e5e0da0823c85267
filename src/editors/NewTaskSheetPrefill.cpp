// SPDX-License-Identifier: GPL-3.0-or-later

// What the new-task sheet starts from beyond its defaults: a prefill request, the contextual
// list, smart list, tags and priority, and the Smart Add rules that match the typed title.

#include "editors/NewTaskSheet.h"
#include "editors/NewTaskSheetParts.h"

#include "actions/TaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/NewTaskContextualRules.h"
#include "editors/SmartAddMatch.h"
#include "editors/URLOpenAddPrefill.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

using namespace newtasksheet;

namespace {

const QString kURLOpenAddDict = settingsKeyName(SettingsKey::URLOpenAddDict);

} // namespace

// --- prefill

bool NewTaskSheet::applyURLOpenAddDict()
{
    Defaults &standard = Defaults::standard();
    const QVariant stored = standard.objectForKey(kURLOpenAddDict);
    const std::optional<URLOpenAddPrefill> request =
        URLOpenAddPrefill::read(stored, Clock::currentDateTime(), m_data.today());
    if (!request)
        return false;
    standard.removeObjectForKey(kURLOpenAddDict);
    if (!m_currentItem)
        return true;
    JVItem &item = *m_currentItem;
    JVDB &db = JVDB::shared();

    if (setting(SettingsKey::v3NewTaskContextualListSmart))
        applyContextualSmartList();
    if (request->loadList) {
        if (*request->loadList)
            applyContextualList();
    } else if (request->loadSmartList) {
        applyContextualTagsAndPriority();
    }
    if (request->title) {
        edits().changeTitle(item, *request->title);
        setTitleText(*request->title + QLatin1Char(' '));
    }
    std::optional<calstore::Calendar> list;
    if (request->listIdentifier)
        list = db.calendarForListIdentifier(*request->listIdentifier);
    else if (request->listTitle)
        list = db.remindersCalendarWithTitle(*request->listTitle);
    if (list)
        takeList(*list);
    if (request->priority)
        edits().changePriority(item, *request->priority);
    QString clipboardText;
    if (request->clipboard)
        clipboardText = QApplication::clipboard()->text().left(URLOpenAddPrefill::kMaxNotes);
    const QString notes =
        URLOpenAddPrefill::mergedNotes(item.realNotes, request->notes, clipboardText);
    if (!notes.isEmpty() && notes != item.realNotes) {
        edits().changeNotes(item, notes);
        m_notes->setPlainText(item.realNotes);
    }
    if (!request->subtasks.isEmpty()) {
        QList<Subtask> subtasks;
        for (const QString &line : request->subtasks)
            subtasks << Subtask(line, false);
        edits().changeSubtasks(item, subtasks);
    }
    if (request->alertAfter)
        edits().changeAlertDate(item, request->alertAfter, false);
    if (request->due) {
        edits().changeDateSimple(item, *request->due);
        setDueDate(request->due, false);
    }
    if (request->start)
        edits().changeStartDateInt(item, toReferenceSeconds(*request->start));
    if (request->alert)
        edits().changeAlertDate(item, request->alert, false);
    if (request->dateValue) {
        edits().changeDateSimple(item, *request->dateValue);
        setDueDate(request->dateValue, false);
        applyDefaultAlert(request->dateValue, setting(SettingsKey::v3NewTaskContextualTime));
        refreshAlarmButton();
    }
    if (request->defaultDates)
        applyNewTaskDefaultDates();
    return true;
}

void NewTaskSheet::applyContextualList()
{
    const std::optional<List> &shown = m_data.currentList();
    if (!shown)
        return;
    if (setting(SettingsKey::v3NewTaskContextualList)) {
        JVDB &db = JVDB::shared();
        const std::optional<calstore::Calendar> defaultList = db.defaultCalendarForNewTasks();
        const std::optional<QString> identifier = NewTaskContextualRules::listIdentifier(
            *shown, defaultList ? defaultList->calendarIdentifier : QString(),
            db.calendarMaps().calendarIdentifiers, db.listOrder());
        if (identifier) {
            if (const std::optional<calstore::Calendar> list =
                    db.calendarForListIdentifier(*identifier))
                takeList(*list);
        }
    }
    applyContextualTagsAndPriority();
}

void NewTaskSheet::applyContextualSmartList()
{
    const std::optional<List> &shown = m_data.currentList();
    if (!shown)
        return;
    const NewTaskContextualRules::Day day = NewTaskContextualRules::smartListDay(shown->filters);
    const std::optional<QDateTime> today = m_data.today();
    if (day == NewTaskContextualRules::Day::None || !today || !m_currentItem)
        return;
    QDateTime date = *today;
    if (day == NewTaskContextualRules::Day::Tomorrow) {
        const QDateTime tomorrow = today->addDays(1);
        if (tomorrow.isValid())
            date = tomorrow;
    }
    edits().changeDateSimple(*m_currentItem, date);
    setDueDate(date, false);
    applyDefaultAlert(date, setting(SettingsKey::v3NewTaskContextualTime));
    refreshAlarmButton();
}

void NewTaskSheet::applyContextualTagsAndPriority()
{
    const std::optional<List> &shown = m_data.currentList();
    if (!shown || !setting(SettingsKey::v3NewTaskContextualListSmart))
        return;
    const NewTaskContextualRules::TagsAndPriority rules =
        NewTaskContextualRules::tagsAndPriority(shown->filters);
    if (rules.priority && m_currentItem)
        edits().changePriority(*m_currentItem, *rules.priority);
    if (rules.hasPriorityRule)
        refreshPriorityButton();
    if (rules.tags.isEmpty())
        return;
    if (!setting(SettingsKey::v3TagOnNotes)) {
        QString title = rules.tags;
        if (m_currentItem) {
            if (!m_currentItem->title.isEmpty())
                title = m_currentItem->title + QLatin1Char(' ') + rules.tags;
            edits().changeTitle(*m_currentItem, title);
        }
        setTitleText(title);
    } else if (m_currentItem) {
        const QString notes = m_currentItem->notes.isEmpty()
                                  ? rules.tags
                                  : m_currentItem->notes + QLatin1Char(' ') + rules.tags;
        edits().changeNotes(*m_currentItem, notes);
        m_notes->setPlainText(m_currentItem->realNotes);
    }
}

// --- Smart Add

void NewTaskSheet::runSmartAdd(bool final)
{
    if (!m_smartAddOn)
        return;
    // While typing, one word per change; when the task is added, every word that is left, as
    // the "smartadd" link takes them: the scan repeats while it finds a word and cuts it.
    bool found = true;
    while (found) {
        const QString text = m_title->text();
        found = false;
        SmartAddServices::shared().smartAddScan(
            text, final, m_rulesArray,
            [this, &found](const QString &cutText, const QVariantMap &rule, bool betweenSpaces,
                           const QString &value, bool matched) {
                found = matched;
                applySmartAddRule(cutText, rule, betweenSpaces, value, matched);
            });
        if (!final || m_title->text().size() >= text.size())
            break;
    }
}

void NewTaskSheet::applySmartAddRule(const QString &matched, const QVariantMap &rule,
                                     bool keepSpace, const QString &value, bool found)
{
    const SmartAddMatch match = SmartAddMatch::apply(
        m_title->text(),
        {.matched = matched, .rule = rule, .keepSpace = keepSpace, .value = value, .found = found});
    JVItem *item = m_currentItem.get();
    switch (match.effect) {
    case SmartAddMatch::Effect::None:
        break;
    case SmartAddMatch::Effect::Priority:
        if (item)
            edits().changePriority(*item, match.priority);
        refreshPriorityButton();
        break;
    case SmartAddMatch::Effect::AlertAtDue:
        if (item && item->dueDateInt != 0)
            edits().changeAlertInt(*item, item->dueDateInt, false);
        refreshAlarmButton();
        break;
    case SmartAddMatch::Effect::AlertRemoved:
        if (item)
            edits().changeAlertDate(*item, std::nullopt, false);
        refreshAlarmButton();
        break;
    case SmartAddMatch::Effect::DueDate: {
        SmartAddMatch::DateContext context = SmartAddDateContext::current();
        if (!m_due->isHidden())
            context.shownDue = m_due->dateValue();
        const std::optional<QDateTime> due = SmartAddMatch::dueDate(match.rule, context);
        if (due) {
            setDueControlsVisible(true);
            m_due->setDateValue(*due);
            m_due->refreshDatePickerElements();
            if (item)
                edits().changeDueDate(*item, *due, true, true);
            if (const std::optional<calstore::RecurrenceRule> repeat =
                    SmartAdd::repeatOf(match.rule);
                repeat && item) {
                edits().changeRecurrenceRule(*item, repeat);
                refreshIcons();
            }
        }
        refreshAlarmButton();
        break;
    }
    case SmartAddMatch::Effect::List: {
        const std::optional<calstore::Calendar> calendar =
            JVDB::shared().remindersCalendarWithTitle(match.listName);
        if (calendar) {
            bool offered = false;
            for (const calstore::Calendar &list : std::as_const(m_listArray))
                offered = offered || list.calendarIdentifier == calendar->calendarIdentifier;
            if (offered) {
                selectList(*calendar);
                if (item) {
                    const std::optional<calstore::Calendar> present =
                        JVDB::shared().calendarForListIdentifier(item->calendarJVIdentifier);
                    if (present && present->calendarIdentifier != calendar->calendarIdentifier) {
                        edits().changeList(*item, *calendar);
                        refreshIcons();
                    }
                }
            }
        }
        break;
    }
    case SmartAddMatch::Effect::Tag: {
        const QString old = m_notes->toPlainText();
        m_notes->setPlainText(old.isEmpty() ? match.tag : old + QLatin1Char(' ') + match.tag);
        if (item)
            edits().changeNotes(*item, m_notes->toPlainText());
        break;
    }
    }
    if (match.title)
        setTitleText(*match.title);
}

} // namespace jv
