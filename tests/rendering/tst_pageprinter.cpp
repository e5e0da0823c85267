// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "compute/ComputeFixture.h"
#include "rendering/PagePrinter.h"
#include "rendering/TaskRendering.h"

#include <QAbstractTextDocumentLayout>
#include <QPageRanges>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

using namespace jv;
using namespace jv::test;

namespace {

struct Word
{
    int page = 0;
    QString text;
    double left = 0;
    double top = 0;
    double height = 0;
};

// The words of a PDF with their page and box in points, as pdftotext -bbox reads them.
QList<Word> pdfWords(const QString &pdf)
{
    QProcess run;
    run.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
              {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!run.waitForFinished(60000))
        return {};
    const QString html = QString::fromUtf8(run.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        "<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">"
        "([^<]*)</word>"));
    QList<Word> words;
    int page = -1;
    for (const QRegularExpressionMatch &match : tag.globalMatch(html)) {
        if (match.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        const double top = match.captured(2).toDouble();
        words.append({page, match.captured(4), match.captured(1).toDouble(), top,
                      match.captured(3).toDouble() - top});
    }
    return words;
}

// A list page of `count` tasks "TitleN" with a note "NoteN" of two lines each.
QString listPage(int count)
{
    QList<PageEntry> entries{PageEntry::memo(QStringLiteral("Memo words")),
                             PageEntry::section(QStringLiteral("Section"))};
    for (int i = 0; i < count; ++i) {
        JVItem item = task(QStringLiteral("t%1").arg(i), secs(2027, 3, 5, 10, 30));
        item.title = QStringLiteral("Title%1 of a task").arg(i);
        item.realNotes = QStringLiteral("Note%1 first line\nsecond line").arg(i);
        item.notes = item.realNotes;
        if (i % 7 == 3)
            item.subtasks = {Subtask(QStringLiteral("Step%1").arg(i), false)};
        entries.append(PageEntry::ofItem(item));
    }
    PageSwitches switches;
    return TaskRendering::printStringsForSections(QStringLiteral("Page heading"),
                                                  QStringLiteral("Subheading"), entries, switches)
        .htmlString;
}

enum class Device { PrinterHigh, PrinterScreen, Writer300, Writer72 };

// Prints `html` with the margins into a PDF file through a device of that resolution.
void printPdf(Device kind, const QString &html, const QMarginsF &margins, const QString &pdf)
{
    if (kind == Device::PrinterHigh || kind == Device::PrinterScreen) {
        QPrinter printer(kind == Device::PrinterHigh ? QPrinter::HighResolution
                                                     : QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        PagePrinter::print(html, margins, printer);
        return;
    }
    QPdfWriter writer(pdf);
    writer.setResolution(kind == Device::Writer300 ? 300 : 72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(margins, QPageLayout::Point);
    PagePrinter::print(html, writer);
}

} // namespace

Q_DECLARE_METATYPE(Device)

class TestPagePrinter : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    // The printed sizes are those of the page's styles at 96 dpi on every device: titles of
    // 12 pt and more, no word under 6 pt, the margins in points.
    void sizesHoldOnEveryDevice_data()
    {
        QTest::addColumn<Device>("device");
        QTest::newRow("printer 1200 dpi") << Device::PrinterHigh;
        QTest::newRow("printer screen dpi") << Device::PrinterScreen;
        QTest::newRow("PDF 300 dpi") << Device::Writer300;
        QTest::newRow("PDF 72 dpi") << Device::Writer72;
    }

    void sizesHoldOnEveryDevice()
    {
        QFETCH(Device, device);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
        const QMarginsF margins(90, 40, 30, 60);
        printPdf(device, listPage(3), margins, pdf);
        const QList<Word> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        int titles = 0;
        for (const Word &word : words) {
            const QString where = word.text + QStringLiteral(" %1 pt").arg(word.height);
            QVERIFY2(word.height >= 6 && word.height < 40, qPrintable(where));
            QVERIFY2(word.left >= margins.left() - 0.5, qPrintable(where));
            QVERIFY2(word.top >= margins.top() - 0.5, qPrintable(where));
            if (word.text.startsWith(QStringLiteral("Title"))) {
                ++titles;
                QVERIFY2(word.height >= 12, qPrintable(where));
            }
            if (word.text.startsWith(QStringLiteral("Note")))
                QVERIFY2(word.height >= 9, qPrintable(where));
        }
        QCOMPARE(titles, 3);
    }

    // A long list goes over several pages, each breaking between two rows: a task's title,
    // its notes and its subtasks are on one page, and no task is lost.
    void pagesBreakBetweenRows()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        const int count = 60;
        printPdf(Device::PrinterHigh, listPage(count), QMarginsF(50, 50, 50, 50), pdf);
        const QList<Word> words = pdfWords(pdf);
        QHash<QString, int> pageOf;
        int pages = 0;
        for (const Word &word : words) {
            // Each word is printed once: no row is drawn again on the next page.
            if (word.text.startsWith(QStringLiteral("Title")) ||
                word.text.startsWith(QStringLiteral("Note")))
                QVERIFY2(!pageOf.contains(word.text), qPrintable(word.text));
            pageOf.insert(word.text, word.page);
            pages = std::max(pages, word.page + 1);
        }
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        for (int i = 0; i < count; ++i) {
            const QString title = QStringLiteral("Title%1").arg(i);
            QVERIFY2(pageOf.contains(title), qPrintable(title));
            QCOMPARE(pageOf.value(QStringLiteral("Note%1").arg(i), -1), pageOf.value(title));
            if (i % 7 == 3)
                QCOMPARE(pageOf.value(QStringLiteral("Step%1").arg(i), -1), pageOf.value(title));
        }
        // The section title goes with the first task.
        QCOMPARE(pageOf.value(QStringLiteral("Section")), pageOf.value(QStringLiteral("Title0")));
    }

