// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QUrl>

#include <functional>

class QMessageBox;
class QWidget;

namespace jv {

struct ItemLink;

// The one way addresses leave the program for the desktop's handlers: web pages, mail, the
// program's own documents, the links found in items and the replies to other programs.
//
// Each address is planned first: an address whose scheme the caller trusts opens at once;
// anything else opens only after the user saw the whole address and said so. A file (a file:
// URL or an address without any scheme, as an attachment may carry) is never handed over
// itself: after the question its folder opens, so nothing in it is ever run.
class LinkOpener
{
public:
    // What opening an address does.
    struct Plan
    {
        bool ask = true;          // the user sees the address and answers first
        bool showsFolder = false; // the address names a file: its folder opens instead
        QUrl target;              // what the desktop is handed; empty when nothing can open
        friend bool operator==(const Plan &, const Plan &) = default;
    };
    // `trusted`: the address's scheme may open without asking (never for a file).
    static Plan plan(const QUrl &url, bool trusted);

    // Pages, mail and calls the program itself links to (help, about, feedback): http, https,
    // mailto, tel, sms, message and the program's own "jorvane3".
    static bool isOpenableWithoutAsking(const QUrl &url);
    // Replies to the program that asked for one (x-callback) open at once only on the web.
    static bool isReplyOpenableWithoutAsking(const QUrl &url);

    // One of the program's own links (see above); false when it is refused or no handler took it.
    static bool open(const QUrl &url);
    // A document shipped with the program (an absolute local path); false when it is missing.
    static bool openLocalDocument(const QString &path);
    // A link found in an item (title, notes, URL, attachment, memo): the plain schemes open at
    // once; anything else after a window-modal question on `window`.
    static void openItemLink(QWidget *window, const ItemLink &link);
    // A reply to the program that asked for the selected task. It arrives from outside, so a
    // question is shown without taking the keyboard (see `QuietQuestion`). A reply that
    // carries the task's title always asks; any other opens at once only on the web.
    // The question, when one is shown.
    static QMessageBox *openReply(QWidget *window, const QUrl &url, bool carriesTitle);

    // How an address reaches the desktop (tests replace it); QDesktopServices by default.
    static std::function<bool(const QUrl &)> &desktop();
    // The program's own links ("jorvane3") never go to the desktop: they are opened in this
    // process, by the URL handler (tests replace it), whatever asked for them.
    static bool isOwnLink(const QUrl &url);
    static std::function<void(const QUrl &)> &ownLinks();

private:
    // The own links to `ownLinks()`, everything else to `desktop()`.
    static bool handOn(const QUrl &target);
    static QMessageBox *question(QWidget *window, const Plan &plan, const QUrl &url,
                                 const QString &text);
};

} // namespace jv
