// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "NewTaskOpener.h"

#include <QDateTime>
#include <QVariantMap>

namespace jv {

class NewTaskWindow;

// The application's entry points to the one new-task window: the New Task commands, the
// views that add on a day or at a time, the add-task hot key and "openadd" URLs. A visible
// window is only brought forward; every new opening starts with a fresh sheet at the saved
// position ("newTaskPanel").
namespace NewTaskEntry {

void openNewTaskWindow();
// A day (the default due time is added) or an exact time (`timeGiven`) becomes the due date.
void openNewTaskWindowWithDate(const QDateTime &date, bool timeGiven);
// "openadd": the URL's known query items, as texts, become the prefill request. A URL only
// prefills; nothing is added until the user presses Add, and it cannot ask for the clipboard.
void openNewTaskWindowWithURLOpenAddDict(const QVariantMap &query);
// The add-task hot key: closes the window when it is the active one, else opens it with the
// new-task default dates.
void toggleNewTaskWindowFromHotKey();
// The window while one exists.
NewTaskWindow *currentWindow();

} // namespace NewTaskEntry

// The URL scheme's and the hot key's way to the window: a stored "URLOpenAddDict" is taken as
// a URL's prefill request (known keys only).
class NewTaskEntryOpener : public NewTaskOpener
{
public:
    void openNewTaskWindow() override;
    void toggleNewTaskWindow() override;
};

} // namespace jv
