// SPDX-License-Identifier: GPL-3.0-or-later

// The new-task sheet's buttons: Add, Add More and Cancel, the commit of the task, the sheet made
// ready for the next one, and closing.

#include "editors/NewTaskSheet.h"
#include "editors/NewTaskSheetParts.h"

#include "actions/TaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/NewTaskContextualRules.h"
#include "editors/URLOpenAddPrefill.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "window/MainWindowServices.h"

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

// --- adding

void NewTaskSheet::doneButtonAction()
{
    // `m_adding` is set by addAndCloseWindow for the length of its fade. A second press or Return
    // in that time must not commit the same task twice; closeSheetWindow clears it.
    if (m_adding)
        return;
    // With no title there is nothing to add, so the button acts as Cancel. Only a truly empty
    // field counts: a title of one space is added.
    if (m_title->text().isEmpty())
        closeWindow();
    else
        addAndCloseWindow();
}

// addAndContinue leaves `m_currentItem` set on purpose: prepareForNextTask makes the next task
// from it.
void NewTaskSheet::addMoreButtonAction()
{
    if (m_adding || m_title->text().isEmpty())
        return;
    addAndContinue();
    prepareForNextTask();
}

// Moves what the fields still hold into the task; both ways of adding call it first. `closing`
// matters only for the subtask line: when closing, leftover text there is taken whatever has the
// focus, while Add More takes it only if the line is focused.
void NewTaskSheet::commitFields(bool closing)
{
    if (setting(SettingsKey::sound2))
        NotificationServices::shared().soundEffect(2);
    // The final scan runs before the title is read below, so the task gets the field's text as the
    // scan leaves it.
    runSmartAdd(true);
    dismissPanels();
    if (!m_currentItem)
        return;
    JVItem &item = *m_currentItem;
    item.title = m_title->text().left(URLOpenAddPrefill::kMaxTitle);
    if (m_notes->hasFocus())
        storeNotes();
    if (m_url->hasFocus())
        checkURLField();
    if (!m_subtaskLine->text().isEmpty() && (closing || m_subtaskLine->hasFocus()))
        addSubtaskFromLine();
    edits().changeSubtasks(item, m_subtasks);
    // The link goes after the notes with an empty line between, or becomes the notes if they are
    // empty. Notes that already contain it stay as they are, so it is not written twice.
    const QString link = m_url->text();
    if (showsURLField && !link.isEmpty() && !item.realNotes.contains(link))
        edits().changeNotes(
            item, item.realNotes.isEmpty() ? link : item.realNotes + QStringLiteral("\n\n") + link);
}

void NewTaskSheet::addAndContinue()
{
    commitFields(false);
    if (!m_currentItem)
        return;
    // Read before the add, under the identifier the task has now. prepareForNextTask stores the
    // entry again under the next task's identifier.
    const QVariant entry = JVUser::shared()
                               .dictionary(SettingsKey::jorvaneData)
                               .value(m_currentItem->externalIdentifier);
    if (entry.typeId() == QMetaType::QVariantMap)
        m_potentialJorvaneData = entry.toMap();
    // This second reference keeps the task alive through both calls, even if something they
    // trigger resets `m_currentItem`.
    const std::shared_ptr<JVItem> item = m_currentItem;
    const QString identifier = edits().addNewTask(*item, item->title);
    followUp(item, identifier);
}

