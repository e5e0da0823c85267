// SPDX-License-Identifier: GPL-3.0-or-later

// The list editors: the smart-list editor from a preset, the rule editor (the smart-list
// filter) for five kinds of rule, and the reminders-list editor for a new and an existing list.

#include "ScreenSet.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "lists/AddListDialog.h"
#include "lists/AddSmartListDialog.h"
#include "lists/ListEditorOptions.h"
#include "lists/SelectIconDialog.h"
#include "lists/SelectTypeDialog.h"

#include <QListView>

namespace {

bool renderListEditors(screenshots::Shooter &shooter)
{
    bool ok = true;
    // Some colours used before, so the row of previous colours shows.
    for (const QColor &color : {QColor(230, 103, 89), QColor(67, 160, 71), QColor(30, 136, 229)})
        jv::ListEditorOptions::recordPreviousColor(color);
    {
        jv::AddSmartListDialog sheet(jv::JVData::shared().viewState());
        sheet.applyPreset(6);
        sheet.filterTableView()->setCurrentIndex(sheet.filterTableView()->model()->index(1, 0));
        ok &= shooter.save(sheet, QStringLiteral("smart-list-editor"));
    }
    const std::pair<QVariantMap, const char *> rules[] = {
        {{{QStringLiteral("type"), qlonglong(1)},
          {QStringLiteral("today"), true},
          {QStringLiteral("startTime"), QStringLiteral("09:00")},
          {QStringLiteral("endTime"), QStringLiteral("12:00")},
          {QStringLiteral("isAnd"), true},
          {QStringLiteral("order"), qlonglong(1)}},
         "rule-editor-scheduled"},
        {{{QStringLiteral("type"), qlonglong(9)}, {QStringLiteral("thisweek"), true}},
         "rule-editor-completed"},
        {{{QStringLiteral("type"), qlonglong(6)},
          {QStringLiteral("text"), QStringLiteral("#Later")},
          {QStringLiteral("not"), true}},
         "rule-editor-tag"},
        // The smart-list filter: "Within N days" with its number and a count.
        {{{QStringLiteral("type"), qlonglong(1)},
          {QStringLiteral("ndays"), qlonglong(3)},
          {QStringLiteral("count"), qlonglong(7)}},
         "smart-list-filter"},
        {{{QStringLiteral("type"), qlonglong(3)}}, "rule-editor-location"},
    };
    for (const auto &[rule, name] : rules) {
        jv::SelectTypeDialog editor(rule, 3, false);
        editor.resize(440, editor.height());
        editor.resetUponType();
        ok &= shooter.save(editor, QString::fromLatin1(name));
    }
    {
        // The filter dialog in the dark theme.
        shooter.setTheme(1);
        QVariantMap filter;
        for (const auto &[rule, name] : rules) {
            if (qstrcmp(name, "smart-list-filter") == 0)
                filter = rule;
        }
        jv::SelectTypeDialog editor(filter, 3, false);
        editor.resize(440, editor.height());
        editor.resetUponType();
        ok &= shooter.save(editor, QStringLiteral("smart-list-filter-dark"));
        shooter.setTheme(0);
    }
    {
        jv::SelectIconDialog picker(QColor(230, 103, 89));
        ok &= shooter.save(picker, QStringLiteral("list-icon-picker"));
    }
    {
        jv::AddListDialog sheet(jv::JVData::shared().viewState());
        ok &= shooter.save(sheet, QStringLiteral("reminders-list-editor-new"));
    }
    for (const jv::List &list : jv::JVDB::shared().listsArray()) {
        if (list.type != jv::ListType::Single)
            continue;
        jv::AddListDialog sheet(jv::JVData::shared().viewState(), list);
        ok &= shooter.save(sheet, QStringLiteral("reminders-list-editor"));
        break;
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(renderListEditors);
