// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>

class QMenu;
class QWidget;

namespace jv {

// How the task list's and the board's row menus share a task's text: the application installs
// the menu of the ways this desktop offers (copy, mail, file). The default offers none, and a
// menu then shows no "Share" item at all. Main thread.
class ShareServices
{
public:
    virtual ~ShareServices() = default;

    static ShareServices &shared();
    // Installs the services for the whole process; nullptr restores the default.
    static void install(std::shared_ptr<ShareServices> services);

    // Whether `shareMenuForText` gives a menu.
    virtual bool canShare() const { return false; }
    // A menu that shares `text` (`subject` titles a mail or names a file), owned by `parent`;
    // nullptr when there is no way to share.
    virtual QMenu *shareMenuForText(const QString &subject, const QString &text, QWidget *parent);
};

} // namespace jv
