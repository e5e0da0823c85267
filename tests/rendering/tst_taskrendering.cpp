// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "compute/ComputeFixture.h"
#include "rendering/TaskRendering.h"

#include <QTextCursor>
#include <QTextDocument>

using namespace jv;
using namespace jv::test;

namespace {

// The golden files of tests/data/rendering; JV_UPDATE_GOLDEN=1 writes the current output into
// the source tree instead of comparing.
void compareGolden(const QString &actual, const QString &name)
{
    // The QVERIFY macros below return from this helper only, not from the test that called it.
    // After a mismatch the caller goes on, so share.html is still compared when share.txt has
    // already failed.
    const QString path = dataPath(QStringLiteral("rendering/") + name);
    // Update mode returns before any comparison, so a golden mismatch cannot fail such a run. The
    // tests' own checks after the call still apply.
    if (qEnvironmentVariableIsSet("JV_UPDATE_GOLDEN")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(actual.toUtf8());
        return;
    }
    // Opened without the Text flag, so the bytes are compared as stored and a golden file with
    // CRLF line ends would not match.
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray expected = file.readAll();
    QVERIFY2(actual.toUtf8() == expected,
             qPrintable(name + QStringLiteral(":\n") + actual + QStringLiteral("\n---\n") +
                        QString::fromUtf8(expected)));
}

// What the users typed: every text that must never reach the HTML as markup.
const QStringList kUserMarkup{QStringLiteral("<Ann>"),    QStringLiteral("<&'"),
                              QStringLiteral("<b>x</b>"), QStringLiteral("<i>memo"),
                              QStringLiteral("Room <1>"), QStringLiteral("<soon>"),
                              QStringLiteral("step<2"),   QStringLiteral("<script>")};

// Shared by the share, print and styled tests, so a change here alters four golden files. The call
// must stay first, because styledText expects it right after the header.
QList<JVItem> sampleItems()
{
    JVItem call = task(QStringLiteral("call"), secs(2027, 3, 5, 10, 30));
    call.title = QStringLiteral("Call <Ann> & 'Bob'");
    call.priority = 5;
    call.realNotes = QStringLiteral("<&'\nsecond line");
    call.notes = call.realNotes;
    call.calendarTitle = QStringLiteral("Home");
    call.calendarJVIdentifier = QStringLiteral("home");
    // One done and one open subtask, so the output covers both states; the open one also carries
    // markup.
    call.subtasks = {Subtask(QStringLiteral("a"), true), Subtask(QStringLiteral("step<2"), false)};

    // The end is one less than the start of 7 March, which keeps the birthday within 6 March.
    JVItem birthday =
        calendarEvent(QStringLiteral("birthday"), secs(2027, 3, 6), secs(2027, 3, 7) - 1);
    birthday.title = QStringLiteral("Ann's birthday");
    birthday.isAllDay = true;
    birthday.isBirthday = true;

    // Covers 8, 9 and 10 March. Without the -1 the end would fall on 11 March, the day of the
    // meeting.
    JVItem fair = calendarEvent(QStringLiteral("fair"), secs(2027, 3, 8), secs(2027, 3, 11) - 1);
    fair.title = QStringLiteral("Fair");
    fair.isAllDay = true;

    JVItem meeting =
        calendarEvent(QStringLiteral("meeting"), secs(2027, 3, 11, 9), secs(2027, 3, 11, 10));
    meeting.title = QStringLiteral("Meeting");
    meeting.locationTitle = QStringLiteral("Room <1>");
    meeting.notes = QStringLiteral("Bring <script>");

    // Completed on 4 March, before the date of any other item, yet last in the list.
    JVItem done = completedTask(QStringLiteral("done"), secs(2027, 3, 4, 18, 5));
    done.title = QStringLiteral("Paid");
    done.calendarTitle = QStringLiteral("Bills");
    return {call, birthday, fair, meeting, done};
}

// Only the print test uses this row. Its title is the same text as that page's title, so both
// places have to escape it.
ReportItem sampleRow()
{
    ReportItem row;
    row.identifier = QStringLiteral("r1");
    row.title = QStringLiteral("<b>x</b>");
    row.calendarTitle = QStringLiteral("Work");
    row.priority = 2;
    row.completionDateInt = secs(2027, 3, 4, 9, 15);
    row.realNotes = QStringLiteral("report notes");
    row.subtasks = {Subtask(QStringLiteral("step"), true)};
    return row;
}

} // namespace

