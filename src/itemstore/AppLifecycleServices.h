// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QString>

#include <memory>
#include <optional>

namespace jv {

// What the item store and the calendar store bridge read of and ask of the application: whether
// it is active (the change window is shorter then), whether its main window exists yet, its
// accent colour, the Dock badge, the trigger that tells the user's other devices to fetch, and
// the reload of the widgets' timelines. The application installs its own implementation; the
// default one answers for a program without a main window of ours: active, no main-window
// gate, the default item colour, and nothing to badge, trigger or reload.
class AppLifecycleServices
{
public:
    virtual ~AppLifecycleServices() = default;

    static AppLifecycleServices &shared();
    // Installs the services for the whole process; nullptr restores the default ones.
    static void install(std::shared_ptr<AppLifecycleServices> services);

    virtual bool isActive() const = 0;
    // Whether the application's main window exists; none in a program whose store changes
    // are not gated by a main window.
    virtual std::optional<bool> hasMainWindow() const = 0;

    // The accent colour of the current theme.
    virtual QColor appColor() const;
    // Recounts the Dock badge when it is enabled and no count runs.
    virtual void setupAppIconBadge() {}
    // Asks the started cloud trigger, if any, to save its record, which makes the user's other
    // devices fetch.
    virtual void saveCloudTriggerRecord() {}
    // Asks the widget host to reload the timelines of every widget.
    virtual void reloadWidgetTimelines() {}
    // Asks the widget host to reload the timelines of the widgets of one kind.
    virtual void reloadWidgetKind(const QString &kind)
    {
        (void)kind;
        reloadWidgetTimelines();
    }
};

class DefaultAppLifecycleServices : public AppLifecycleServices
{
public:
    bool isActive() const override { return true; }
    std::optional<bool> hasMainWindow() const override { return std::nullopt; }
};

} // namespace jv
