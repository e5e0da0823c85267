// SPDX-License-Identifier: GPL-3.0-or-later

// The questions quick actions ask before they run: the text prompt of "+ Days" and the choice
// prompt of the built-in "Time" quick action, on a plain window.

#include "ScreenSet.h"
#include "actions/JVQuickAction.h"
#include "model/DefaultQuickActions.h"
#include "window/QuickActionPrompt.h"

#include <QMessageBox>
#include <QWidget>

namespace {

QVariantMap builtIn(const QString &identifier)
{
    for (const QVariant &quickAction : jv::defaultQuickActions()) {
        if (quickAction.toMap().value(QStringLiteral("identifier")).toString() == identifier)
            return quickAction.toMap();
    }
    return {};
}

bool shoot(screenshots::Shooter &shooter, const QString &identifier, const QString &name)
{
    QWidget window;
    window.resize(640, 420);
    window.show();
    const QVariantMap quickAction =
        jv::JVQuickAction::expandPromptActions(builtIn(identifier), nullptr);
    QMessageBox *box =
        jv::QuickActionPrompt::ask(&window, quickAction, QStringLiteral("Buy milk"), nullptr,
                                   [](const jv::JVQuickAction::PromptOutcome &) {});
    if (!box)
        return false;
    const bool ok = shooter.save(*box, name);
    box->reject();
    return ok;
}

bool renderQuickActionPrompts(screenshots::Shooter &shooter)
{
    bool ok =
        shoot(shooter, QStringLiteral("Default4"), QStringLiteral("quick-action-prompt-text"));
    ok &= shoot(shooter, QStringLiteral("Default3a"), QStringLiteral("quick-action-prompt-choice"));
    return ok;
}

} // namespace

JV_SCREEN_SET(renderQuickActionPrompts);
