// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

namespace jv {

// What the quick-action store asks of the quick actions: the text a quick action without a
// title of its own shows, made of the descriptions of its steps. The quick actions install
// their implementation; the default one knows no step descriptions (an untitled quick action
// then has no text and is never found by title).
class QuickActionTitles
{
public:
    virtual ~QuickActionTitles() = default;

    static QuickActionTitles &shared();
    // Installs the implementation for the whole process; nullptr restores the default one.
    static void install(std::shared_ptr<QuickActionTitles> titles);

    // The descriptions of the quick action's steps, joined, for no tasks, list or dates.
    virtual QString stepDescriptions(const QVariantMap &quickAction) const = 0;
};

class DefaultQuickActionTitles : public QuickActionTitles
{
public:
    QString stepDescriptions(const QVariantMap &) const override { return {}; }
};

} // namespace jv