    // The pages chosen in the print dialog are printed, and those alone.
    void chosenPagesOnly()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageRanges(QPageRanges::fromString(QStringLiteral("2")));
        PagePrinter::print(listPage(30), QMarginsF(50, 50, 50, 50), printer);
        QSet<QString> titles;
        int pages = 0;
        for (const Word &word : pdfWords(pdf)) {
            pages = std::max(pages, word.page + 1);
            if (word.text.startsWith(QStringLiteral("Title")))
                titles.insert(word.text);
        }
        QCOMPARE(pages, 1);
        QVERIFY(!titles.isEmpty());
        QVERIFY2(!titles.contains(QStringLiteral("Title0")) &&
                     !titles.contains(QStringLiteral("Title29")),
                 qPrintable(QStringList(titles.cbegin(), titles.cend()).join(u' ')));
    }

    // A task titled with a mark character keeps its title with its mark: the page ends
    // before the mark, not between the two.
    void aTitleThatIsAMarkStaysWithItsMark()
    {
        QList<PageEntry> entries;
        for (int i = 0; i < 3; ++i) {
            JVItem item = task(QStringLiteral("m%1").arg(i));
            item.title = TaskRendering::rowMarks().first();
            entries.append(PageEntry::ofItem(item));
        }
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setTextWidth(600);
        document.setHtml(
            TaskRendering::printStringsForSections(QStringLiteral("Heading"), {}, entries, {})
                .htmlString);
        // The blocks holding a mark alone: of each task its mark, then its title.
        QList<double> tops;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (block.text() == TaskRendering::rowMarks().first())
                tops.append(document.documentLayout()->blockBoundingRect(block).top());
        }
        QCOMPARE(tops.size(), 6);
        // A page whose bottom falls just below the second task's title.
        const QList<double> ends = PagePrinter::pageEnds(document, tops.at(3) + 1);
        QVERIFY(ends.size() >= 2);
        QCOMPARE(ends.first(), tops.at(2));
    }

    // A section title goes to the page of its first task: a page that would end just after
    // the title ends before it.
    void aSectionTitleGoesWithItsFirstRow()
    {
        JVItem before = task(QStringLiteral("b"));
        before.title = QStringLiteral("Before");
        JVItem first = task(QStringLiteral("f"));
        first.title = QStringLiteral("First");
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setTextWidth(600);
        document.setHtml(
            TaskRendering::printStringsForSections(QStringLiteral("Heading"), {},
                                                   {PageEntry::ofItem(before),
                                                    PageEntry::section(QStringLiteral("Section")),
                                                    PageEntry::ofItem(first)},
                                                   {})
                .htmlString);
        double sectionTop = -1;
        double firstMarkTop = -1;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const double top = document.documentLayout()->blockBoundingRect(block).top();
            if (block.text() == QLatin1String("Section"))
                sectionTop = top;
            if (sectionTop >= 0 && firstMarkTop < 0 &&
                TaskRendering::rowMarks().contains(block.text()))
                firstMarkTop = top;
        }
        QVERIFY(sectionTop > 0 && firstMarkTop > sectionTop);
        const QList<double> ends = PagePrinter::pageEnds(document, firstMarkTop + 1);
        QVERIFY(ends.size() >= 2);
        QCOMPARE(ends.first(), sectionTop);
    }

    // A row taller than a page is cut between its lines, and every line is printed.
    void rowTallerThanAPage()
    {
        JVItem item = task(QStringLiteral("long"));
        item.title = QStringLiteral("Long");
        QStringList lines;
        for (int i = 0; i < 150; ++i)
            lines.append(QStringLiteral("Line%1").arg(i));
        item.realNotes = lines.join(QLatin1Char('\n'));
        item.notes = item.realNotes;
        const QString html = TaskRendering::printStringsForSections(QStringLiteral("Heading"), {},
                                                                    {PageEntry::ofItem(item)}, {})
                                 .htmlString;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
        printPdf(Device::PrinterHigh, html, QMarginsF(50, 50, 50, 50), pdf);
        QHash<QString, int> seen;
        int pages = 0;
        for (const Word &word : pdfWords(pdf)) {
            seen[word.text] += 1;
            pages = std::max(pages, word.page + 1);
        }
        QVERIFY(pages >= 2);
        for (const QString &line : std::as_const(lines))
            QVERIFY2(seen.value(line) >= 1, qPrintable(line));
    }
};

JV_TEST_MAIN(TestPagePrinter)
#include "tst_pageprinter.moc"
