// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/AttachmentFolders.h"
#include "editors/PopoverDateField.h"
#include "model/JVItem.h"
#include "model/Subtask.h"
#include "platform/calstore/CalendarTypes.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPropertyAnimation;
class QPushButton;
class QToolButton;

namespace jv {

class JVData;
class LocationPanel;
class NewTaskListBar;
class RepeatPanel;
struct RepeatChoice;
class NewTaskSubtasksModel;
class NewTaskSubtaskTableView;
class TaskEdits;
struct URLOpenAddPrefill;

// The new-task sheet: the content of the floating new-task window. It edits one new task,
// `currentItem`, a pending item with a temporary identifier, through the edit transactions:
// its title, list, due date, alert, priority, notes and subtasks, Smart Add words in the
// title, the prefill an opener left in "URLOpenAddDict", and, from the quick-action menu, its
// repeat rule, location alarm and attachments. Add hands the task to the edit transactions as a
// new reminder; Cancel and Escape discard it and write nothing. Every change goes through the
// `TaskEdits` it is handed.
class NewTaskSheet : public QWidget, public PopoverDateFieldDelegate
{
    Q_OBJECT

public:
    static constexpr QSize initialWindowSize{550, 203};

    // `data`: the item store data of the window the sheet adds to (its view state, today,
    // the attachment list); `edits`: what changes the task being entered and adds it.
    NewTaskSheet(JVData &data, TaskEdits &edits, QWidget *parent = nullptr);
    ~NewTaskSheet() override;

    // The set-up: a new pending task in the default list, then the prefill request or the
    // contextual list and default dates. Once per sheet.
    void setup();
    void applyAppearance();
    // Presets the due date from a day (the default due time added) or an exact time.
    void applyContextDate(const std::optional<QDateTime> &date, bool timeGiven);

    // --- the buttons
    void doneButtonAction();
    void addMoreButtonAction();
    void closeWindow();
    void noDueDateButtonAction();
    void clearDueDateButtonAction();
    void priorityButtonAction();
    void alarmButtonAction();
    void quickActionButtonAction();

    // --- what the controls show
    void setDueDate(const std::optional<QDateTime> &date, bool write);
    void refreshPriorityButton();
    void refreshAlarmButton();
    void refreshIcons();
    void refreshSubtasksTable();
    void showNoti(const QString &text);

    // --- the quick-action menu's panels, shown beside the quick-action button without waiting
    // for them. Their answers apply to the task being entered; a cancel leaves it as it was.
    // Rebuilds the menu as it opens: "Repeat" (with a due date), "Location" and "Attachments"
    // (not on an Exchange list), a separator, then the quick actions. Empty while the file
    // dialog is open or without a task.
    void menuNeedsUpdate();
    // The repeat panel on the task's rule and its per-item repeat values.
    void openRepeatPanel();
    // The location-alarm panel, starting empty whatever alarm the task has.
    void openLocationPanel();
    // A file dialog as a sheet of the window; the chosen file becomes an attachment.
    void openAttachmentsPanel();
    void repeatDidSelectRule(const RepeatChoice &choice);
    void repeatDidCancel() {}
    void locationDidSelectAlarm(const calstore::Alarm &alarm);
    void locationDidCancel() {}
    // Copies the file into the task's attachment folder; false, with a message, when the copy
    // fails or there is no task.
    bool addAttachment(const QString &file);
    // The open panels, if any.
    RepeatPanel *repeatPanel() const;
    LocationPanel *locationPanel() const;
    QFileDialog *attachmentsPanel() const;
    // Where the attachments are kept (tests point it elsewhere).
    void setAttachmentFolders(const AttachmentFolders &folders) { m_attachmentFolders = folders; }

    // One Smart Add match reported by a scan of the title.
    void applySmartAddRule(const QString &matched, const QVariantMap &rule, bool keepSpace,
                           const QString &value, bool found);
    void runSmartAdd(bool final);

    // The window is going away: the pending task is dropped.
    void viewWillDisappear();
    // The window was closed by other means than the sheet's buttons: the pending task is
    // discarded as by Cancel.
    void windowWillClose()
    {
        dismissPanels();
        discardCurrentItem();
    }

    const std::shared_ptr<JVItem> &currentItem() const { return m_currentItem; }
    const QList<Subtask> &subtasks() const { return m_subtasks; }
    const QList<calstore::Calendar> &listArray() const { return m_listArray; }
    bool showsURLField = false;

