// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QMarginsF>
#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QTextDocument;

namespace jv {

// Prints a rendered page: the HTML laid out by QTextDocument (no browser engine; nothing is
// loaded from files or the network) on the printer, a PDF file included, with the margins in
// points. A negative margin counts as none.
//
// The page is laid out at a fixed resolution of 96 dots per inch, where a CSS pixel of the
// page's styles is 3/4 point, and painted scaled to the device: the printed sizes are the
// same on a 300 or a 1200 dpi printer and in a PDF. Pages break between rows (a task, event
// or report row, a section title kept with the row after it); only a row taller than a page
// is cut, and then between its lines.
namespace PagePrinter {

// Dots per inch of the page layout.
inline constexpr double kLayoutDpi = 96.0;

void print(const QString &html, const QMarginsF &marginsInPoints, QPrinter &printer);
// The same on any paged device (a printer or a QPdfWriter) whose margins are set already.
void print(const QString &html, QPagedPaintDevice &device);

// Where the laid-out document's pages end, in layout pixels from its top: each page holds
// at most `pageHeight` and ends before a row's start, or at the document's end.
QList<double> pageEnds(const QTextDocument &document, double pageHeight);

// The four print margins of this device ("leftMarginPrint" ...), 50 points each when missing.
QMarginsF storedMargins();

} // namespace PagePrinter
} // namespace jv
