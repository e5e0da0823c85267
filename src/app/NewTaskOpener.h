// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

namespace jv {

// How the application reaches the new-task window (the "openadd" URL and the second global hot
// key). The new-task window installs its own; the default hands the request to the main
// window's services and says so in the log.
class NewTaskOpener
{
public:
    virtual ~NewTaskOpener() = default;

    static NewTaskOpener &shared();
    // Installs the opener for the whole process; nullptr restores the default.
    static void install(std::shared_ptr<NewTaskOpener> opener);

    // Opens the window; it takes "URLOpenAddDict" as its prefill when one is stored.
    virtual void openNewTaskWindow();
    // Closes the window when it is the key window, opens it otherwise (hot key 2).
    virtual void toggleNewTaskWindow();
};

} // namespace jv
