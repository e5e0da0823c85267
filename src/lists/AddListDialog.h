// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ListOptionsPanel.h"
#include "model/List.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;

namespace jv {

class ViewState;

// The sheet that creates a reminders list in a chosen account, or edits one: the calendar's
// title and colour (its folder's "displayname" and "color") and the List's own options. "Done"
// writes both through the store writer; a refused write shows the store-failure alert and the
// list keeps what it had. An existing list can also lose its completed tasks here.
class AddListDialog : public QDialog
{
    Q_OBJECT

public:
    // A new list, or the reminders list `editingList` (a list of type single).
    // `viewState`: the view state of the window the sheet is on.
    explicit AddListDialog(ViewState &viewState,
                           const std::optional<List> &editingList = std::nullopt,
                           QWidget *parent = nullptr);

    // The openers the lists sidebar calls: a window-modal sheet on `parent`, deleted on close.
    static AddListDialog *openNewRemindersList(ViewState &viewState, QWidget *parent);
    static AddListDialog *openEditRemindersList(ViewState &viewState, const List &list,
                                                QWidget *parent);

    bool isEditingList() const { return m_isEditingList; }
    const std::optional<calstore::Calendar> &editingCalendar() const { return m_editingCalendar; }
    const std::optional<calstore::Source> &currentSource() const { return m_currentSource; }
    bool showsSources() const { return m_showSources; }
    ListOptionsPanel *options() const { return m_options; }

    // The controls, for the tests and the screenshots.
    QLineEdit *titleTextField() const { return m_titleField; }
    QComboBox *sourcesPopUpButton() const { return m_sourcesPopUp; }
    QPushButton *deleteCompletedButton() const { return m_deleteCompletedButton; }
    QPushButton *doneButton() const { return m_doneButton; }
    // The "Sources for Reminders data not found" alert while it is open.
    QMessageBox *sourcesAlert() const { return m_sourcesAlert; }

    void sourcesPopUpButtonAction(int index);
    void doneButtonAction();
    // Asks first unless "v3DeleteNoPopUp" is on.
    void deleteCompletedButtonAction();

private:
    void buildControls();
    void setupSources();
    void deleteCompletedTasks();
    void finish();

    bool m_isEditingList = false;
    std::optional<calstore::Calendar> m_editingCalendar;
    QString m_currentTitle;
    std::optional<QColor> m_currentColor;
    std::optional<QList<calstore::Source>> m_sources;
    std::optional<calstore::Source> m_currentSource;
    bool m_showSources = false;

    ViewState &m_viewState;
    ListOptionsPanel *m_options = nullptr;
    QLineEdit *m_titleField = nullptr;
    QLabel *m_sourcesLabel = nullptr;
    QComboBox *m_sourcesPopUp = nullptr;
    QPushButton *m_deleteCompletedButton = nullptr;
    QPushButton *m_doneButton = nullptr;
    QMessageBox *m_sourcesAlert = nullptr;
};

} // namespace jv
