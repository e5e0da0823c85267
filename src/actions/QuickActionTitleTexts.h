// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "itemstore/QuickActionTitles.h"

namespace jv {

// The item store's titles of untitled quick actions, made by the quick actions' describer.
class QuickActionTitleTexts : public QuickActionTitles
{
public:
    QString stepDescriptions(const QVariantMap &quickAction) const override;
};

} // namespace jv
