// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "StepRows.h"

#include <QDialog>
#include <QList>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimeEdit;

namespace jv {

class SegmentedControl;

// The step editor, a window-modal sheet over the quick-action editor (or over itself, for an
// option of a choice prompt): the row pop-up picks what the step does, the row's controls
// write into the step at once, Done checks and finishes it, puts it into the step list and
// emits `finished`; Cancel commits nothing.
class PrefEditActionDialog : public QDialog
{
    Q_OBJECT

public:
    // `currentIndex` -1 adds a step; `isSelect` edits the options of a choice prompt.
    PrefEditActionDialog(const QList<QVariantMap> &currentActions, int currentIndex, bool isSelect,
                         QWidget *parent = nullptr);

    const QList<QVariantMap> &currentActions() const { return m_state.currentActions; }
    const QVariantMap &action() const { return m_action; }
    bool needSave() const { return m_needSave; }
    const QList<StepRows::Row> &selections() const { return m_selections; }
    bool isInitial() const { return m_state.isInitial(); }

    // The row pop-up and the controls a test or a screen drives.
    QComboBox *selectButton() const { return m_select; }
    void selectRow(StepRows::Row row);
    QLabel *valueLabel() const { return m_empty; }
    QLineEdit *tagTextField() const { return m_tag; }
    QComboBox *datePopUpButton() const { return m_datePopUp; }
    SegmentedControl *datePlusMinus() const { return m_plusMinus; }
    SegmentedControl *dateUnits() const { return m_units; }
    QLineEdit *dateNumber() const { return m_number; }
    QCheckBox *dateCheckButton() const { return m_dateCheck; }
    QTimeEdit *timePicker() const { return m_time; }
    QCheckBox *timeCheckButton() const { return m_timeCheck; }
    QComboBox *repeatPopUpButton() const { return m_repeat; }
    QCheckBox *repeatAfterButton() const { return m_repeatAfter; }
    QComboBox *promptPopUpButton() const { return m_promptPopUp; }
    QCheckBox *promptCheckButton() const { return m_promptStart; }
    QCheckBox *promptCheckButton2() const { return m_promptReplace; }
    QListWidget *promptTableView() const { return m_promptTable; }
    QPushButton *promptAddButton() const { return m_promptAdd; }
    QPushButton *listEditButton() const { return m_listEdit; }
    QPushButton *doneButton() const { return m_done; }
    // Stores a text list as the step's (the text-list sheet's answer).
    void setTextArray(const QStringList &texts);
    // Stores a rule of the custom repeat sheet.
    void storeCustomRule(const QVariantMap &ruleDictionary);
    // The options of a choice prompt handed back by a nested editor.
    void storePromptOptions(const QList<QVariantMap> &options);
    // The last warning Done showed (tests read it).
    const QString &lastWarning() const { return m_lastWarning; }

    void doneButtonAction();

signals:
    void stepsFinished(jv::PrefEditActionDialog *editor);

private:
    void showControlsForSelection();
    void setupDateControls();
    void datePopUpChanged();
    void loadRepeatControls();
    void repeatChanged();
    void setupPromptControls();
    void promptKindChanged();
    void reloadPromptTable();
    void updatePromptButtons();
    void openPromptOptionEditor(int index);
    void updateValueSummary();
    void listEditButtonAction();
    void showAlert(const QString &message);
    void hideGroups();

    StepRows::State m_state;
    QList<StepRows::Row> m_selections;
    QVariantMap m_action;
    bool m_needToSetChange = true;
    bool m_needSave = false;
    QString m_lastWarning;

    QComboBox *m_select = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_locationView = nullptr;
    QComboBox *m_location = nullptr;
    QWidget *m_priorityView = nullptr;
    QComboBox *m_priority = nullptr;
    QWidget *m_repeatView = nullptr;
    QComboBox *m_repeat = nullptr;
    QCheckBox *m_repeatAfter = nullptr;
    QPushButton *m_listEdit = nullptr;
    QWidget *m_tagView = nullptr;
    QLineEdit *m_tag = nullptr;
    QWidget *m_timestampView = nullptr;
    QComboBox *m_timestamp = nullptr;
    QWidget *m_alertView = nullptr;
    QComboBox *m_alert = nullptr;
    QComboBox *m_datePopUp = nullptr;
    QWidget *m_timeView = nullptr;
    QTimeEdit *m_time = nullptr;
    QCheckBox *m_timeCheck = nullptr;
    QWidget *m_dateView = nullptr;
    SegmentedControl *m_plusMinus = nullptr;
    SegmentedControl *m_units = nullptr;
    QLineEdit *m_number = nullptr;
    QCheckBox *m_dateCheck = nullptr;
    QComboBox *m_promptPopUp = nullptr;
    QCheckBox *m_promptStart = nullptr;
    QCheckBox *m_promptReplace = nullptr;
    QWidget *m_promptView = nullptr;
    QListWidget *m_promptTable = nullptr;
    QPushButton *m_promptAdd = nullptr;
    QPushButton *m_promptDelete = nullptr;
    QPushButton *m_promptEdit = nullptr;
    QPushButton *m_done = nullptr;
};

} // namespace jv
