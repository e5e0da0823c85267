// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PrefSheet.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace jv {

// The Contextual sheet of the New Task tab: the four switches by which a new task follows the
// main window's list, date, time and smart list. Any click marks the sheet changed; Done then
// writes all four keys (also a box clicked back to its first state), uploads "others" while
// "v3AutoSync" is on and emits `saved`. Done without a click and Cancel write nothing.
class PrefContextualDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrefContextualDialog(QWidget *parent = nullptr);

    QLabel *descriptionLabel() const { return m_description; }
    QCheckBox *listButton() const { return m_list; }
    QCheckBox *dateButton() const { return m_date; }
    QCheckBox *timeButton() const { return m_time; }
    QCheckBox *smartListButton() const { return m_smartList; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }
    bool changed() const { return m_changed; }

    void doneButtonAction();

signals:
    void saved();

private:
    QLabel *m_description;
    QCheckBox *m_list;
    QCheckBox *m_date;
    QCheckBox *m_time;
    QCheckBox *m_smartList;
    QPushButton *m_cancel;
    QPushButton *m_done;
    bool m_changed = false;
};

namespace PrefNewTaskSheets {

// The Add More sheet: what the new-task window clears after Add More ("addMoreClearNotes",
// "addMoreClearSubtasks", "addMoreClearOthers"); Done writes only the boxes that differ from
// what is stored, and uploads "others" when it wrote one.
PrefSheetDefinition addMore();

} // namespace PrefNewTaskSheets

} // namespace jv
