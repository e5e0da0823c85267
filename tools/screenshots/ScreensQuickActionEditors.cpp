// SPDX-License-Identifier: GPL-3.0-or-later

// The Quick Actions tab, the quick-action editor, the step editor for a date, a tag, a repeat
// and a choice prompt step, and the favourites editor.

#include "ScreenSet.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "preferences/EditFavouriteDialog.h"
#include "preferences/PrefEditActionDialog.h"
#include "preferences/PrefEditQuickActionDialog.h"
#include "preferences/PrefTabs.h"
#include "preferences/StepRows.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Puts a sample quick action into the shared store, saves the tab and the editors that show it,
// and then puts the earlier list back. step() builds the plain step maps, and steps with further
// keys are written out as maps in place. The step editors work on a local list or a single step,
// so they do not depend on the store's list. The restore at the end relies on there being no
// return between the change and that point.
QVariantMap step(qint64 type, qint64 detail)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("detailType"), detail}};
}

bool renderQuickActionEditors(screenshots::Shooter &shooter)
{
    bool ok = true;
    jv::JVDB &store = jv::JVDB::shared();
    // A copy by value, so it still holds the earlier list after the store is given the longer one.
    const QList<QVariantMap> before = store.quickActions();
    QVariantMap quickAction{
        {QStringLiteral("identifier"), QStringLiteral("SCREEN-1")},
        {QStringLiteral("title"), QStringLiteral("Tomorrow morning")},
        {QStringLiteral("actions"),
         QVariantList{step(21, 0),
                      QVariantMap{{QStringLiteral("type"), 21},
                                  {QStringLiteral("detailType"), 105},
                                  {QStringLiteral("number"), 1}},
                      QVariantMap{{QStringLiteral("type"), 5},
                                  {QStringLiteral("text"), QStringLiteral("#morning")}}}}};
    QList<QVariantMap> shown = before;
    shown.append(quickAction);
    // Set before the preferences window is built, so that the window finds the sample action in
    // the store.
    store.setQuickActions(shown);
    {
        jv::PrefTabs window(jv::JVData::shared());
        window.selectTab(QStringLiteral("Quick Actions"));
        ok &= shooter.save(window, QStringLiteral("preferences-quick-actions"));
    }
    {
        // The sample was appended last, so its index is the size less one: with four actions
        // before, size 5 gives index 4.
        jv::PrefEditQuickActionDialog editor(int(shown.size()) - 1, quickAction);
        ok &= shooter.save(editor, QStringLiteral("preferences-quick-action-editor"));
    }
    const QList<QVariantMap> steps{
        step(21, 0),
        QVariantMap{{QStringLiteral("type"), 21},
                    {QStringLiteral("detailType"), 106},
                    {QStringLiteral("number"), 3}},
        QVariantMap{{QStringLiteral("type"), 5},
                    {QStringLiteral("text"), QStringLiteral("#morning")}}};
    {
        // The number is a position in steps: 1 is the date step with detailType 106, and 2 below
        // is the tag step. Reordering steps would swap the images without an error.
        jv::PrefEditActionDialog editor(steps, 1, false);
        ok &= shooter.save(editor, QStringLiteral("preferences-step-date"));
    }
    {
        jv::PrefEditActionDialog editor(steps, 2, false);
        ok &= shooter.save(editor, QStringLiteral("preferences-step-tag"));
    }
    {
        // The recurrence is a map nested inside the step map, unlike the flat keys of the other
        // steps.
        QVariantMap repeat{{QStringLiteral("type"), 9},
                           {QStringLiteral("recurrenceRuleDict"),
                            QVariantMap{{QStringLiteral("recurrenceFrequency"), 1},
                                        {QStringLiteral("recurrenceInterval"), 2},
                                        {QStringLiteral("after"), true}}}};
        jv::PrefEditActionDialog editor({repeat}, 0, false);
        ok &= shooter.save(editor, QStringLiteral("preferences-step-repeat"));
    }
    {
        // first() needs a list that is not empty, so the preset for this row must hold at least
        // one action.
        QVariantMap prompt = jv::StepRows::presetActions(jv::StepRows::Row::PromptTime).first();
        jv::PrefEditActionDialog editor({prompt}, 0, false);
        ok &= shooter.save(editor, QStringLiteral("preferences-step-select-prompt"));
    }
    {
        jv::EditFavouriteDialog editor;
        editor.selectRow(0);
        editor.editSelected();
        ok &= shooter.save(editor, QStringLiteral("favourites-editor"));
        // Moves on to the last favourite in the same editor. The row is computed from the current
        // list, so it follows the list's length: ten favourites give row 9.
        editor.selectRow(int(editor.favourites().size()) - 1);
        editor.editSelected();
        ok &= shooter.save(editor, QStringLiteral("favourites-editor-new-task"));
    }
    store.setQuickActions(before);
    // Cleared after the restore, so the flag ends as false whatever the two setQuickActions()
    // calls did to it, and the sample leaves nothing waiting to be saved.
    store.setNeedSaveQuickActions(false);
    return ok;
}

} // namespace

JV_SCREEN_SET(renderQuickActionEditors);
