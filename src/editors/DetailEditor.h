// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/DetailRowButton.h"
#include "editors/RepeatPanelState.h"
#include "editors/SubtaskRows.h"
#include "model/ItemLinks.h"
#include "model/JVItem.h"
#include "platform/NotificationCenter.h"
#include "platform/calstore/CalendarTypes.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace jv {

class JVData;
class TaskEdits;

class DatePickerPanel;
class DetailFieldsSection;
class DetailLocationMap;
class DetailRowButton;
class DetailTextField;
class QuickActionStrip;
class RepeatPanel;
class SubtaskTableModel;
class SubtaskTableView;

// The task detail editor: the one task or event selected in the task list, edited field by
// field (title, notes with their links, dates, alert, repeat, location alarm, priority, list,
// subtasks, quick actions, links, More menu), or a line saying that no item or several are
// selected. It follows the view state's `selectedItemsAnnounced` and the store's publication of
// the shown task (as published, with the queued edits laid over); tasks change through the
// `TaskEdits` it is handed, events through the store writer, and every change asks the view
// state to refresh the shown items (`ViewState::requestItemsRefresh`).
//
// Text is saved when a field's editing ends, never while typing; a new selection saves the
// pending title or notes of the item shown before (by that item's kind). What lies beyond the
// editor is asked for through signals: links go to the link opener, focus moves to the main
// window, the location panel, the attachments and the quick actions to their own parts.
class DetailEditor : public QWidget
{
    Q_OBJECT

public:
    // The view state it shows and changes, and the edits its tasks change by, are handed in by
    // whoever makes it.
    DetailEditor(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);
    ~DetailEditor() override;

    // --- showing the selection
    void selectedItemChanged();
    // Section order and quick-action strip from the settings; shows the selection again.
    void adjustOrder();
    const std::optional<JVItem> &currentItem() const { return m_item; }
    // The sections as laid out, top to bottom (0 notes, 1 general, 2 quick actions,
    // 3 subtasks).
    QList<int> sectionOrder() const;
    // The strip's height by the settings at its last layout (`DetailLayout::stripHeight`); none
    // before the first layout of a strip. The grid is that tall; the band shows one line of
    // buttons and lists the others in its overflow menu.
    std::optional<int> stripHeight() const { return m_stripHeight; }

    // --- editing
    void exitTextFieldIfFocused();
    void focusTitle();
    void focusNotesField();
    void addSubtask();
    bool isItemFocusMode() const { return m_focusMode; }
    void setItemFocusMode(bool on);
    void applyAppearance();
    // Ctrl+Z and Ctrl+Shift+Z on the handed edits' undo manager, for the editor's own window
    // (the main window has its Edit menu).
    void installUndoShortcuts();

    // --- panel answers
    void datePickerDidSelectDate(const std::optional<QDateTime> &date, int kind);
    void datePickerDidCancel();
    void didSelectRepeatChoice(const RepeatChoice &choice);
    // A location alarm chosen in the location panel; none removes it.
    void didSelectLocationAlarm(const std::optional<calstore::Alarm> &alarm);

    // --- subtasks
    const SubtaskRows &subtasks() const { return m_subtasks; }
    void toggleSubtaskCompletion(int row);
    void renameSubtask(int row, const QString &title);
    void deleteSelectedSubtasks();
    void pasteSubtasks(const QString &text);
    void moveSubtasks(const QList<int> &rows, int target);
    void setHideCompletedSubtasks(bool hide);

    // --- the More menu and deleting
    QMenu *buildMoreMenu();
    void deleteShownItem();
    // The text of the item that Share hands on.
    QString shareText() const;

    // The height that shows the pane's content whole at its present width: the sections, the
    // link row and the bottom bar (or the line said when no item or several are shown).
    int contentHeight() const;

    // --- for the parts beside the editor
    // A place in the general section for the attachments strip.
    void setAttachmentsStrip(QWidget *strip);