// The golden files pin the exact output, while the kUserMarkup loops check escaping on their own.
// Unescaped user text therefore still fails while the golden files are being rewritten.
class TestTaskRendering : public QObject
{
    Q_OBJECT

private slots:
    // The shared text and page of a task with priority 5, notes holding markup and a line break,
    // a birthday, an all-day event of three days and an event from 9:00 to 10:00.
    void shareGolden()
    {
        const RenderedText text =
            TaskRendering::shareStringsForItems(sampleItems(), {.showListNames = true});
        compareGolden(text.plainString, QStringLiteral("share.txt"));
        compareGolden(text.htmlString, QStringLiteral("share.html"));
        // Some of these texts, such as "<i>memo", occur only in the print input and cannot fail
        // here.
        for (const QString &markup : kUserMarkup)
            QVERIFY2(!text.htmlString.contains(markup), qPrintable(markup));
        // Laid out as printing does, the page shows the texts as the user typed them.
        QTextDocument page;
        page.setHtml(text.htmlString);
        const QString shown = page.toPlainText();
        QVERIFY2(shown.contains(QStringLiteral("!! Call <Ann> & 'Bob'")), qPrintable(shown));
        // A QTextDocument keeps a line break inside a paragraph as U+2028, so either form of the
        // break is accepted.
        QVERIFY2(shown.contains(QStringLiteral("<&'\nsecond line")) ||
                     shown.contains(QStringLiteral("<&'\u2028second line")),
                 qPrintable(shown));
    }

    void printGolden()
    {
        // The entries go in page order: memo, opening notes and section heading, then the items,
        // the report row and the closing notes.
        QList<PageEntry> entries{PageEntry::memo(QStringLiteral("<i>memo</i>\nnext")),
                                 PageEntry::startNotes(QStringLiteral("Plan <soon>")),
                                 PageEntry::section(QStringLiteral("Today & <soon>"))};
        for (const JVItem &item : sampleItems())
            entries.append(PageEntry::ofItem(item));
        entries.append(PageEntry::ofReport(sampleRow()));
        entries.append(PageEntry::endNotes(QStringLiteral("Done <soon>")));
        PageSwitches switches;
        switches.showListNames = true;
        switches.showDayNotes = true;
        const RenderedText page = TaskRendering::printStringsForSections(
            QStringLiteral("<b>x</b>"), QStringLiteral("Sub\ntitle"), entries, switches);
        compareGolden(page.plainString, QStringLiteral("print.txt"));
        compareGolden(page.htmlString, QStringLiteral("print.html"));
        for (const QString &markup : kUserMarkup)
            QVERIFY2(!page.htmlString.contains(markup), qPrintable(markup));
        // The loop above would also pass if the memo were dropped. This shows that it is present,
        // with its tags escaped and its line break turned into a real tag.
        QVERIFY(page.htmlString.contains(QStringLiteral("&lt;i&gt;memo&lt;/i&gt;<br/>next")));
    }

    void escape()
    {
        // The input also pins the order of replacement. Escaping "&" after "<" would turn "&lt;"
        // into "&amp;lt;", and adding the break before escaping would leave "&lt;br/&gt;".
        QCOMPARE(TaskRendering::escapeHTML(QStringLiteral("a&<b>\"'\nc")),
                 QStringLiteral("a&amp;&lt;b&gt;&quot;&apos;<br/>c"));
    }

