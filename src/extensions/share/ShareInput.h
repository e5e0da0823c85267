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
// A shared address of a local text file ("Open with" on a file) shares the file's text: its
// first line is the title (unless one was given), the whole text goes with the other text,
// and the address is dropped. Only a regular file of a text type, at most `kMaxTextFileBytes`
// long and valid UTF-8, is read; anything else stays the address it was.
inline constexpr qint64 kMaxTextFileBytes = 1024 * 1024;
void readLocalTextFile(ShareInput &input);

} // namespace ShareInputs
} // namespace jv
