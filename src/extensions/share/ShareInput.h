// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace jv {

// What was shared, from the command line:
//   jorvane-share [--title T] [--url U] [--text S] -- [URL|text]...
// After "--" every argument is content, never an option ("-- --help" is the text "--help"):
// the first that reads as an absolute address is the address, the others are text, joined by
// line feeds. The desktop entry hands over what "Open with" gives (`Exec=jorvane-share -- %U`).
struct ShareInput
{
    QString title;     // the page title: the title field's preset
    QString url;       // the shared address as an absolute URL
    QString text;      // the shared selection or text: it goes into the notes
    bool help = false; // --help before "--"
    QString error;     // a wrong command line
};

namespace ShareInputs {

ShareInput parse(const QStringList &arguments);
QString usage();
// Whether a shared string is an address (an absolute URL with a scheme and no blanks).
bool isAddress(const QString &text);

} // namespace ShareInputs
} // namespace jv
