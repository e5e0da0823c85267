// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/QuickActionTitleTexts.h"

#include "actions/JVQuickAction.h"

namespace jv {

// Describes a quick action by its steps alone: the title is removed from a copy, the caller's
// record stays unchanged.
QString QuickActionTitleTexts::stepDescriptions(const QVariantMap &quickAction) const
{
    QVariantMap untitled = quickAction;
    untitled.remove(QStringLiteral("title"));
    return JVQuickAction::title(untitled).shortText;
}

} // namespace jv