    QLineEdit *titleTextField() const { return m_title; }
    QLineEdit *urlTextField() const { return m_url; }
    QPlainTextEdit *notesTextField() const { return m_notes; }
    QLineEdit *subtasksTextField() const { return m_subtaskLine; }
    NewTaskSubtaskTableView *tableView() const { return m_table; }
    QComboBox *listSelectionButton() const { return m_list; }
    PopoverDateField *dueDatePicker() const { return m_due; }
    QToolButton *clearDueDateButton() const { return m_clearDue; }
    QPushButton *noDueDateButton() const { return m_noDue; }
    QToolButton *alarmButton() const { return m_alarm; }
    QToolButton *priorityButton() const { return m_priority; }
    QToolButton *quickActionButton() const { return m_quickAction; }
    QMenu *quickActionMenu() const { return m_quickActionMenu; }
    QLabel *notiTextField() const { return m_notice; }
    QPushButton *doneButton() const { return m_done; }
    // The list button of the window bar, shown while the bar is on ("showWindowBar").
    NewTaskListBar *listBar() const { return m_listBar; }

    // A list picked in the bar's lists popover, by its index in `listArray`: the task moves
    // to it unless it is already there.
    void listSelectedFromTouchBar(int index);
    QPushButton *addMoreButton() const { return m_addMore; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Whether the alarm button shows a time alert (it stays clickable while invisible).
    bool alarmButtonOpaque() const { return m_alarmOpaque; }

    // --- PopoverDateFieldDelegate
    bool datePickerShouldShowPopover(PopoverDateField *field) override;
    bool datePickerShouldDismissPopover(PopoverDateField *field) override;
    void datePickerDidDismissPopover(PopoverDateField *field) override;

signals:
    // The sheet closed its window (after Add, Cancel or Escape).
    void windowClosed();
    // A task was handed to the store; its stable identifier.
    void taskAdded(const QString &identifier);
    void noListFound();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    JVData &m_data;
    TaskEdits &m_edits;
    TaskEdits &edits() const { return m_edits; }

    void buildControls();
    void connectControls();
    // A quick action of the menu, run on the task as composed so far.
    void runQuickAction(QAction *action);
    void createCurrentItem();
    void reloadListPopUp();
    void selectList(const calstore::Calendar &calendar);
    void takeList(const calstore::Calendar &calendar);
    void listSelectionChanged(int index);
    void rebuildListBar();
    void applyDefaultAlert(const std::optional<QDateTime> &day, bool contextualTime);
    void applyDefaultDates();
    bool applyURLOpenAddDict();
    void applyNewTaskDefaultDates();
    void applyContextualList();
    void applyContextualSmartList();
    void applyContextualTagsAndPriority();
    void commitFields(bool closing);
    void addAndContinue();
    void addAndCloseWindow();
    void finalizeAddingAction();
    void followUp(const std::shared_ptr<JVItem> &item, const QString &identifier);
    void prepareForNextTask();
    void discardCurrentItem();
    void closeSheetWindow();
    void addSubtaskFromLine();
    void deleteSelectedSubtasks();
    void checkURLField();
    void addTextToNotes(const QString &text);
    void storeNotes();
    void deselectTitleTextField();
    void focusField(QWidget *field, bool atEnd);
    void setTitleText(const QString &text);
    bool isExchangeList() const;
    void setDueControlsVisible(bool shown);
    // The top-left corner of a panel: beside the quick-action button.
    QPoint panelAnchor() const;
    // Closes the open panels without an answer: the task they were opened for was added or
    // given up.
    void dismissPanels();
    // A given-up task's attachment copies and per-item values, kept under its temporary
    // identifier that no reminder will ever have.
    void dropPendingData(const QString &temporaryIdentifier);

    std::shared_ptr<JVItem> m_currentItem;
    QList<Subtask> m_subtasks;
    QList<calstore::Calendar> m_listArray;
    bool m_smartAddOn = false;
    QList<QVariantMap> m_rulesArray;
    QVariantMap m_potentialJorvaneData;
    bool m_alarmOpaque = false;
    bool m_adding = false;
    bool m_setUp = false;

    QWidget *m_colorBar;
    QLabel *m_checkIcon;
    QLineEdit *m_title;
    QWidget *m_urlRow;
    QLineEdit *m_url;
    QPlainTextEdit *m_notes;
    QLineEdit *m_subtaskLine;
    NewTaskSubtasksModel *m_subtasksModel;
    NewTaskSubtaskTableView *m_table;
    QComboBox *m_list;
    PopoverDateField *m_due;
    QToolButton *m_clearDue;
    QPushButton *m_noDue;
    QToolButton *m_alarm;
    QToolButton *m_priority;
    QToolButton *m_quickAction;
    QMenu *m_quickActionMenu;
    QLabel *m_notice;
    QWidget *m_bottomBar;
    NewTaskListBar *m_listBar;
    QPushButton *m_cancel;
    QPushButton *m_addMore;
    QPushButton *m_done;
    QPointer<QPropertyAnimation> m_closing;
    QPointer<RepeatPanel> m_repeatPanel;
    QPointer<LocationPanel> m_locationPanel;
    QPointer<QFileDialog> m_attachmentsPanel;
    AttachmentFolders m_attachmentFolders;
};

} // namespace jv
