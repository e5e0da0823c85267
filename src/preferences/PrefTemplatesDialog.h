// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"
#include "preferences/TemplateEditing.h"

#include <QDialog>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jv {

class RelativeDateTimeSheet;
class PrefReorderList;
class SegmentedControl;

// The text-list sheet ("Subtasks"): an ordered list of short texts, typed and added (as typed;
// blanks alone are not added), deleted one at a time or all at once, reordered by dragging.
// Closing it hands the list back through `closed`, once: Close, Escape or the window's close
// button alike.
class PrefAddSubtasksDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrefAddSubtasksDialog(const QStringList &texts, QWidget *parent = nullptr);

    const QStringList &currentTexts() const { return m_texts; }
    PrefReorderList *tableView() const { return m_table; }
    SegmentedControl *segmentedControl() const { return m_segments; }
    QLineEdit *textField() const { return m_field; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *closeButton() const { return m_close; }

    void addEnteredText();
    void segmentedControlAction(int segment);
    void closeButtonAction();
    void moveRows(const QList<int> &rows, int row);

signals:
    void closed(jv::PrefAddSubtasksDialog *sheet);

protected:
    void reject() override;

private:
    void reload();

    QStringList m_texts;
    PrefReorderList *m_table;
    SegmentedControl *m_segments;
    QLineEdit *m_field;
    QPushButton *m_add;
    QPushButton *m_close;
};

// The template task editor: one task's title, notes, subtasks, start, due and alert (days with
// a time, or minutes from the moment of adding) and priority, on a copy. Done (or "Add" for a
// new task) answers `finished`; Cancel answers nothing. Done with the title cleared saves
// nothing: an existing task keeps its title and every field, a new task is not added.
class PrefAddTemplateTaskDialog : public QDialog
{
    Q_OBJECT

public:
    PrefAddTemplateTaskDialog(bool isEditingTask, const QVariantMap &task,
                              QWidget *parent = nullptr);

    bool isEditingTask() const { return m_isEditingTask; }
    const QVariantMap &currentTask() const { return m_task; }
    bool needSave() const { return m_needSave; }
    bool isRelativeTime() const { return m_relativeTime; }

    QLineEdit *titleTextField() const { return m_title; }
    QLabel *description(TemplateEditing::DateRow row) const;
    QPushButton *dateButton(TemplateEditing::DateRow row) const;
    QPushButton *deleteButton(TemplateEditing::DateRow row) const;
    QPushButton *notesButton() const { return m_notesButton; }
    QPushButton *subtasksButton() const { return m_subtasksButton; }
    QComboBox *priorityPopUpButton() const { return m_priority; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }

    RelativeDateTimeSheet *openRelativeDate(TemplateEditing::DateRow row);
    void relativeDateSelected(RelativeDateTimeSheet *sheet);
    void deleteDate(TemplateEditing::DateRow row);
    // The notes as the notes alert saves them (an empty text empties the notes).
    void saveNotes(const QString &notes);
    void openNotes();
    PrefAddSubtasksDialog *openSubtasks();
    void subtasksClosed(PrefAddSubtasksDialog *sheet);
    void savePriority(int item);
    void doneButtonAction();
    QWidget *openSheet() const { return m_sheet; }

signals:
    void finished(jv::PrefAddTemplateTaskDialog *editor);

private:
    void refreshDescriptions();
    void refreshButtons();

    bool m_isEditingTask;
    QVariantMap m_task;
    bool m_needSave = false;
    bool m_relativeTime = false;
    QLineEdit *m_title;
    QLabel *m_desc[3];
    QPushButton *m_dateButtons[3];
    QPushButton *m_deleteButtons[3];
    QPushButton *m_notesButton;
    QPushButton *m_subtasksButton;
    QComboBox *m_priority;
    QPushButton *m_cancel;
    QPushButton *m_done;
    QPointer<QWidget> m_sheet;
};

// The Templates sheet: the templates on one side, and a form (title, list, tasks) that composes
// a new template or edits the one loaded by Edit or a double click. Edit, Duplicate, Delete
// (never the last) and Share (the link to the clipboard) act on the selected template; the
// form's tasks are added and edited in the template task editor. Close stores a form that has
// a title, writes the whole array when something changed and answers `closed`.
class PrefTemplatesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrefTemplatesDialog(QWidget *parent = nullptr);

    const QVariantList &templates() const { return m_templates; }
    const QVariantList &tasks() const { return m_tasks; }
    bool changed() const { return m_changed; }
    int editingIndex() const { return m_editingIndex; }
    const QList<calstore::Calendar> &listsArray() const { return m_listsArray; }

    PrefReorderList *tableView() const { return m_table; }
    PrefReorderList *tasksTableView() const { return m_tasksTable; }
    SegmentedControl *tableSegmentedControl() const { return m_segments; }
    SegmentedControl *tasksTableSegmentedControl() const { return m_taskSegments; }
    QLineEdit *titleTextField() const { return m_title; }
    QComboBox *listButton() const { return m_listButton; }
    QPushButton *addEditButton() const { return m_addEdit; }
    QPushButton *closeButton() const { return m_close; }
    PrefAddTemplateTaskDialog *taskEditor() const { return m_editor; }

    // The selection change of the template list, run one turn after the click.
    void templateSelectionChanged();
    void taskSelectionChanged();
    void tableSegmentedControlAction(int segment);
    void tasksTableSegmentedControlAction(int segment);
    void loadSelectedTemplate();
    void duplicateSelected();
    void deleteSelected();
    // The link of the selected template, put on the clipboard; empty when none.
    QString shareSelected();
    void addEditButtonAction();
    PrefAddTemplateTaskDialog *openTaskEditor(bool editing);
    void templateTaskEditorDidFinish(PrefAddTemplateTaskDialog *editor);
    void moveTemplates(const QList<int> &rows, int row);
    void moveTasks(const QList<int> &rows, int row);
    void closeButtonAction();

signals:
    // Closed; the templates may have changed.
    void closed();

private:
    void reloadTemplates(int select = -1);
    void reloadTasks();
    void reloadFormTasks();
    void reloadListChoice();
    void keepEdit();
    void setComposing();
    std::optional<QString> chosenListIdentifier() const;

    QVariantList m_templates;
    QVariantList m_tasks;
    bool m_changed = false;
    int m_editingIndex = -1;
    int m_editingTaskIndex = -1;
    QList<calstore::Calendar> m_listsArray;
    PrefReorderList *m_table;
    SegmentedControl *m_segments;
    QLineEdit *m_title;
    QComboBox *m_listButton;
    PrefReorderList *m_tasksTable;
    SegmentedControl *m_taskSegments;
    QPushButton *m_addEdit;
    QPushButton *m_close;
    QPointer<PrefAddTemplateTaskDialog> m_editor;
};

} // namespace jv
