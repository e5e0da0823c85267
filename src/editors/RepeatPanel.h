// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/PickerPanel.h"
#include "editors/RepeatPanelState.h"

#include <QPointer>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;

namespace jv {

class CustomRepeatEditor;

// The repeat panel: a preset rule or "Custom" (the custom repeat editor as a sheet), the end
// of the repeat, "Repeat after completion" and what happens to the notes and the next date
// when the task moves on (`RepeatPanelState`). Done answers `repeatSelected`, Cancel
// `cancelled`; either closes the panel. The detail editor runs it modally; the new-task window
// shows it without waiting.
class RepeatPanel : public PickerPanel
{
    Q_OBJECT

public:
    explicit RepeatPanel(QWidget *parent = nullptr);

    // `today` is the day "tomorrow" is counted from for a new end date.
    void setupRepeat(const RepeatChoice &choice, const QDate &today);
    int runModalAsChildWindow(QWidget *parent, const RepeatChoice &choice, const QPoint &topLeft);
    void showAsChildWindow(QWidget *parent, const RepeatChoice &choice, const QPoint &topLeft);

    const RepeatPanelState &state() const { return m_state; }
    // The open custom editor, if any.
    CustomRepeatEditor *customEditor() const { return m_custom; }

    QComboBox *presetButton() const { return m_preset; }
    QCheckBox *endCheckBox() const { return m_endCheckBox; }
    QDateEdit *endTextualPicker() const { return m_endTextual; }
    QCalendarWidget *endGraphicalPicker() const { return m_endGraphical; }
    QLabel *endCountLabel() const { return m_endCount; }
    QCheckBox *afterCheckBox() const { return m_after; }
    QComboBox *clearNotesButton() const { return m_clearNotes; }
    QComboBox *offsetTypeButton() const { return m_offsetType; }
    QComboBox *offsetNumberButton() const { return m_offsetNumber; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void repeatSelected(const jv::RepeatChoice &choice);
    void cancelled();

private:
    void presetChosen(int index);
    void openCustomEditor();
    void showEnd();
    void showOffset();

    RepeatPanelState m_state;
    QLabel *m_title;
    QComboBox *m_preset;
    QCheckBox *m_endCheckBox;
    QDateEdit *m_endTextual;
    QLabel *m_endCount;
    QCalendarWidget *m_endGraphical;
    QCheckBox *m_after;
    QComboBox *m_clearNotes;
    QComboBox *m_offsetType;
    QComboBox *m_offsetNumber;
    QPushButton *m_done;
    QPushButton *m_cancel;
    QPointer<CustomRepeatEditor> m_custom;
};

} // namespace jv

Q_DECLARE_METATYPE(jv::RepeatChoice)
