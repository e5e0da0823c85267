// SPDX-License-Identifier: GPL-3.0-or-later

#include "PagePrinter.h"

#include "PrintOptions.h"

#include <QAbstractTextDocumentLayout>
#include <QPageLayout>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>

namespace jv::PagePrinter {

void print(const QString &html, const QMarginsF &margins, QPrinter &printer)
{
    printer.setPageMargins(QMarginsF(std::max(0.0, margins.left()), std::max(0.0, margins.top()),
                                     std::max(0.0, margins.right()),
                                     std::max(0.0, margins.bottom())),
                           QPageLayout::Point);
    QTextDocument document;
    document.setDocumentMargin(0);
    document.documentLayout()->setPaintDevice(&printer);
    document.setPageSize(printer.pageRect(QPrinter::DevicePixel).size());
    document.setHtml(html);
    document.print(&printer);
}

QMarginsF storedMargins()
{
    const PrintOptions options = PrintOptions::stored();
    return {options.leftMargin, options.topMargin, options.rightMargin, options.bottomMargin};
}

} // namespace jv::PagePrinter