    void priorityMarks_data()
    {
        // Column names and types must match the QFETCH calls in priorityMarks.
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("exchange");
        QTest::addColumn<QString>("mark");
        QTest::newRow("0") << 0 << false << "";
        QTest::newRow("1") << 1 << false << "!!! ";
        QTest::newRow("1 exchange") << 1 << true << "!!! ";
        // With the next row this fixes the step between the groups: 4 still gives three marks, 5
        // gives two.
        QTest::newRow("4") << 4 << false << "!!! ";
        QTest::newRow("5") << 5 << false << "!! ";
        // With exchange on, 5 and 9 lose their marks while 1 keeps its three.
        QTest::newRow("5 exchange") << 5 << true << "";
        QTest::newRow("9") << 9 << false << "! ";
        QTest::newRow("9 exchange") << 9 << true << "";
    }
    void priorityMarks()
    {
        QFETCH(int, priority);
        QFETCH(bool, exchange);
        QFETCH(QString, mark);
        QCOMPARE(TaskRendering::priorityMark(priority, exchange), mark);
    }

    // Switches of the share text: an open task without a due date and without a list name, and
    // completed subtasks hidden.
    void shareSwitches()
    {
        JVItem bare = task(QStringLiteral("bare"));
        bare.title = QStringLiteral("Bare");
        // The list name is set, yet the expected texts lack "Home": it stays out unless
        // showListNames is switched on.
        bare.calendarTitle = QStringLiteral("Home");
        RenderedText text = TaskRendering::shareStringsForItems({bare}, {.showFooter = false});
        QCOMPARE(text.plainString, QStringLiteral("\u25EF Bare\n \n\n"));
        QVERIFY(text.htmlString.contains(QStringLiteral("line-height:20px;\"></p>")));
        QVERIFY(text.htmlString.endsWith(QStringLiteral("</div></div></body></html>")));

        bare.subtasks = {Subtask(QStringLiteral("a"), true), Subtask(QStringLiteral("b"), false)};
        text = TaskRendering::shareStringsForItems(
            {bare}, {.hideCompletedSubtasks = true, .showFooter = false});
        // The done subtask "a" is gone. The open "b" gets an indented line of its own, and a blank
        // line closes the list.
        QCOMPARE(text.plainString, QStringLiteral("\u25EF Bare\n    \u25EF b\n\n \n\n"));
        // With showSubtasks off the open subtask disappears too, and the text equals that of the
        // task without subtasks.
        text = TaskRendering::shareStringsForItems(
            {bare}, {.showSubtasks = false, .hideCompletedSubtasks = true, .showFooter = false});
        QCOMPARE(text.plainString, QStringLiteral("\u25EF Bare\n \n\n"));
    }

    // The styled text carries its lines in the four character formats and no markup of the
    // user's texts.
    void styledText()
    {
        QList<PageEntry> entries;
        for (const JVItem &item : sampleItems())
            entries.append(PageEntry::ofItem(item));
        PageSwitches switches;
        const QString html = TaskRendering::styledHtmlForSections(
            QStringLiteral("<b>x</b>"), QStringLiteral("Sub"), entries, switches);
        QTextDocument document;
        document.setHtml(html);
        const QString plain = document.toPlainText();
        // Title and subtitle share the first line, four spaces apart, and a blank line separates
        // them from the first item.
        QVERIFY2(plain.startsWith(QStringLiteral("<b>x</b>    Sub\n\n\u25EF !! Call <Ann>")),
                 qPrintable(plain));
        for (const QString &markup : kUserMarkup)
            QVERIFY2(!html.contains(markup), qPrintable(markup));
        QTextCursor cursor(&document);
        QCOMPARE(cursor.charFormat().font().pointSize(), 16);
        const int entry = int(plain.indexOf(QStringLiteral("Call")));
        // charFormat() describes the character before the cursor, so the position is one past the
        // "C"; at the "C" itself it would report the preceding space.
        cursor.setPosition(entry + 1);
        QCOMPARE(cursor.charFormat().font().pointSize(), 15);
        const int detail = int(plain.indexOf(QStringLiteral("Due Date")));
        // If "Due Date" were missing, indexOf would give -1 and the cursor would land on 0, in the
        // 16-point title, so the check for 13 would fail.
        cursor.setPosition(detail + 1);
        QCOMPARE(cursor.charFormat().font().pointSize(), 13);
    }
};

JV_TEST_MAIN(TestTaskRendering)
#include "tst_taskrendering.moc"
