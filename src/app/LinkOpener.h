#pragma once

#include <QUrl>

class QWidget;

namespace jv {

struct ItemLink;

// Opens web pages, mail messages and the program's own documents with the desktop's handlers.
// Only the schemes a link may safely carry open without asking (http, https, mailto, tel, sms,
// message and the program's own "jorvane3"); anything else is refused here.
class LinkOpener
{
public:
    static bool isOpenableWithoutAsking(const QUrl &url);
    // False when the link is refused or no handler took it.
    static bool open(const QUrl &url);
    // A document shipped with the program (an absolute local path); false when it is missing.
    static bool openLocalDocument(const QString &path);
    // A link found in an item (title, notes, URL, memo): the plain schemes open at once; anything
    // else only after the user saw the whole address and said so, in a sheet on `window`, and a
    // file is shown in its folder, never run.
    static void openItemLink(QWidget *window, const ItemLink &link);
};

} // namespace jv