// Commits the fields at once but adds the task only when the fade is over. A hidden window, or a
// sheet that is its own window, skips the fade and does both in one go.
void NewTaskSheet::addAndCloseWindow()
{
    commitFields(true);
    m_adding = true;
    QWidget *window = this->window();
    if (!window->isVisible() || window == this) {
        finalizeAddingAction();
        closeSheetWindow();
        return;
    }
    const QRect frame = window->geometry();
    auto *animation = new QPropertyAnimation(window, "windowOpacity", this);
    animation->setDuration(300);
    animation->setStartValue(window->windowOpacity());
    animation->setEndValue(0.0);
    connect(animation, &QPropertyAnimation::valueChanged, window, [window, frame, animation] {
        // The window sinks 20 pixels while it fades: at 150 ms progress is 0.5 and it stands 10
        // pixels lower. The cap keeps it from going past 20.
        const double progress = animation->currentTime() / 300.0;
        window->move(frame.x(), frame.y() + int(20 * std::min(progress, 1.0)));
    });
    QPointer<NewTaskSheet> self(this);
    connect(animation, &QPropertyAnimation::finished, this, [self, window, frame] {
        if (!self)
            return;
        // Place and opacity are put back before closing, or the window would be left transparent
        // and 20 pixels too low for its next use.
        window->setGeometry(frame);
        window->setWindowOpacity(1.0);
        self->finalizeAddingAction();
        self->closeSheetWindow();
    });
    m_closing = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Takes the task out of the sheet before adding it, so that a discardCurrentItem run while the
// window closes finds nothing to drop.
void NewTaskSheet::finalizeAddingAction()
{
    if (!m_currentItem)
        return;
    const std::shared_ptr<JVItem> item = m_currentItem;
    m_currentItem.reset();
    const QString identifier = edits().addNewTask(*item, item->title);
    followUp(item, identifier);
}

// Shared end of both ways of adding. The item is in JVDB and selected in the view state before the
// notification and `taskAdded` go out, so those who react to them find both in place.
void NewTaskSheet::followUp(const std::shared_ptr<JVItem> &item, const QString &identifier)
{
    if (identifier.isEmpty())
        return; // not created (yet): the edit transactions try again on their own
    JVDB::shared().upsertItem(*item);
    m_data.viewState().setCurrentSelectedItems({*item});
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(QString(NotificationNames::RemindersSelected), nullptr,
                {{QStringLiteral("item"), QVariant::fromValue(*item)}});
    emit taskAdded(identifier);
}

// Builds the next task as a duplicate of the one just added. List, dates, notes and subtasks in
// the controls stay for it, except what the addMoreClear settings empty below.
void NewTaskSheet::prepareForNextTask()
{
    showNoti(tr("New Task Added"));
    m_title->clear();
    if (!m_currentItem)
        return;
    const std::shared_ptr<JVItem> next = edits().duplicateTask(*m_currentItem, false);
    m_currentItem = next;
    JVItem &item = *next;
    // The whole dictionary is read, extended by one entry and written back. If the stored value is
    // not a map nothing is written; the kept entry is dropped either way, so it cannot reach a
    // later task.
    if (!m_potentialJorvaneData.isEmpty()) {
        const QVariant stored = JVUser::shared().object(SettingsKey::jorvaneData);
        if (stored.typeId() == QMetaType::QVariantMap) {
            QVariantMap data = stored.toMap();
            data.insert(item.externalIdentifier, m_potentialJorvaneData);
            JVUser::shared().setValue(SettingsKey::jorvaneData, data);
        }
        m_potentialJorvaneData.clear();
    }
    // Stays empty unless the shown list's filters supply tags; these then begin the next title, in
    // the task and in the field.
    QString tags;
    const std::optional<List> &shown = m_data.currentList();
    if (!setting(SettingsKey::v3TagOnNotes) && setting(SettingsKey::v3NewTaskContextualListSmart) &&
        shown) {
        const NewTaskContextualRules::TagsAndPriority rules =
            NewTaskContextualRules::tagsAndPriority(shown->filters);
        tags = rules.tags;
        if (rules.priority)
            edits().changePriority(item, *rules.priority);
        if (rules.hasPriorityRule)
            refreshPriorityButton();
    }
    edits().changeTitle(item, tags);
    if (setting(SettingsKey::addMoreClearNotes)) {
        edits().changeNotes(item, QString());
        m_notes->clear();
    }
    if (setting(SettingsKey::addMoreClearSubtasks)) {
        edits().changeSubtasks(item, {});
        m_subtasks.clear();
        refreshSubtasksTable();
    }
    if (setting(SettingsKey::addMoreClearOthers)) {
        setDueDate(std::nullopt, true);
        // setDueDate refreshes the alert button only when it writes a date, so clearing has to do
        // it here.
        refreshAlarmButton();
        edits().changePriority(item, 0);
        refreshPriorityButton();
    }
    setTitleText(tags);
    focusField(m_title, true);
}

// Resetting the member first makes a repeated call harmless: it returns at the check above. The
// local reference keeps the item for the clean-up that follows.
void NewTaskSheet::discardCurrentItem()
{
    if (!m_currentItem)
        return;
    const std::shared_ptr<JVItem> item = m_currentItem;
    m_currentItem.reset();
    MainWindowServices::shared().removeItemData(item->externalIdentifier);
    dropPendingData(item->externalIdentifier);
    // An empty title gives the pending task up: its queued snapshots go and nothing is written.
    edits().addNewTask(*item, QString());
    JVDB::shared().removeItem(*item);
    edits().removeAllUndoActions();
}

void NewTaskSheet::closeWindow()
{
    discardCurrentItem();
    closeSheetWindow();
}

void NewTaskSheet::closeSheetWindow()
{
    // Common last step of adding and cancelling. By now the task has been added or discarded.
    m_adding = false;
    dismissPanels();
    QWidget *window = this->window();
    // A window that grew with its subtasks is saved at its first height, its top left where
    // it was, so that the next one opens in the same place and size.
    if (window != this && window->height() > initialWindowSize.height())
        window->resize(window->width(), initialWindowSize.height());
    // The task is let go before close(), so a close handler that calls windowWillClose has nothing
    // left to discard.
    viewWillDisappear();
    if (window != this)
        window->close();
    else
        hide();
    emit windowClosed();
}

void NewTaskSheet::viewWillDisappear()
{
    // Only releases the sheet's reference; dropping the task's stored data is the work of
    // discardCurrentItem.
    m_currentItem.reset();
}

} // namespace jv
