// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/WindowBarServices.h"

namespace jv {

// The window bar's services in the application: the new-task window's state and the quick
// actions as the Quick Actions menu runs them.
class WindowBarAppServices : public WindowBarServices
{
public:
    // Installs them once for the process.
    static void installOnce();

    bool newTaskWindowVisible() const override;
    bool runsQuickActions() const override;
    QString quickActionTitle(const QVariantMap &quickAction, const JVItem *first) const override;
    void runQuickAction(const QVariantMap &quickAction, const QList<JVItem> &tasks,
                        QWidget *window) override;
};

} // namespace jv
