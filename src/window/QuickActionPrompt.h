// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "actions/JVQuickAction.h"

#include <QVariantMap>

#include <functional>

class QAbstractButton;
class QMessageBox;
class QWidget;

namespace jv {

// The question a quick action asks before it runs, as a window-modal message box opened with
// `open()` on the window of the place that started it: a text field with "Run" (1000) and
// "Cancel" (1001), or one button per option (keys "1".."9", "0") and "Cancel" (1000 + n).
// With nothing to ask no box is shown and the continuation runs at once. Main thread.
class QuickActionPrompt
{
public:
    using Continuation = std::function<void(const JVQuickAction::PromptOutcome &)>;

    // `quickAction` is already expanded for the current list; `informative` is the box's
    // second line; `context` the task the option texts are worded for. Returns the box, or
    // nullptr when nothing was asked (the continuation has then run).
    static QMessageBox *ask(QWidget *window, const QVariantMap &quickAction,
                            const QString &informative, const JVItem *context,
                            Continuation continuation);

    // The response code of a box's button, as its order gives it (1000 for the first).
    static int responseCode(QMessageBox *box, QAbstractButton *button);
};

} // namespace jv
