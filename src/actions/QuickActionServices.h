// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QString>
#include <QUrl>

#include <memory>

namespace jv {

// What running a quick action asks of the layers above the edit transactions: opening a task's
// link through the application's link opener (which asks first for anything but the plain web
// and mail schemes, and never runs a file), showing a task in the main window, and telling the
// user why a step could not do its work. The application installs its own; the default opens
// nothing, shows nothing and only logs. Main thread.
class QuickActionServices
{
public:
    virtual ~QuickActionServices() = default;

    static QuickActionServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<QuickActionServices> services);

    virtual void openLink(const QUrl &url) = 0;
    virtual void showTask(const JVItem &task) = 0;
    virtual void tellUser(const QString &message) = 0;
};

class DefaultQuickActionServices : public QuickActionServices
{
public:
    void openLink(const QUrl &) override {}
    void showTask(const JVItem &) override {}
    void tellUser(const QString &message) override;
};

} // namespace jv
