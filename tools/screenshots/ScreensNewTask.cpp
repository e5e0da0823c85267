// SPDX-License-Identifier: GPL-3.0-or-later

// The new-task window: empty as it opens, filled in with a date, an alert, a priority, notes
// and subtasks, and with the window bar's list button. The pending tasks are discarded
// afterwards; nothing is written.

#include "ScreenSet.h"
#include "app/AppTaskEdits.h"
#include "editors/NewTaskSheet.h"
#include "editors/NewTaskWindow.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Opens a separate new-task window for each of three pictures, drives its sheet through the same
// fields and button actions a user would reach, saves it and closes the sheet. In each block
// setup() comes before the fields are touched, and closeWindow() comes after the save. The last
// block also switches a user setting for as long as its window is needed.
bool newTask(screenshots::Shooter &shooter)
{
    bool ok = true;
    const QDateTime now = jv::Clock::currentDateTime();
    {
        jv::NewTaskWindow window(jv::JVData::shared(), jv::appTaskEdits());
        window.sheet()->setup();
        ok &= shooter.save(window, QStringLiteral("new-task-panel"));
        window.sheet()->closeWindow();
    }
    {
        jv::NewTaskWindow window(jv::JVData::shared(), jv::appTaskEdits());
        jv::NewTaskSheet *sheet = window.sheet();
        sheet->setup();
        sheet->titleTextField()->setText(QObject::tr("Pick up the photo prints"));
        sheet->notesTextField()->setPlainText(QObject::tr("Ask for the matte paper"));
        // Tomorrow at 17:30 by the program's clock; addDays carries over month ends, so 31 May
        // gives 1 June.
        sheet->applyContextDate(QDateTime(now.date().addDays(1), QTime(17, 30)), true);
        // Called twice to move the priority two steps on from where setup() left it.
        sheet->priorityButtonAction();
        sheet->priorityButtonAction();
        // Each subtask is typed and then confirmed with Return. sendEvent delivers the key before
        // it returns, so "Ten by fifteen" is handled before "Frames" replaces the text, and the
        // event can live on the stack.
        for (const QString &subtask : {QObject::tr("Ten by fifteen"), QObject::tr("Frames")}) {
            sheet->subtasksTextField()->setText(subtask);
            sheet->subtasksTextField()->setFocus();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(sheet->subtasksTextField(), &press);
        }
        ok &= shooter.save(window, QStringLiteral("new-task-panel-filled"));
        window.sheet()->closeWindow();
    }
    {
        const jv::SettingsKey barKey = jv::SettingsKey::showWindowBar;
        const bool barShown = jv::JVUser::shared().boolValue(barKey);
        // Turned on before the window is constructed, and put back to the remembered value once
        // the picture is saved.
        jv::JVUser::shared().setValue(barKey, true);
        jv::NewTaskWindow window(jv::JVData::shared(), jv::appTaskEdits());
        window.sheet()->setup();
        window.sheet()->titleTextField()->setText(QObject::tr("Return the library books"));
        ok &= shooter.save(window, QStringLiteral("new-task-panel-window-bar"));
        window.sheet()->closeWindow();
        jv::JVUser::shared().setValue(barKey, barShown);
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(newTask);