    // --- the widgets, for the window and for tests
    DetailTextField *titleField() const { return m_title; }
    DetailTextField *notesField() const { return m_notes; }
    QLabel *descriptionLabel() const { return m_description; }
    QWidget *contentWidget() const;
    QLineEdit *newSubtaskField() const { return m_newSubtask; }
    SubtaskTableView *subtaskTable() const { return m_subtaskTable; }
    QuickActionStrip *quickActionStrip() const { return m_strip; }
    DetailLocationMap *locationMap() const { return m_locationMap; }
    QPushButton *dateRow() const { return m_dateRow; }
    QPushButton *alertRow() const { return m_alertRow; }
    QPushButton *repeatRow() const { return m_repeatRow; }
    QPushButton *completedDateButton() const { return m_completedDateButton; }
    QPushButton *startDateButton() const { return m_startDateButton; }
    QPushButton *dueDateButton() const { return m_dueDateButton; }
    QPushButton *alertButton() const { return m_alertButton; }
    QPushButton *repeatButton() const { return m_repeatButton; }
    QPushButton *locationButton() const { return m_locationButton; }
    QPushButton *attachmentsButton() const { return m_attachmentsButton; }
    QPushButton *priorityButton(int index) const { return m_priorityButtons[index]; }
    QPushButton *listButton() const { return m_listButton; }
    QWidget *linkRow() const { return m_linkRow; }
    QPushButton *linkButton() const { return m_linkButton; }
    QToolButton *linkMoreButton() const { return m_linkMoreButton; }
    QPushButton *moreButton() const { return m_moreButton; }
    QPushButton *focusButton() const { return m_focusButton; }
    QPushButton *showCompletedButton() const { return m_showCompletedButton; }
    QPushButton *pasteButton() const { return m_pasteButton; }
    QLabel *bottomLabel() const { return m_bottomLabel; }
    DatePickerPanel *datePanel() const;
    RepeatPanel *repeatPanel() const;
    bool isEditingTitle() const { return m_isEditingTitle; }
    bool isEditingNotes() const { return m_isEditingNotes; }

signals:
    void openLinkRequested(const jv::ItemLink &link);
    void focusMidPaneRequested();
    void focusListPaneRequested();
    // In the editor's own window: Escape in the title or on the subtasks closes it.
    void closeWindowRequested();
    // The location panel opens with its top-left corner at this global point; its answer
    // comes back through `didSelectLocationAlarm`.
    void locationPanelRequested(const QPoint &topLeft);
    void attachmentsRequested(const QString &externalIdentifier);
    // The shown item changed (an empty text: none); the attachments strip follows it.
    void shownItemChanged(const QString &externalIdentifier);
    // A quick action of the strip is to run on the selected tasks.
    void quickActionRequested(const QVariantMap &quickAction);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The view state handed in.
    JVData &viewData() const { return m_viewState; }

private:
    JVData &m_viewState;
    TaskEdits &m_edits;
    void buildUi();
    void connectTitleAndNotes();
    QWidget *buildLinkRow(QWidget *content);
    QWidget *buildBottomBar();
    void connectFields();
    void connectSubtasks();
    void observe();
    // Shows the shown task again when the store published it changed.
    void followPublishedTask();
    void applyFonts();

    // Rows and controls
    void updateDateView();
    void updateAlertView();
    void updateRepeatView();
    // A value row of the form shown with its icon (by the design's image name) and text.
    void showFormRow(DetailRowButton *row, const QString &iconName, const QString &text);
    void updateLocationView();
    // The form's labels by the item's kind, the controls beside the values, rows shown or hidden.
    void refreshForm();
    void showSectionsAndRowsFor(const JVItem &next);
    void applyLinkColour();
    void updatePriorityButtons();
    void updateListButton();
    void updateActionView();
    void updateTableBottomLabel();
    void updateFocusButton();
    void updateShowCompletedButton();
    void updatePasteButton();
    void reloadSubtaskTable();
    void loadLists();

    // Openers
    void openDatePicker(int opener, QWidget *anchor, bool fromRow);
    void openRepeatPanel(QWidget *anchor, bool fromRow);
    void locationButtonAction();
    void priorityButtonAction(int button);
    void listButtonAction();
    void openShownLink();
    void linkMenu();
    void moreCommand(int command);
    void closePanels();

