// SPDX-License-Identifier: GPL-3.0-or-later

// The questions asked before a link adds something: the import of a shared quick action (with
// a marked delete step), of a template, and the tasks an "add" URL would create.

#include "ScreenSet.h"
#include "app/ImportConfirmation.h"
#include "app/UrlAddConfirmation.h"

namespace {

// Builds each confirmation dialog from sample data held in memory and passes it straight to the
// shooter, without running it or answering it. The two imports share one dialog class and differ
// in the kind and in the map they pass, while the URL question takes plain titles. Each dialog
// lives in its own block, so it is destroyed before the next one is built.
bool renderImport(screenshots::Shooter &shooter)
{
    bool ok = true;
    {
        // The steps form an ordered list. The first two carry details beside their type, the last
        // two a type alone.
        const QVariantMap quickAction = {
            {QStringLiteral("title"), QStringLiteral("Clear out done errands")},
            {QStringLiteral("actions"),
             QVariantList{
                 QVariantMap{{QStringLiteral("type"), 8},
                             {QStringLiteral("detailType"), 1},
                             {QStringLiteral("textArray"), QStringList{QStringLiteral("Errands")}}},
                 QVariantMap{{QStringLiteral("type"), 5},
                             {QStringLiteral("text"), QStringLiteral("#done")}},
                 QVariantMap{{QStringLiteral("type"), 14}},
                 QVariantMap{{QStringLiteral("type"), 12}}}}};
        jv::ImportConfirmation dialog(jv::ImportKind::QuickAction, quickAction);
        ok &= shooter.save(dialog, QStringLiteral("import-quick-action"));
    }
    {
        // A template keeps its entries under "tasks" with "taskTitle", where the quick action uses
        // "actions"; the kind passed below has to match the map.
        const QVariantMap templ = {
            {QStringLiteral("title"), QStringLiteral("Weekend trip")},
            {QStringLiteral("tasks"),
             QVariantList{
                 QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Pack the bags")}},
                 QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Book a hotel")}}}}};
        jv::ImportConfirmation dialog(jv::ImportKind::Template, templ);
        ok &= shooter.save(dialog, QStringLiteral("import-template"));
    }
    {
        jv::UrlAddConfirmation dialog(
            {QStringLiteral("Buy lemons"), QStringLiteral("Call the garage")});
        ok &= shooter.save(dialog, QStringLiteral("url-add-confirmation"));
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(renderImport);
