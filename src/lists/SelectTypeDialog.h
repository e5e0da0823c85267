// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPropertyAnimation;
class QTimeEdit;

namespace jv {

class SegmentedControl;

// The sheet that edits one smart-list rule: its type, its connective and rank, and the keys
// of its type. Works on its own copy of the rule; "Done" hands it back through
// `filterSelected`, "Cancel" drops it. The sheet's height follows the type (animated).
class SelectTypeDialog : public QDialog
{
    Q_OBJECT

public:
    // `totalFiltersCount`: the rules of the array, counting a new rule.
    SelectTypeDialog(const QVariantMap &rule, int totalFiltersCount, bool isCalFilter,
                     QWidget *parent = nullptr);

    const QVariantMap &currentFilter() const { return m_currentFilter; }
    // The rank chosen in the order pop-up; 0 while it was not touched.
    int targetOrder() const { return m_targetOrder; }
    bool isCalFilter() const { return m_isCalFilter; }
    // The height the sheet is laid out for (the animation's end).
    int targetHeight() const { return m_targetHeight; }

    // The controls, for the tests and the screenshots.
    QComboBox *typePopUpButton() const { return m_typePopUp; }
    QComboBox *scheduledPopUpButton() const { return m_scheduledPopUp; }
    QWidget *scheduledTimeView() const { return m_scheduledTimeView; }
    QTimeEdit *startDatePicker() const { return m_startPicker; }
    QTimeEdit *endDatePicker() const { return m_endPicker; }
    QCheckBox *noTimeCheckButton() const { return m_noTimeCheck; }
    QComboBox *orderPopUpButton() const { return m_orderPopUp; }
    QWidget *orderView() const { return m_orderView; }
    QLineEdit *textTextField() const { return m_textField; }
    QLineEdit *countTextField() const { return m_countField; }

    // Lays the sheet out for the selected type (also a turn of the event loop after opening).
    void resetUponType();
    void doneButtonAction();

signals:
    void filterSelected(jv::SelectTypeDialog *editor);

private:
    void buildControls();
    void loadRule();
    void loadScheduledPanel();
    void loadScheduledChecks();
    void loadTimes();
    void loadCompletedPanel();
    // The number of "Within N days" or "Within N weeks" with its unit; hidden for the rest.
    void showScheduledNumber(int range);
    void applyHeight(int height);
    void writeWindow(bool startChanged);
    int selectedType() const;

    QVariantMap m_currentFilter;
    int m_totalFiltersCount = 0;
    int m_targetOrder = 0;
    bool m_isCalFilter = false;
    int m_targetHeight = 0;

    QWidget *m_orderView = nullptr;
    SegmentedControl *m_orderSegments = nullptr;
    QComboBox *m_orderPopUp = nullptr;
    QLabel *m_orderLabel = nullptr;
    QComboBox *m_typePopUp = nullptr;
    QWidget *m_invertView = nullptr;
    QCheckBox *m_invertCheck = nullptr;
    QComboBox *m_locationPopUp = nullptr;
    QWidget *m_locationView = nullptr;
    QWidget *m_scheduledView = nullptr;
    QCheckBox *m_scheduledInvertCheck = nullptr;
    QComboBox *m_scheduledPopUp = nullptr;
    QComboBox *m_scheduledNumberPopUp = nullptr;
    QLabel *m_scheduledNumberUnit = nullptr;
    QLineEdit *m_scheduledCountField = nullptr;
    QCheckBox *m_dueCheck = nullptr;
    QLabel *m_hideLabel = nullptr;
    QCheckBox *m_hideUnstartedCheck = nullptr;
    QCheckBox *m_hideNoTimeCheck = nullptr;
    QCheckBox *m_hideLaterCheck = nullptr;
    QWidget *m_scheduledTimeView = nullptr;
    QCheckBox *m_noTimeCheck = nullptr;
    QTimeEdit *m_startPicker = nullptr;
    QTimeEdit *m_endPicker = nullptr;
    QWidget *m_countView = nullptr;
    QLineEdit *m_countField = nullptr;
    QWidget *m_priorityView = nullptr;
    SegmentedControl *m_prioritySegments = nullptr;
    QWidget *m_textView = nullptr;
    SegmentedControl *m_textTypeSegments = nullptr;
    QLineEdit *m_textField = nullptr;
    QWidget *m_completedView = nullptr;
    QComboBox *m_completedPopUp = nullptr;
    QComboBox *m_completedNumberPopUp = nullptr;
    QLabel *m_completedNumberUnit = nullptr;
    QPropertyAnimation *m_heightAnimation = nullptr;
};

} // namespace jv
