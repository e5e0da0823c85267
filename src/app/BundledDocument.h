// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QTextBrowser;

namespace jv {

// The documents that come with the program (help, release notes, acknowledgements), compiled
// in as resources and looked up by name and type. "html" is shown as rich text with its links;
// any other type is read as UTF-8 text.
class BundledDocument
{
public:
    // The documents and pictures of the small windows are compiled into the application's
    // library; a static build registers them on first use.
    static void ensureRegistered();
    static QString resourcePath(const QString &name, const QString &type);
    static bool exists(const QString &name, const QString &type);
    // Shows the document in the browser. A missing document leaves the browser as it was; text
    // that is not valid UTF-8 is reported on the console and leaves it as it was too.
    static bool load(QTextBrowser &browser, const QString &name, const QString &type);
    // The UTF-8 text of a document; empty when it is missing or not valid UTF-8 (the latter
    // is reported on the console).
    static QString readText(const QString &name, const QString &type);
};

} // namespace jv
