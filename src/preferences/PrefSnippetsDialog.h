// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "actions/SmartAddSnippets.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimeEdit;

namespace jv {

class PrefAddSnippetDialog;
class SegmentedControl;

// The Text Snippets sheet: Smart Add on or off ("v3SmartAdd"), the sixteen preset switches
// with what each recognises, a separator and the custom rules. Every change is saved at once
// through SmartAddSnippets; the add segment and a double-click on a custom rule open the
// snippet editor, the delete segment removes the selected custom rule. Done and Cancel both
// close it; Done is what tells the opener to show Smart Add on or off again.
class PrefSnippetsDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kSeparatorRow = SmartAddSnippets::kSwitchCount;
    static constexpr int kFirstCustomRow = kSeparatorRow + 1;

    explicit PrefSnippetsDialog(QWidget *parent = nullptr);

    QCheckBox *checkButton() const { return m_check; }
    SegmentedControl *segmentedControl() const { return m_segments; }
    QListWidget *tableView() const { return m_table; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }
    const SmartAddSnippets &snippets() const { return m_snippets; }
    // The editor, while it is open.
    PrefAddSnippetDialog *editor() const { return m_editor; }

    void checkButtonAction(bool on);
    void toggleSwitch(int s);
    // The editor for a new rule (row < 0) or for the custom rule in `row`.
    PrefAddSnippetDialog *openEditor(int row = -1);
    void deleteSelected();

signals:
    void done();

private:
    void reload();
    void saveEditedRule(PrefAddSnippetDialog *editor);

    QCheckBox *m_check;
    SegmentedControl *m_segments;
    QListWidget *m_table;
    QPushButton *m_cancel;
    QPushButton *m_done;
    SmartAddSnippets m_snippets;
    int m_editingRuleIndex = -1;
    QPointer<PrefAddSnippetDialog> m_editor;
};

// The snippet editor: a trigger word and one result (a due date some days, weeks, months or
// years away, a due time, alert on or off, the next weekday). Its Done ("Add" for a new rule)
// is refused while the word is empty; otherwise it answers `ruleEdited` and closes.
class PrefAddSnippetDialog : public QDialog
{
    Q_OBJECT

public:
    PrefAddSnippetDialog(bool isEditing, const QVariantMap &rule, QWidget *parent = nullptr);

    bool isEditing() const { return m_isEditing; }
    const QVariantMap &currentRule() const { return m_rule; }

    QLineEdit *textField() const { return m_word; }
    QComboBox *ruleSelectButton() const { return m_menu; }
    QLabel *ruleEmpty() const { return m_empty; }
    QWidget *ruleDueTimeView() const { return m_timeView; }
    QWidget *ruleDueDateView() const { return m_dateView; }
    QTimeEdit *ruleDueTimePicker() const { return m_time; }
    SegmentedControl *ruleDueDatePlusMinus() const { return m_sign; }
    SegmentedControl *ruleDueDateDayWeekMonthYear() const { return m_unit; }
    QLineEdit *ruleDueDateNumber() const { return m_number; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }

    // False (and the sheet stays open) when the word is empty.
    bool doneButtonAction();

signals:
    void ruleEdited(jv::PrefAddSnippetDialog *editor);

private:
    void showInput();
    void normaliseNumber();

    bool m_isEditing;
    QVariantMap m_rule;
    QLineEdit *m_word;
    QComboBox *m_menu;
    QLabel *m_empty;
    QWidget *m_timeView;
    QWidget *m_dateView;
    QTimeEdit *m_time;
    SegmentedControl *m_sign;
    SegmentedControl *m_unit;
    QLineEdit *m_number;
    QPushButton *m_cancel;
    QPushButton *m_done;
};

} // namespace jv
