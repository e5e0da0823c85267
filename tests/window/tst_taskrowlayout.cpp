// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "support/EngineEdits.h"
#include "window/TaskListTestSupport.h"
#include "window/WiredSession.h"

#include "actions/JVAction.h"
#include "actions/TaskCheckAnimation.h"
#include "compute/ComputeTypes.h"
#include "model/JVUser.h"
#include "window/PaneState.h"
#include "window/SymbolIcons.h"
#include "window/TaskListModel.h"
#include "window/TaskListPage.h"
#include "window/TaskListTheme.h"
#include "window/TaskRowDelegate.h"

#include <QTextLayout>
#include <QTreeView>

#include <cmath>

using namespace jv;
using namespace jv::test;

namespace {

// The tests check that a task row grows when its width shrinks, and that a huge title or huge
// notes are cut for display while the item and its file keep the full text. Some tests go through
// a page shown over a session on a copied fixture; others fill a TaskListModel by hand and ask a
// TaskRowDelegate for the row height. init() and cleanup() run around each test either way,
// because shared objects such as JVData and JVAction would otherwise carry state from one test to
// the next.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));
// Notes of 20 MB: words on lines, as a pasted log or book would be.
QString hugeNotes()
{
    // Built at the first call and kept for the process, so the data rows and the disk test share
    // one buffer; the returned QString is an implicitly shared copy, not another 20 MB.
    static const QString notes = [] {
        const QString line = QStringLiteral("The quick brown fox jumps over the lazy dog %1\n");
        QString text;
        // The loop stops at the first line that reaches the limit, so the text overshoots by less
        // than one line. A line is 44 characters, a number of up to six digits and a newline, at
        // most 51, so the spare 64 avoid a reallocation.
        text.reserve(20 * 1024 * 1024 + 64);
        for (int i = 0; text.size() < 20 * 1024 * 1024; ++i)
            text += line.arg(i);
        return text;
    }();
    return notes;
}

// Holds no comma, semicolon, backslash or line break, so init() can write it into SUMMARY without
// iCalendar escaping. The row is later found by its opening words.
const QString kLongTitle =
    QStringLiteral("Sort the winter clothes into the boxes under the stairs and take the rest "
                   "to the collection point before the end of the month");

} // namespace

// Task rows are measured at the width they are painted at: a long title wraps to more lines in
// a narrow list, and its row grows to hold them.
class TestTaskRowLayout : public QObject
{
    Q_OBJECT

private:
    // The session works on files under the fixture's root, so the fixture is created first and
    // released last. Both are optional so that each test gets fresh ones.
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;

private slots:
    // A repeating row with an alarm draws the repeat arrow, then the alarm: at the due time
    // the alarm symbol, away from it the alarm symbol of its own, never another arrow that
    // reads as a second repeat. Both are the program's own symbols.
    void alarmIconsBesideTheRepeat_data()
    {
        QTest::addColumn<bool>("alarmDiff");
        QTest::addColumn<QString>("alarm");
        QTest::newRow("alarm at the due time") << false << "alarm-symbolic";
        QTest::newRow("alarm before the due time") << true << "appointment-soon";
    }
    void alarmIconsBesideTheRepeat()
    {
        QFETCH(bool, alarmDiff);
        QFETCH(QString, alarm);
        TaskRowContent::Icons icons;
        icons.repeat = true;
        icons.alarm = true;
        icons.alarmDiff = alarmDiff;
        const QStringList names = TaskRowDelegate::iconNames(icons);
        // Comparing the whole list checks the order and also that no third icon is drawn.
        QCOMPARE(names, (QStringList{QStringLiteral("media-playlist-repeat"), alarm}));
        QVERIFY(SymbolIcons::has(alarm));
    }

