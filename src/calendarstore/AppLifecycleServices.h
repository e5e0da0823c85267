#pragma once

#include <memory>
#include <optional>

namespace jv {

// What the store-change coalescing reads of the application: whether it is active (the
// change window is shorter then) and whether its main window exists yet. The application
// installs its own implementation; the default one answers for a program without a main
// window of ours: active, and no main-window gate.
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
};

class DefaultAppLifecycleServices : public AppLifecycleServices
{
public:
    bool isActive() const override { return true; }
    std::optional<bool> hasMainWindow() const override { return std::nullopt; }
};

} // namespace jv
