// SPDX-License-Identifier: GPL-3.0-or-later

#include "PagePrinter.h"

#include "PrintOptions.h"
#include "TaskRendering.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace jv::PagePrinter {

namespace {

Q_LOGGING_CATEGORY(lcPrint, "jv.print")

constexpr double kPointsPerInch = 72.0;
constexpr double kMetersPerInch = 0.0254;

// A device of the layout resolution: fonts are measured for it, whatever device prints.
QImage layoutDevice()
{
    QImage device(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = int(std::lround(kLayoutDpi / kMetersPerInch));
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    return device;
}

// A row starts at a block holding only the mark of a task, event or report row.
bool startsRow(const QTextBlock &block)
{
    return TaskRendering::rowMarks().contains(block.text().trimmed());
}

bool hasBackground(const QTextBlock &block)
{
    return block.blockFormat().hasProperty(QTextFormat::BackgroundBrush) &&
           block.blockFormat().background().style() != Qt::NoBrush;
}

} // namespace

QList<double> pageEnds(const QTextDocument &document, double pageHeight)
{
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    const double height = layout->documentSize().height();
    QList<double> rowStarts;
    // A row taller than a page is cut before one of its lines: a line is drawn wherever the
    // space up to the next line meets the page, so the cut goes at a line's top.
    QList<double> lineTops;
    bool previousBackground = false;
    bool previousRowStart = false;
    double sectionTop = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const bool background = hasBackground(block);
        // A section title (a run of blocks with a background) goes to the page of its first
        // row.
        if (background && !previousBackground) {
            sectionTop = box.top();
            rowStarts.append(box.top());
        }
        // A title that is a mark itself goes with the mark before it.
        const bool rowStart = startsRow(block) && !previousRowStart;
        if (rowStart)
            rowStarts.append(previousBackground ? sectionTop : box.top());
        previousRowStart = rowStart;
        previousBackground = background;
        if (const QTextLayout *lines = block.layout()) {
            const double top = lines->position().y();
            for (int i = 0; i < lines->lineCount(); ++i)
                lineTops.append(top + lines->lineAt(i).y());
        }
    }
    std::sort(rowStarts.begin(), rowStarts.end());
    std::sort(lineTops.begin(), lineTops.end());
    // The last break in (top, limit], if any.
    const auto lastIn = [](const QList<double> &breaks, double top, double limit) {
        const auto after = std::upper_bound(breaks.cbegin(), breaks.cend(), limit);
        if (after == breaks.cbegin() || *(after - 1) <= top + 0.5)
            return -1.0;
        return *(after - 1);
    };

    QList<double> ends;
    if (pageHeight <= 1) {
        ends.append(height);
        return ends;
    }
    double top = 0;
    while (height - top > 0.5) {
        const double limit = top + pageHeight;
        if (limit >= height) {
            ends.append(height);
            break;
        }
        double end = lastIn(rowStarts, top, limit);
        if (end < 0)
            end = lastIn(lineTops, top, limit);
        if (end < 0)
            end = limit;
        ends.append(end);
        top = end;
    }
    if (ends.isEmpty())
        ends.append(height);
    return ends;
}

void print(const QString &html, QPagedPaintDevice &device)
{
    const QSizeF area =
        device.pageLayout().paintRect(QPageLayout::Point).size() * (kLayoutDpi / kPointsPerInch);
    if (area.width() < 1 || area.height() < 1) {
        qCWarning(lcPrint, "The page has no room inside its margins; nothing was printed");
        return;
    }
    QImage layoutResolution = layoutDevice();
    QTextDocument document;
    document.setDocumentMargin(0);
    document.documentLayout()->setPaintDevice(&layoutResolution);
    document.setTextWidth(area.width());
    document.setHtml(html);

    QPainter painter;
    if (!painter.begin(&device)) {
        qCWarning(lcPrint, "The printer could not be started");
        return;
    }
    painter.scale(device.logicalDpiX() / kLayoutDpi, device.logicalDpiY() / kLayoutDpi);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    // The pages chosen in the print dialog, all without a choice.
    const QPageRanges chosen = device.pageRanges();
    double top = 0;
    bool first = true;
    int number = 0;
    for (const double end : pageEnds(document, area.height())) {
        const double pageTop = top;
        top = end;
        ++number;
        if (!chosen.isEmpty() && !chosen.contains(number))
            continue;
        if (!first)
            device.newPage();
        first = false;
        const QRectF page(0, pageTop, area.width(), end - pageTop);
        painter.save();
        painter.translate(0, -pageTop);
        painter.setClipRect(page);
        // Lines are drawn where they meet the clip, and a PDF keeps a clipped text: the line
        // that ends the page before must not touch this one's.
        context.clip = page.adjusted(0, 0.5, 0, -0.5);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
}

void print(const QString &html, const QMarginsF &margins, QPrinter &printer)
{
    const QMarginsF points(std::max(0.0, margins.left()), std::max(0.0, margins.top()),
                           std::max(0.0, margins.right()), std::max(0.0, margins.bottom()));
    if (!printer.setPageMargins(points, QPageLayout::Point))
        qCWarning(lcPrint, "The printer does not take the margins %g, %g, %g, %g points",
                  points.left(), points.top(), points.right(), points.bottom());
    print(html, static_cast<QPagedPaintDevice &>(printer));
}

QMarginsF storedMargins()
{
    const PrintOptions options = PrintOptions::stored();
    return {options.leftMargin, options.topMargin, options.rightMargin, options.bottomMargin};
}

} // namespace jv::PagePrinter
