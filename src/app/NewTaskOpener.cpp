// SPDX-License-Identifier: GPL-3.0-or-later

#include "NewTaskOpener.h"

#include "AppLog.h"
#include "window/MainWindowServices.h"

namespace jv {

namespace {

// Holds the process-wide opener and falls back to a built-in one while none is installed. shared()
// looks this up on each call and returns a plain reference, so callers should fetch it anew rather
// than keep it across install().
std::shared_ptr<NewTaskOpener> &installed()
{
    static std::shared_ptr<NewTaskOpener> opener;
    return opener;
}

} // namespace

NewTaskOpener &NewTaskOpener::shared()
{
    static NewTaskOpener fallback;
    return installed() ? *installed() : fallback;
}

void NewTaskOpener::install(std::shared_ptr<NewTaskOpener> opener)
{
    installed() = std::move(opener);
}

void NewTaskOpener::openNewTaskWindow()
{
    qCInfo(lcApp, "new-task window requested");
    MainWindowServices::shared().openNewTaskWindow();
}

void NewTaskOpener::toggleNewTaskWindow()
{
    openNewTaskWindow();
}

} // namespace jv
