// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace jv {

class JVData;
class NewTaskSheet;
class TaskEdits;

// The floating new-task window: a tool window that stays above the other windows and takes
// the keyboard without raising the main window. Its content is the new-task sheet; closing it
// by the window manager discards the task being entered.
class NewTaskWindow : public QWidget
{
    Q_OBJECT

public:
    // `data` and `edits`: the item store data and the edits the sheet is handed.
    NewTaskWindow(JVData &data, TaskEdits &edits, QWidget *parent = nullptr);

    NewTaskSheet *sheet() const { return m_sheet; }
    // Dark: grey 30; light: white.
    void applyAppearance();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    NewTaskSheet *m_sheet;
};

} // namespace jv
