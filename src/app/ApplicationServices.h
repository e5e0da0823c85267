// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "compute/ComputeServices.h"
#include "itemstore/AppLifecycleServices.h"

namespace jv {

// What the item store asks of the application: whether it is active, whether the main window
// exists, the accent colour, the launcher badge and the widgets' reload.
class ApplicationLifecycleServices : public AppLifecycleServices
{
public:
    bool isActive() const override;
    std::optional<bool> hasMainWindow() const override;
    QColor appColor() const override;
    void setupAppIconBadge() override;
    // Writes the reload stamp that the widget host watches.
    void reloadWidgetTimelines() override;
    void reloadWidgetKind(const QString &kind) override;
};

// The list computations' services with the coordinator's badge in place.
class ApplicationComputeServices : public StoreComputeServices
{
public:
    void applyAppIconBadge(int count, const QStringList &identifiers) override;
};

// Installs both and the main window's services; the launch calls it right after the composition
// root.
void installApplicationServices();

} // namespace jv
