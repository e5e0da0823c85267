// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PrefRow.h"

#include <QDialog>

#include <functional>

class QPushButton;

namespace jv {

class PrefForm;

// What a Done/Cancel option sheet is: its rows and what follows Done and Cancel.
struct PrefSheetDefinition
{
    QString name;  // the dialog's object name
    QString title; // the heading and the window title
    QString description;
    QList<PrefRow> rows;
    // After Done has written the changed keys; `changed` tells whether any was written.
    std::function<void(bool changed)> done;
    std::function<void()> cancelled;
};

// A window-modal sheet over the preferences: the rows' controls show what is stored; Done
// writes only the keys whose control now shows another choice, runs `done` and closes; Cancel
// writes nothing, runs `cancelled` and closes.
class PrefSheet : public QDialog
{
    Q_OBJECT

public:
    PrefSheet(PrefSheetDefinition definition, QWidget *parent = nullptr);

    PrefForm *form() const { return m_form; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }

    void doneButtonAction();
    void cancelButtonAction();

private:
    PrefSheetDefinition m_definition;
    PrefForm *m_form;
    QPushButton *m_done;
    QPushButton *m_cancel;
};

} // namespace jv
