// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/ShareServices.h"

#include <QString>

class QMenu;
class QWidget;

namespace jv {

// The share menu of a list or of tasks: their text copied to the clipboard, put in a new
// e-mail (a mailto link through the link opener) or saved as a text file the user names.
namespace ShareMenu {

// The menu for the text; `subject` titles the mail and suggests the file name. With
// `styledHtml`, Copy puts it on the clipboard as "text/html" beside the plain text. The menu is
// the caller's (parented to `parent`).
QMenu *shareMenuForText(const QString &subject, const QString &text, QWidget *parent,
                        const QString &styledHtml = {});
// The mail link for the text: subject and body percent-encoded as query values.
QString mailLink(const QString &subject, const QString &text);
// A file name from the subject, without the characters file systems refuse.
QString fileNameFor(const QString &subject);

} // namespace ShareMenu

// The row menus' "Share": the share menu above.
class ShareMenuServices : public ShareServices
{
public:
    bool canShare() const override { return true; }
    QMenu *shareMenuForText(const QString &subject, const QString &text, QWidget *parent) override
    {
        return ShareMenu::shareMenuForText(subject, text, parent);
    }
};

} // namespace jv
