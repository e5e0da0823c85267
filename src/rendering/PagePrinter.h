// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMarginsF>
#include <QString>

class QPrinter;

namespace jv {

// Prints a rendered page: the HTML laid out by QTextDocument (no browser engine; nothing is
// loaded from files or the network) on the printer, a PDF file included, with the margins in
// points. A negative margin counts as none.
namespace PagePrinter {

void print(const QString &html, const QMarginsF &marginsInPoints, QPrinter &printer);

// The four print margins of this device ("leftMarginPrint" ...), 50 points each when missing.
QMarginsF storedMargins();

} // namespace PagePrinter
} // namespace jv
