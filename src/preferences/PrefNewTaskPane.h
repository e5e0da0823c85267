// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace jv {

class PrefForm;
class RelativeDateTimeSheet;

// The "New Task" tab: what a new task starts with. The list, the start and due days with their
// times ("jvNewTaskDefault", edited in the relative-date sheet), whether a due date adds an
// alert, the alert time of tasks without a time and the due time a new due date gets; the
// summaries of Text Snippets, the templates and the contextual switches with the buttons that
// open their sheets, and the Add More sheet. Every write uploads "others" while "v3AutoSync"
// is on. The date type of the General tab decides which date rows show.
class PrefNewTaskPane : public QWidget
{
    Q_OBJECT

public:
    explicit PrefNewTaskPane(QWidget *parent = nullptr);

    PrefForm *form() const { return m_form; }
    QLabel *snippetsDescription() const { return m_snippetsDescription; }
    QLabel *templatesDescription() const { return m_templatesDescription; }
    QLabel *contextualDescription() const { return m_contextualDescription; }
    QLabel *startDateDescription() const { return m_startDateDescription; }
    QLabel *dueDateDescription() const { return m_dueDateDescription; }
    QLabel *alertDateDescription() const { return m_alertDateDescription; }
    QComboBox *listButton() const { return m_listButton; }
    const QVariantMap &newTaskDefault() const { return m_newTaskDefault; }
    const QList<calstore::Calendar> &listsArray() const { return m_listsArray; }
    // The sheet a button opened last, while it is open.
    QWidget *openSheet() const { return m_sheet; }

    // Run by the window each time the tab is selected.
    Q_INVOKABLE void refreshForTab() { refreshDateRows(); }
    void refreshDateRows();
    void refreshSnippetsDescription();
    void refreshTemplatesDescription();
    void refreshContextualDescription();
    void refreshStartDateDescription();
    void refreshDueDateDescription();
    void refreshAlertTimeDescription();

    // The relative-date sheet for a PrefNewTaskRules::Which, open over the pane.
    RelativeDateTimeSheet *openRelativeDate(int which);
    void openContextual();
    void openAddMore();
    void openSnippets();
    void openTemplates();
    void relativeDateSelected(RelativeDateTimeSheet *sheet);
    void listButtonAction(int index);

private:
    void fillListButton();
    void present(QWidget *sheet);
    void setRowShown(QWidget *field, bool shown);

    PrefForm *m_form;
    QLabel *m_snippetsDescription;
    QLabel *m_templatesDescription;
    QLabel *m_contextualDescription;
    QLabel *m_startDateDescription;
    QLabel *m_dueDateDescription;
    QLabel *m_alertDateDescription;
    QComboBox *m_listButton;
    QWidget *m_startDateRow = nullptr;
    QVariantMap m_newTaskDefault;
    QList<calstore::Calendar> m_listsArray;
    QPointer<QWidget> m_sheet;
};

} // namespace jv