    void init()
    {
        // Runs before anything is opened, so the session starts from clean shared state.
        resetProcessState();
        m_fixture.emplace(QStringLiteral("window/tasklist"));
        // The task file has to be in place before the session is launched below, as the tests that
        // use this task never ask for another read of the store.
        QFile file(m_fixture->path(QStringLiteral("personal/inbox/winter.ics")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\n"
                   "UID:task-winter\r\nDTSTAMP:20261201T090000Z\r\nSUMMARY:" +
                   kLongTitle.toUtf8() +
                   "\r\nDUE:20261218T170000Z\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\n"
                   "END:VCALENDAR\r\n");
        // Closing flushes the buffered bytes; the session would otherwise read a file that is
        // still partly in memory.
        file.close();
        launchWiredSession(m_session, m_fixture->root(), kNow);
    }

    void cleanup()
    {
        // Teardown goes from the outside in: the actions, then the session, then the files it
        // stands on, and the shared process state last.
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    void rowHeightFollowsTheWidth_data()
    {
        // Widths of the page in pixels. One pair lies on both sides of 400 and the other wholly
        // above it, so growth is checked within the wide range too.
        QTest::addColumn<int>("narrow");
        QTest::addColumn<int>("wide");
        QTest::newRow("narrower than 400") << 260 << 700;
        QTest::newRow("both wider than 400") << 450 << 900;
    }

    void rowHeightFollowsTheWidth()
    {
        QFETCH(int, narrow);
        QFETCH(int, wide);
        JVData &data = JVData::shared();
        // List and view are chosen before the page is built, so its first refresh already shows
        // all tasks as a list.
        data.viewState().setCurrentList(listOfType(ListType::All));
        data.viewState().setCurrentView(ViewKind::List);
        TaskListPage page(JVData::shared(), jv::test::engineEdits());
        page.resize(wide, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.refreshItems();
        const int row = rowTitled(page.model(), QStringLiteral("Sort the winter"));
        QVERIFY(row >= 0);
        QTreeView *table = page.tableView();
        // Pending resize and layout events are handled first; without that visualRect() could
        // still give the geometry from before the change.
        const auto rowHeight = [&] {
            QCoreApplication::processEvents();
            return table->visualRect(page.model().index(row)).height();
        };
        const int wideHeight = rowHeight();
        page.resize(narrow, 700);
        // The resize has to reach the table before the refresh, so that rows are measured at the
        // new width.
        QCoreApplication::processEvents();
        page.refreshItems();
        const int narrowHeight = rowHeight();
        QVERIFY2(narrowHeight > wideHeight,
                 qPrintable(QStringLiteral("%1 <= %2").arg(narrowHeight).arg(wideHeight)));
        // The height is that of the row painted at the table's width.
        auto *delegate = page.findChild<TaskRowDelegate *>();
        QStyleOptionViewItem option;
        // Takes the viewport's width, not the page's, since frame, margins and scroll bar leave
        // the rows less room. The height stays 0 because it is what sizeHint() works out.
        option.rect = QRect(0, 0, table->viewport()->width(), 0);
        QCOMPARE(narrowHeight, delegate->sizeHint(option, page.model().index(row)).height());
    }

    // A row shows the start of megabytes of notes: what it lays out is bounded by its line
    // limit (a screenful without one), and it is measured at once.
    // A title of a megabyte in one word, as another program may write it: the row lays out
    // what its title lines can show, with an ellipsis, and the task keeps its title whole.
    void longTitlesAreShownInPart_data()
    {
        // Option 0 stands for one line and 1 for three. An empty optional leaves the setting out
        // altogether, and the limit is then kMaxTitleLines.
        QTest::addColumn<std::optional<qint64>>("titleOption");
        QTest::addColumn<int>("lines");
        QTest::newRow("one line") << std::optional<qint64>(0) << 1;
        QTest::newRow("three lines") << std::optional<qint64>(1) << 3;
        QTest::newRow("no limit") << std::optional<qint64>() << TaskRowContent::kMaxTitleLines;
    }

    void longTitlesAreShownInPart()
    {
        QFETCH(std::optional<qint64>, titleOption);
        QFETCH(int, lines);
        // The extra character is the ellipsis: one line may show kMaxCharactersPerTitleLine
        // characters plus that sign.
        const qsizetype maxShown = lines * TaskRowContent::kMaxCharactersPerTitleLine + 1;
        JVItem task;
        task.isTask = true;
        task.identifier = QStringLiteral("task-long-title");
        task.title = QString(1024 * 1024, QLatin1Char('y'));
        // A copy that differs only in identifier and title, so any difference in row height comes
        // from the title lines.
        JVItem shortTask = task;
        shortTask.identifier = QStringLiteral("task-short-title");
        shortTask.title = QStringLiteral("y");
        const QList<JVItem> items{task, shortTask};
        TaskListModel::Contents contents;
        contents.loaded = true;
        contents.itemsEmpty = false;
        // The name in the order list and the key in the map must match for the rows to be found
        // under their section.
        contents.sections.sortedSections = {QStringLiteral("Title")};
        contents.sections.sections.insert(QStringLiteral("Title"), refsOf(items));
        TaskListModel::RowSettings settings;
        if (titleOption)
            settings.appearance = {{QStringLiteral("title"), *titleOption}};
        TaskListModel model(JVData::shared());
        model.setContents(std::move(contents), settings, kNow);
        const int row = model.rowOfIdentifier(task.identifier);
        QVERIFY(row >= 0);
        const TaskRowContent &content = model.content(row);
        QVERIFY2(content.title.size() <= maxShown,
                 qPrintable(QString::number(content.title.size())));
        QVERIFY(content.title.endsWith(QChar(0x2026)));
        TaskListTheme theme;
        TaskCheckAnimation animation;
        TaskRowDelegate delegate(model, theme, animation);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 400, 0);
        // The row is as tall as its title lines allow, no taller.
        const int height = delegate.sizeHint(option, model.index(row)).height();
        const int shortHeight =
            delegate.sizeHint(option, model.index(model.rowOfIdentifier(shortTask.identifier)))
                .height();
        const qreal line = QFontMetricsF(theme.titleFont).lineSpacing();
        // The short title takes one line, so the long one may add lines - 1 more. With three lines
        // and a spacing of 18 the limit is ceil(36) + 1 = 37 pixels; with one line it is 1, which
        // leaves room for rounding only.
        QVERIFY2(height - shortHeight <= std::ceil((lines - 1) * line) + 1,
                 qPrintable(QStringLiteral("%1 against %2").arg(height).arg(shortHeight)));
        QCOMPARE(model.item(row)->title.size(), task.title.size());
    }

    // The last line a title may take ends in an ellipsis when the title goes on; a title that
    // fits is laid out as it is.
    void aTitleCutAtItsLastLineEndsInAnEllipsis_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("elided");
        // A word without spaces can only wrap inside itself, so this row fails if lines break at
        // word ends alone.
        QTest::newRow("one long word, three lines")
            << QString(20000, QLatin1Char('y')) << 3 << 3 << true;
        QTest::newRow("words past one line")
            << QStringLiteral("Buy milk and bread ").repeated(40) << 1 << 1 << true;
        // U+2028 forces a line break, so the title is cut here by its number of lines although
        // each line is far narrower than the width.
        QTest::newRow("line breaks past two lines")
            << QStringLiteral("Milk\u2028Bread\u2028Eggs\u2028Tea") << 2 << 2 << true;
        QTest::newRow("two lines of three") << QStringLiteral("Milk\u2028Bread") << 3 << 2 << false;
        QTest::newRow("short") << QStringLiteral("Buy milk") << 1 << 1 << false;
    }

    void aTitleCutAtItsLastLineEndsInAnEllipsis()
    {
        QFETCH(QString, title);
        QFETCH(int, maxLines);
        QFETCH(int, lines);
        QFETCH(bool, elided);
        const QFont font;
        const qreal width = 300;
        QTextLayout layout(title, font);
        // Eliding changes the layout's own text, so the checks below read layout.text() and
        // compare it with the untouched title.
        const qreal height = TaskRowDelegate::layOutTitle(layout, width, maxLines);
        QCOMPARE(layout.lineCount(), lines);
        const QTextLine last = layout.lineAt(lines - 1);
        const QString lastText = layout.text().mid(last.textStart(), last.textLength());
        QCOMPARE(lastText.endsWith(QChar(0x2026)), elided);
        // The last line must reach the end of the text; otherwise some of it would be left in no
        // line and never be drawn.
        QCOMPARE(last.textStart() + last.textLength(), layout.text().size());
        // Measured with the ellipsis included, so the sign itself must fit in the 300 pixels.
        QVERIFY(last.naturalTextWidth() <= width);
        QVERIFY(height > 0);
        // An elided title is compared only up to the start of its last line, because the ellipsis
        // replaces text within that line.
        if (!elided)
            QCOMPARE(layout.text(), title);
        else
            QVERIFY(title.startsWith(layout.text().left(last.textStart())));
    }

    void longNotesAreShownInPart_data()
    {
        // Option 1 stands for one line, 2 for three and 3 for no line limit, where
        // kMaxShownNotesLength bounds the text instead. The added 1 is again the ellipsis.
        QTest::addColumn<qint64>("notesOption");
        QTest::addColumn<qsizetype>("maxShown");
        QTest::newRow("one line") << qint64(1) << TaskRowContent::kMaxCharactersPerNotesLine + 1;
        QTest::newRow("three lines")
            << qint64(2) << 3 * TaskRowContent::kMaxCharactersPerNotesLine + 1;
        QTest::newRow("no limit") << qint64(3) << TaskRowContent::kMaxShownNotesLength + 1;
    }

    void longNotesAreShownInPart()
    {
        QFETCH(qint64, notesOption);
        QFETCH(qsizetype, maxShown);
        JVItem task;
        task.isTask = true;
        task.identifier = QStringLiteral("task-long-notes");
        task.title = QStringLiteral("Read the log");
        task.realNotes = hugeNotes();
        task.notes = task.realNotes;
        const QList<JVItem> items{task};
        TaskListModel::Contents contents;
        contents.loaded = true;
        contents.itemsEmpty = false;
        contents.sections.sortedSections = {QStringLiteral("Notes")};
        contents.sections.sections.insert(QStringLiteral("Notes"), refsOf(items));
        TaskListModel::RowSettings settings;
        settings.appearance = {{QStringLiteral("notes"), notesOption}};
        TaskListModel model(JVData::shared());
        model.setContents(std::move(contents), settings, kNow);
        const int row = model.rowOfIdentifier(task.identifier);
        QVERIFY(row >= 0);

        // Laying out the whole notes took minutes: the row is laid out from the part it shows.
        const TaskRowContent &content = model.content(row);
        // Checked first, since hidden notes with an empty text would pass the size limit below.
        QVERIFY(content.notesVisible);
        QVERIFY2(content.notes.size() <= maxShown,
                 qPrintable(QString::number(content.notes.size())));
        QVERIFY(content.notes.startsWith(QStringLiteral("The quick brown fox jumps over")));
        QVERIFY(content.notes.endsWith(QChar(0x2026)));
        TaskListTheme theme;
        TaskCheckAnimation animation;
        TaskRowDelegate delegate(model, theme, animation);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 400, 0);
        const int height = delegate.sizeHint(option, model.index(row)).height();
        QVERIFY(height > 0);
        // The item keeps its notes whole.
        QCOMPARE(model.item(row)->realNotes.size(), hugeNotes().size());
    }

