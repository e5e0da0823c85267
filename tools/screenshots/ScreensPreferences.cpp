// SPDX-License-Identifier: GPL-3.0-or-later

// The preferences window's General, Notifications and New Task tabs and their sheets.

#include "ScreenSet.h"
#include "editors/RelativeDateTimeSheet.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "preferences/PrefNewTaskSheets.h"
#include "preferences/PrefSheet.h"
#include "preferences/PrefSheets.h"
#include "preferences/PrefShortcutDialog.h"
#include "preferences/PrefSnippetsDialog.h"
#include "preferences/PrefTabs.h"

#include <QApplication>
#include <QKeySequence>

namespace {

// Walks through the preference tabs and sheets, saving one image per state and gathering the
// results in a single flag, so one failed save leaves the others to run. Sheets that need only a
// definition go through a table and a loop; those that need input or a second state get a block of
// their own, which destroys the dialog before the next one is built. The snippets dialog changes a
// setting that outlasts it, so its block has to put the setting back before it ends.
bool renderPreferences(screenshots::Shooter &shooter)
{
    bool ok = true;
    {
        jv::PrefTabs window(jv::JVData::shared());
        ok &= shooter.save(window, QStringLiteral("preferences-general"));
        // The same window serves all three tab images, so the tab must be switched before each
        // save.
        window.selectTab(QStringLiteral("Notifications"));
        ok &= shooter.save(window, QStringLiteral("preferences-notifications"));
        window.selectTab(QStringLiteral("New Task"));
        ok &= shooter.save(window, QStringLiteral("preferences-new-task"));
    }
    // Each row pairs an image name with the definition of its sheet. All the definitions are built
    // here, before the first sheet is saved, so they show the view state and lists as they are at
    // this point.
    const std::pair<QString, jv::PrefSheetDefinition> sheets[] = {
        {QStringLiteral("preferences-board-view"),
         jv::PrefSheets::boardView(jv::JVData::shared().viewState())},
        {QStringLiteral("preferences-list-view"),
         jv::PrefSheets::listView(jv::JVData::shared().viewState())},
        {QStringLiteral("preferences-recurring-tasks"), jv::PrefSheets::recurringTasks()},
        {QStringLiteral("preferences-subtasks"), jv::PrefSheets::subtasks()},
        {QStringLiteral("preferences-sound-effects"), jv::PrefSheets::soundEffects()},
        {QStringLiteral("preferences-add-more"), jv::PrefNewTaskSheets::addMore()},
        {QStringLiteral("preferences-today-widget"),
         jv::PrefSheets::todayWidget(jv::JVDB::shared().listsArray())},
    };
    for (const auto &[name, definition] : sheets) {
        jv::PrefSheet sheet(definition);
        ok &= shooter.save(sheet, name);
    }
    {
        jv::PrefShortcutDialog sheet;
        ok &= shooter.save(sheet, QStringLiteral("preferences-global-shortcut"));
    }
    {
        // A single key refused, with the reason under the recorders.
        jv::PrefShortcutDialog sheet;
        // The dialog is put on screen and its pending events are handled before the key is
        // recorded, so the refusal happens in a dialog that is already laid out.
        sheet.show();
        QApplication::processEvents();
        // Qt::Key_A carries no modifier, which makes it the single key that is refused.
        sheet.record(2, QKeySequence(Qt::Key_A));
        ok &= shooter.save(sheet, QStringLiteral("preferences-global-shortcut-refused"));
    }
    {
        jv::PrefContextualDialog sheet;
        ok &= shooter.save(sheet, QStringLiteral("preferences-contextual"));
    }
    {
        jv::RelativeDateTimeSheet sheet;
        sheet.titleString = QStringLiteral("Due Date");
        sheet.relativeDateNumber = 1;
        sheet.date = QDateTime(QDate(2001, 1, 1), QTime(18, 0));
        // setup() runs after the fields are assigned; a field set later would not be there for it
        // to read.
        sheet.setup();
        ok &= shooter.save(sheet, QStringLiteral("preferences-relative-date"));
    }
    {
        jv::RelativeDateTimeSheet sheet;
        sheet.titleString = QStringLiteral("Alert");
        sheet.showType = true;
        // This variant works from a number, 30, and sets no date, unlike the due date sheet above.
        sheet.isRelativeTime = true;
        sheet.selectedNumber = 30;
        sheet.setup();
        ok &= shooter.save(sheet, QStringLiteral("preferences-relative-time"));
    }
    {
        jv::PrefSnippetsDialog sheet;
        ok &= shooter.save(sheet, QStringLiteral("preferences-text-snippets"));
        // The dialog already saved is reused, so the two images differ only by this switch.
        sheet.checkButtonAction(false);
        ok &= shooter.save(sheet, QStringLiteral("preferences-text-snippets-off"));
        // Smart Add is on again for the screens that follow.
        sheet.checkButtonAction(true);
    }
    {
        // newRule() supplies the starting map. insert() replaces the value of a key that is
        // already there, so these three entries win over whatever the new rule holds: the word
        // "nextweek" with the result "+1" and the unit "Week".
        QVariantMap rule = jv::SmartAddSnippetFields::newRule();
        rule.insert(QStringLiteral("word"), QStringLiteral("nextweek"));
        rule.insert(QStringLiteral("result"), QStringLiteral("+1"));
        rule.insert(QStringLiteral("resultUnit"), QStringLiteral("Week"));
        jv::PrefAddSnippetDialog editor(true, rule);
        ok &= shooter.save(editor, QStringLiteral("preferences-snippet-editor"));
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(renderPreferences);