    // Saving
    void titleEditingEnded();
    void notesEditingEnded();
    void newSubtaskEditingEnded();
    void saveTitleFor(JVItem &item, const QString &text);
    void saveNotesFor(JVItem &item, const QString &text);
    void saveSubtasks();
    // Writes the subtask list made from `baseNotes` into the task as it is now (see
    // `NotesMerge`); the task as saved, or none when another program deleted it.
    std::optional<JVItem> saveSubtaskList(const JVItem &shown, const QString &baseNotes,
                                          const QList<Subtask> &list);
    void subtaskCompleteStatusChangeFinal(const JVItem &task, const QString &baseNotes,
                                          const QList<Subtask> &list);
    // The task as it is now for a write: the published task with the queued edits laid over
    // it (the shown copy while it is not published yet); none when another program deleted
    // it. An event is returned as shown.
    std::optional<JVItem> newestForWrite(const JVItem &shown) const;
    // `currentItem` becomes the task as it is now; false (with a word) when it is gone.
    bool rebaseForWrite();
    // An edit of a task another program deleted is not written (it would bring the task back
    // unasked); the user is told.
    void refuseEditOfDeletedTask(const JVItem &item);
    void requestItemsRefresh();
    void endEditing();
    bool inWindowTaskDetail() const;

    std::optional<JVItem> m_item;
    std::optional<calstore::RecurrenceRule> m_rule;
    SubtaskRows m_subtasks;
    QList<QVariantMap> m_quickActions;
    QList<calstore::Calendar> m_lists;
    QList<ItemLink> m_itemLinks;
    QString m_realNotes;
    // What the title and notes fields were given and the notes the subtask rows were read from:
    // an edit is the change from these, applied to the task as it is when it is saved.
    QString m_titleBase;
    QString m_notesBase;
    QString m_subtasksBase;
    // The word about an edit refused since the last item was shown.
    QString m_droppedEdit;
    bool m_isEditingTitle = false;
    bool m_isEditingNotes = false;
    bool m_focusMode = false;
    bool m_displayScheduled = false;
    std::optional<int> m_stripHeight;
    QList<NotificationCenter::ObserverId> m_observers;
    QMetaObject::Connection m_selectionAnnounced;

    QLabel *m_description = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_stack = nullptr;
    QWidget *m_sections[4] = {};
    DetailTextField *m_title = nullptr;
    DetailTextField *m_notes = nullptr;
    DetailFieldsSection *m_fields = nullptr;
    QWidget *m_generalTop = nullptr;
    DetailRowButton *m_dateRow = nullptr;
    DetailRowButton *m_alertRow = nullptr;
    DetailRowButton *m_repeatRow = nullptr;
    DetailRowButton *m_completedDateButton = nullptr;
    DetailRowButton *m_startDateButton = nullptr;
    DetailRowButton *m_dueDateButton = nullptr;
    DetailRowButton *m_alertButton = nullptr;
    DetailRowButton *m_repeatButton = nullptr;
    DetailRowButton *m_locationButton = nullptr;
    DetailRowButton *m_attachmentsButton = nullptr;
    QPushButton *m_priorityButtons[4] = {};
    DetailRowButton *m_listButton = nullptr;
    DetailLocationMap *m_locationMap = nullptr;
    QWidget *m_attachmentsHolder = nullptr;
    QVBoxLayout *m_attachmentsLayout = nullptr;
    QuickActionStrip *m_strip = nullptr;
    SubtaskTableView *m_subtaskTable = nullptr;
    SubtaskTableModel *m_subtaskModel = nullptr;
    QLineEdit *m_newSubtask = nullptr;
    QWidget *m_subtasksActions = nullptr;
    QPushButton *m_showCompletedButton = nullptr;
    QPushButton *m_pasteButton = nullptr;
    QLabel *m_bottomLabel = nullptr;
    QWidget *m_linkRow = nullptr;
    QLabel *m_linkIcon = nullptr;
    DetailRowButton *m_linkButton = nullptr;
    QToolButton *m_linkMoreButton = nullptr;
    QWidget *m_bottomBar = nullptr;
    QPushButton *m_focusButton = nullptr;
    QPushButton *m_moreButton = nullptr;
    QPointer<DatePickerPanel> m_datePanel;
    QPointer<RepeatPanel> m_repeatPanel;
};

} // namespace jv