    // Completing a task with megabytes of notes from its row leaves the notes in its file whole.
    void longNotesStayWholeOnDisk()
    {
        const QString path = m_fixture->path(QStringLiteral("personal/inbox/log.ics"));
        QByteArray escaped = hugeNotes().toUtf8();
        // In iCalendar a raw line break would end the property, so it is written as a backslash
        // and an n. The notes hold no other character that needs escaping.
        escaped.replace('\n', "\\n");
        {
            // The inner scope closes the file at its end, which puts all bytes on disk before the
            // refresh reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\n"
                       "UID:task-long-notes\r\nDTSTAMP:20261201T090000Z\r\n"
                       "SUMMARY:Read the log\r\nDESCRIPTION:" +
                       escaped + "\r\nSTATUS:NEEDS-ACTION\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        }
        // The session was launched in init(), before this file existed, so it has to read the
        // store again.
        m_session->refresh();
        JVData &data = JVData::shared();
        data.viewState().setCurrentList(listOfType(ListType::All));
        data.viewState().setCurrentView(ViewKind::List);
        TaskListPage page(JVData::shared(), jv::test::engineEdits());
        page.resize(500, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.refreshItems();
        const int row = rowTitled(page.model(), QStringLiteral("Read the log"));
        QVERIFY(row >= 0);
        // Shows that reading kept the notes whole, so a loss found at the end must come from
        // completing the task.
        QCOMPARE(page.model().item(row)->realNotes.size(), hugeNotes().size());
        QVERIFY(page.model().content(row).notes.size() <= TaskRowContent::kMaxShownNotesLength + 1);
        QCoreApplication::processEvents();

        // The action gets its own copy of the item, which stays valid when the model's rows change
        // during completion.
        JVAction::shared().completeTaskNow(std::make_shared<JVItem>(*page.model().item(row)), true);
        m_session->advance(4.0);
        settle();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // iCalendar folds a long line by inserting a line break and a space; removing each such
        // pair joins the description again for comparison.
        const QByteArray written = file.readAll().replace("\r\n ", "");
        // Proves that the file was rewritten; the original would pass the description check
        // without any write.
        QVERIFY(written.contains("STATUS:COMPLETED"));
        // The closing line break is part of the match, so notes cut short or with text added at
        // the end both fail.
        QVERIFY(written.contains(QByteArray("DESCRIPTION:" + escaped + "\r\n")));
    }
};

JV_TEST_MAIN(TestTaskRowLayout)
#include "tst_taskrowlayout.moc"
