// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ListOptionsPanel.h"
#include "model/List.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;
class QToolButton;

namespace jv {

class ViewState;

class FilterRulesModel;
class SegmentedControl;
class SelectTypeDialog;

// The sheet that creates a smart list or edits a list of any kind but a reminders list as one:
// title, icon, colour, the lists and calendars it draws on, its task and event rules, undated
// tasks, default view, task display and sort. Nothing reaches the item store before "Done",
// which puts a new List into the store's lists (after the "Smart Lists" group for a new one,
// in place for an edited one), writes the lists and fetches again.
class AddSmartListDialog : public QDialog
{
    Q_OBJECT

public:
    // A new smart list, or `editingList` edited (older list kinds become rules).
    // `viewState`: the view state of the window the sheet is on; a shown list edited is shown
    // again.
    explicit AddSmartListDialog(ViewState &viewState,
                                const std::optional<List> &editingList = std::nullopt,
                                QWidget *parent = nullptr);

    // The openers the lists sidebar calls: a window-modal sheet on `parent`, deleted on close.
    static AddSmartListDialog *openNewSmartList(ViewState &viewState, QWidget *parent);
    static AddSmartListDialog *openEditSmartList(ViewState &viewState, const List &list,
                                                 QWidget *parent);

    bool isEditingList() const { return m_editingList.has_value(); }
    const QList<QVariantMap> &currentFilters() const { return m_currentFilters; }
    const QList<QVariantMap> &currentCalFilters() const { return m_currentCalFilters; }
    const QStringList &currentReminderLists() const { return m_currentReminderLists; }
    bool currentExcludeLists() const { return m_currentExcludeLists; }
    std::optional<ListType> currentListType() const { return m_currentListType; }
    ListOptionsPanel *options() const { return m_options; }

    // The controls, for the tests and the screenshots.
    QLineEdit *titleTextField() const { return m_titleField; }
    QComboBox *listsPopUpButton() const { return m_listsPopUp; }
    QListView *filterTableView() const { return m_filterTable; }
    SegmentedControl *filterChangeSegmentedControl() const { return m_filterChange; }
    QToolButton *removeRuleButton() const { return m_removeRule; }
    QPushButton *recommendationButton() const { return m_recommendationButton; }
    QPushButton *doneButton() const { return m_doneButton; }

    // The actions of the controls.
    void applyPreset(int preset);
    // Opens the rule editor on rule `row` of the shown array, or on a new rule (row -1).
    SelectTypeDialog *openRuleEditor(int row);
    void filterSelected(SelectTypeDialog *editor);
    void removeSelectedRule();
    void showEventRules(bool eventRules);
    void listsPopUpButtonAction(int index);
    void doneButtonAction();

signals:
    // A list was saved into the store, under this identifier.
    void listSaved(const QString &identifier);

private:
    void buildControls();
    void loadEditingList(const List &list);
    void convertOldFieldsToFilters();
    void selectCurrentListsOption();
    void reloadRules();
    QList<QVariantMap> &shownRules();
    void finish();

    std::optional<List> m_editingList;
    QString m_currentTitle;
    std::optional<ListType> m_currentListType = ListType::NewFilter;
    QStringList m_currentReminderLists;
    bool m_currentExcludeLists = false;
    std::optional<QStringList> m_currentPriorityStringArray;
    std::optional<QStringList> m_currentIncludedStringArray;
    std::optional<QStringList> m_currentExcludedStringArray;
    bool m_currentIsOr = true;
    QList<QVariantMap> m_currentFilters;
    QList<QVariantMap> m_currentCalFilters;
    bool m_isEditingCalFilter = false;
    int m_currentEditingFilterIndex = -1;

    ViewState &m_viewState;
    ListOptionsPanel *m_options = nullptr;
    QLineEdit *m_titleField = nullptr;
    QComboBox *m_listsPopUp = nullptr;
    FilterRulesModel *m_rulesModel = nullptr;
    QListView *m_filterTable = nullptr;
    SegmentedControl *m_filterChange = nullptr;
    QToolButton *m_addRule = nullptr;
    QToolButton *m_removeRule = nullptr;
    QPushButton *m_recommendationButton = nullptr;
    QPushButton *m_doneButton = nullptr;
};

} // namespace jv
