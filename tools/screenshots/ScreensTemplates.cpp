// SPDX-License-Identifier: GPL-3.0-or-later

// The Templates sheet, the template task editor, the text-list sheet, the automation editor,
// the Today page's template picker and the automation banner, running and finished.

#include "ScreenSet.h"
#include "app/AutomationBannerView.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "pages/SelectTemplateDialog.h"
#include "pages/TodaySettingsSheet.h"
#include "platform/Defaults.h"
#include "preferences/PrefAutomationDialog.h"
#include "preferences/PrefReorder.h"
#include "preferences/PrefTemplatesDialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The banner over a stand-in for the middle pane.
bool saveBanner(screenshots::Shooter &shooter, const QString &name, bool finished)
{
    QWidget pane;
    pane.setAutoFillBackground(true);
    pane.setPalette(QApplication::palette());
    pane.resize(480, 160);
    auto *text = new QLabel(QStringLiteral("Inbox"), &pane);
    text->move(16, 110);
    pane.show();
    // A child of the pane, which deletes it when the function returns.
    auto *banner = new jv::AutomationBannerView(&pane);
    // The banner is shown running in both cases; the finished text is then put on top of that
    // state.
    banner->showOver(&pane, false);
    if (finished)
        banner->showFinished(QStringLiteral("2 Tasks"), QStringLiteral("Stretch, Plan the day"));
    // Gives the banner about 200 ms, ten rounds of 20 ms, to settle before the picture. The sleep
    // blocks this thread, so timers and repaints only get their turn in processEvents.
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    return shooter.save(pane, name);
}

// Each dialog has its own block and is destroyed before the next one opens. A failed save is
// remembered in ok while the remaining pictures are still taken.
bool renderTemplates(screenshots::Shooter &shooter)
{
    bool ok = true;
    {
        jv::PrefTemplatesDialog pane;
        pane.tableView()->setCurrentRow(0);
        QApplication::processEvents();
        // Loads the template of the row chosen above, so that the task table is filled before its
        // second row is selected.
        pane.loadSelectedTemplate();
        pane.tasksTableView()->setCurrentRow(1);
        ok &= shooter.save(pane, QStringLiteral("preferences-templates"));
    }
    {
        // Sets a value for each of these keys so that the editor is shown filled in. Days are
        // given as whole numbers and times of day as separate strings.
        const QVariantMap task{{QStringLiteral("taskTitle"), QStringLiteral("Jogging")},
                               {QStringLiteral("notes"), QStringLiteral("Around the park")},
                               {QStringLiteral("subtasks"), QStringList{QStringLiteral("Stretch")}},
                               {QStringLiteral("priority"), qint64(5)},
                               {QStringLiteral("startDate"), qint64(-100)},
                               {QStringLiteral("dueDate"), qint64(1)},
                               {QStringLiteral("dueTime"), QStringLiteral("08:00")},
                               {QStringLiteral("alertDate"), qint64(1)},
                               {QStringLiteral("alertTime"), QStringLiteral("07:45")}};
        jv::PrefAddTemplateTaskDialog editor(true, task);
        ok &= shooter.save(editor, QStringLiteral("preferences-template-task"));
    }
    {
        jv::PrefAddSubtasksDialog sheet(
            {QStringLiteral("Stretch"), QStringLiteral("Warm up"), QStringLiteral("Run 5 km")});
        ok &= shooter.save(sheet, QStringLiteral("preferences-text-list"));
    }
    {
        jv::PrefAutomationDialog editor;
        // An automation is added only when there are none, so that the first row has something to
        // select.
        if (editor.automations().isEmpty())
            editor.addAutomation();
        editor.tableView()->setCurrentRow(0);
        editor.selectionChanged();
        editor.turnOnOff();
        ok &= shooter.save(editor, QStringLiteral("preferences-automation"));
    }
    {
        // Stored before the settings sheet is built, so the sheet and the picker it opens can find
        // the chosen template. The key is removed after the save, whatever it held before.
        jv::JVUser::shared().setValue(jv::SettingsKey::todayTemplates,
                                      QStringList{QStringLiteral("Daily Routine")});
        jv::TodaySettingsSheet settings;
        settings.show();
        // The picker is reached through the sheet, so the sheet is kept alive until the picture is
        // saved.
        jv::SelectTemplateDialog *picker = settings.openTemplatePicker();
        picker->selectSelectedItems();
        ok &= shooter.save(*picker, QStringLiteral("today-template-picker"));
        jv::JVUser::shared().remove(jv::SettingsKey::todayTemplates);
    }
    // The same pane is built twice; only the flag differs.
    ok &= saveBanner(shooter, QStringLiteral("automation-banner-running"), false);
    ok &= saveBanner(shooter, QStringLiteral("automation-banner-finished"), true);
    return ok;
}

} // namespace

JV_SCREEN_SET(renderTemplates);
