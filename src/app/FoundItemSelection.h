// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FoundItemRules.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

namespace jv {

class MainWindow;

// The main window's answer to "RemindersSelectedFromSearchNotification" ({"item": JVItem}):
// it selects a list, view and date that show the item (`FoundItemRules`) and 0.3 s later posts
// "RemindersSelectedNotification" for the task list to select it. Each request has its own
// delayed post; a later request cancels none.
class FoundItemSelection : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSelectDelayMilliseconds = 300;

    // Attaches the selection to the window (once); it lives as long as the window.
    static FoundItemSelection *install(MainWindow *window);

    // `selectFoundItem`: a user info without a `JVItem` under "item" does nothing.
    void selectFoundItem(const QVariantMap &userInfo);
    // The rules' view of the application's state now.
    FoundItemRules::Context context(const JVItem &item) const;

private:
    explicit FoundItemSelection(MainWindow *window);
    void carryOut(const FoundItemRules::Plan &plan, const JVItem &item);

    QPointer<MainWindow> m_window;
};

} // namespace jv
