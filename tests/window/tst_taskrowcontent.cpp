// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "itemstore/JVData.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "window/TaskRowContent.h"

using namespace jv;
using namespace jv::test;

namespace {

// Mid-morning, so that the same day has room for a due time already past (08:00) and one still to
// come (18:00).
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));

// Turns the untyped values of a test row into the numbers the options take. A key that is not in
// the map stays out of the result, which is how a row asks for the default; a value that is not a
// number would become 0.
QMap<QString, qint64> options(const QVariantMap &map)
{
    QMap<QString, qint64> result;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        result.insert(it.key(), it.value().toLongLong());
    return result;
}

} // namespace

// What a task or event row shows, decided without a widget.
class TestTaskRowContent : public QObject
{
    Q_OBJECT

private:
    std::optional<ProcessStateGuard> m_process;
    std::optional<ScopedManualClock> m_clock;

    // Options of an ordinary list sorted by priority, with no display option set. It reads today
    // and the period starts from JVData, so it may be called only after init has set them.
    TaskRowContent::Options baseOptions() const
    {
        TaskRowContent::Options o;
        o.initialSort = QStringLiteral("priority");
        o.now = kNow;
        const JVData &data = JVData::shared();
        o.overdueDays = {.today = data.today(),
                         .thisWeek = data.startingDateThisWeek(),
                         .thisMonth = data.startingDateThisMonthNextConsidered()};
        // The known tags. The titles in the tables use these two, so both can be recognised and
        // taken out of the title.
        o.tags = {QStringLiteral("#home"), QStringLiteral("#work")};
        return o;
    }

private slots:
    // The guard is in place before the shared objects are used, and the clock stands at the same
    // moment that baseOptions passes as now, so code reading either one sees the same time.
    // Defaults are registered before single settings are changed, and today is set last, as
    // midnight of that day.
    void init()
    {
        m_process.emplace(Wiring::ItemStore);
        m_clock.emplace(kNow);
        JVUser::shared().registerDefaults();
        // Plain check images, tags in the title.
        JVUser::shared().setValue(SettingsKey::taskIcon, 0);
        JVUser::shared().defaults().setBool(QStringLiteral("v3TagOnNotes"), false);
        JVData::shared().setToday(QDateTime(kNow.date(), QTime()));
    }

    // Removes the settings written by init and by metrics, so that a row with the colour box does
    // not affect the next one. Clock and guard are then released in the reverse order of their
    // making.
    void cleanup()
    {
        for (const char *key : {"hideTaskIcon", "v3TagOnNotes", "taskIcon"})
            JVUser::shared().defaults().removeObjectForKey(QString::fromLatin1(key));
        m_clock.reset();
        m_process.reset();
    }

    // How the expected sizes hang together: the bottom of the colour box is 2 less than the bottom
    // margin (7 and 5, 25 and 23), and the left inset is the check width plus 9 (44 and 53, 36 and
    // 45). With the colour box the inset is 28 in both densities. The last row of a section gets
    // 18 more at the bottom, or 8 more when compact.
    void metrics_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<bool>("last");
        QTest::addColumn<bool>("colourBox");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("boxBottom");
        QTest::newRow("normal") << false << false << false << 7 << 44 << 53 << 5;
        QTest::newRow("normal, last") << false << true << false << 25 << 44 << 53 << 23;
        QTest::newRow("compact") << true << false << false << 4 << 36 << 45 << 2;
        QTest::newRow("compact, last, colour box") << true << true << true << 12 << 36 << 28 << 10;
        QTest::newRow("normal, colour box") << false << false << true << 7 << 44 << 28 << 5;
    }

    void metrics()
    {
        QFETCH(bool, compact);
        QFETCH(bool, last);
        QFETCH(bool, colourBox);
        QFETCH(int, bottom);
        QFETCH(int, check);
        QFETCH(int, left);
        QFETCH(int, boxBottom);
        // The colour box is not one of the options passed to make; it follows from this user
        // setting, which therefore has to be written before the row is made.
        JVUser::shared().defaults().setBool(QStringLiteral("hideTaskIcon"), colourBox);
        TaskRowContent::Options o = baseOptions();
        o.compact = compact;
        o.isLastInSection = last;
        JVItem item;
        item.isTask = true;
        item.title = QStringLiteral("Task");
        const TaskRowContent row = TaskRowContent::make(item, o);
        QCOMPARE(row.metrics.bottom, bottom);
        QCOMPARE(row.metrics.check, check);
        QCOMPARE(row.metrics.leftInset, left);
        QCOMPARE(row.metrics.colorBoxBottom, boxBottom);
        QCOMPARE(row.colorBox, colourBox);
    }

    // Columns up to "initialSort" are input, the rest is what the row must show. The texts are
    // compared exactly, with their trailing spaces.
    void taskRows_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("future");
        QTest::addColumn<QStringList>("subtasks"); // "x " marks a completed one
        QTest::addColumn<QVariantMap>("appearance");
        QTest::addColumn<QString>("initialSort");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("check");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<QString>("subtaskLines");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("detail");
        const QStringList none;
        const QStringList five{"one", "two", "three", "four", "five"};
        const QVariantMap defaults;
        const QString priority = QStringLiteral("priority");

        // The prefix ends in a space because the title follows it directly. The detail text is
        // just the list name, as the task has no tags.
        QTest::newRow("priority 5")
            << "Plan" << 5 << false << false << none << defaults << priority << "!! "
            << "Plan"
            << "CheckOff" << 1.0 << ""
            << ""
            << "Inbox";
        QTest::newRow("priority 1")
            << "Plan" << 1 << false << false << none << defaults << priority << "!!! "
            << "Plan"
            << "CheckOff" << 1.0 << ""
            << ""
            << "Inbox";
        QTest::newRow("priority 9")
            << "Plan" << 9 << false << false << none << defaults << priority << "! "
            << "Plan"
            << "CheckOff" << 1.0 << ""
            << ""
            << "Inbox";
        // With "subtasksDetail" at 2 three lines are shown. The " .. " after the third says that
        // more follow, and the count still covers all five: none done of five.
        QTest::newRow("three subtasks shown of five")
            << "Pack" << 0 << false << false << five << QVariantMap{{"subtasksDetail", 2}}
            << priority << ""
            << "Pack"
            << "CheckOff" << 1.0 << "\u26AC one\n\u26AC two\n\u26AC three .. "
            << "(0/5)"
            << "Inbox";
        // With 1 a single line is shown. "one" is done and skipped, so "two" takes the line; the
        // hidden subtask still counts, hence 1 of 3. No " .. " is added here although "three" is
        // left out.
        QTest::newRow("first open subtask when completed ones are hidden")
            << "Pack" << 0 << false << false << QStringList{"x one", "two", "three"}
            << QVariantMap{{"subtasksDetail", 1}} << priority << ""
            << "Pack"
            << "CheckOff" << 1.0 << "\u26AC two"
            << "(1/3)"
            << "Inbox";
        // The option "subtasks" at 0 removes the count and leaves the subtask line in place.
        QTest::newRow("no count with subtasks 0")
            << "Pack" << 0 << false << false << QStringList{"one"} << QVariantMap{{"subtasks", 0}}
            << priority << ""
            << "Pack"
            << "CheckOff" << 1.0 << "\u26AC one"
            << ""
            << "Inbox";
        // A completed task loses its subtask lines but keeps the count, here 1 of 2, even though
        // one subtask is still open.
        QTest::newRow("completed: no subtask lines")
            << "Pack" << 0 << true << false << QStringList{"x one", "two"} << defaults << priority
            << ""
            << "Pack"
            << "CheckOn" << 1.0 << ""
            << "(1/2)"
            << "Inbox";
        // A future occurrence has not been started, so its count is 0 of 2 although the item
        // carries a completed subtask. The check image is the open one, drawn at an opacity of
        // 0.2.
        QTest::newRow("future occurrence")
            << "Pack" << 0 << false << true << QStringList{"x one", "two"} << defaults << priority
            << ""
            << "Pack"
            << "CheckOff" << 0.2 << ""
            << "(0/2)"
            << "Inbox";
        // The tag leaves the title together with the space before it, and is shown after the list
        // name in the detail text.
        QTest::newRow("tags taken out and shown apart")
            << "Buy milk #home" << 0 << false << false << none << defaults << priority << ""
            << "Buy milk"
            << "CheckOff" << 1.0 << ""
            << ""
            << "Inbox #home";
        // Sorting by tag drops the tag from the detail text, yet it is still taken out of the
        // title, so the row shows it nowhere.
        QTest::newRow("a list sorted by tag shows no tags")
            << "Buy milk #home" << 0 << false << false << none << defaults << "tag"
            << ""
            << "Buy milk"
            << "CheckOff" << 1.0 << ""
            << ""
            << "Inbox";
        // With "tagsType" at 1 the title stays as written and the detail text does not repeat the
        // tag.
        QTest::newRow("tags at their place") << "Buy milk #home" << 0 << false << false << none
                                             << QVariantMap{{"tagsType", 1}} << priority << ""
                                             << "Buy milk #home"
                                             << "CheckOff" << 1.0 << ""
                                             << ""
                                             << "Inbox";
        // When taking out the tags leaves nothing, the title becomes a single space and not an
        // empty text.
        QTest::newRow("a title of tags only")
            << "#home #work" << 0 << false << false << none << defaults << priority << ""
            << " "
            << "CheckOff" << 1.0 << ""
            << ""
            << "Inbox #home #work";
        // The list name is left out when the list is sorted by list. With no tags either, the
        // detail text is empty.
        QTest::newRow("list name hidden in a list sorted by list")
            << "Plan" << 0 << false << false << none << defaults << "listOrder"
            << ""
            << "Plan"
            << "CheckOff" << 1.0 << ""
            << ""
            << "";
    }

    // Builds one task from the row and compares everything make derives from it. The expected
    // columns are not fetched first: QTEST reads them by name.
    void taskRows()
    {
        QFETCH(QString, title);
        QFETCH(int, priority);
        QFETCH(bool, completed);
        QFETCH(bool, future);
        QFETCH(QStringList, subtasks);
        QFETCH(QVariantMap, appearance);
        QFETCH(QString, initialSort);
        JVItem item;
        item.isTask = true;
        item.identifier = QStringLiteral("t1");
        item.title = title;
        item.priority = priority;
        item.isCompleted = completed;
        item.isFutureRecurring = future;
        item.calendarTitle = QStringLiteral("Inbox");
        // "x one" becomes the completed subtask "one", the mark being cut off by mid(2); a line
        // without the mark is taken whole as an open subtask.
        for (const QString &line : std::as_const(subtasks))
            item.subtasks.append(line.startsWith(QLatin1String("x ")) ? Subtask(line.mid(2), true)
                                                                      : Subtask(line, false));
        TaskRowContent::Options o = baseOptions();
        o.appearance = options(appearance);
        o.initialSort = initialSort;
        const TaskRowContent row = TaskRowContent::make(item, o);
        QTEST(row.prefix, "prefix");
        QTEST(row.title, "shownTitle");
        QTEST(row.checkImage, "check");
        QTEST(row.checkOpacity, "opacity");
        QTEST(row.subtasks, "subtaskLines");
        QTEST(row.otherText, "other");
        QTEST(row.detailText, "detail");
        // The check has an accessible value exactly when the task is completed, so a future
        // occurrence must have none.
        QCOMPARE(row.checkAccessibleValue.isEmpty(), !completed);
        // Completed tasks and future occurrences share the secondary title colour, though their
        // check images and opacities differ.
        QCOMPARE(row.titleColor, completed || future ? TaskRowContent::Color::Secondary
                                                     : TaskRowContent::Color::Label);
    }

    // Priorities 1 to 4 give three marks in red, 5 gives two and 6 to 9 one, both in orange. 0 and
    // values outside 1 to 9 give no mark. Completing a task keeps its marks and changes their
    // colour alone.
    void priorityMarks_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("color");
        const int red = int(TaskRowContent::Color::Red);
        const int orange = int(TaskRowContent::Color::Orange);
        const int dim = int(TaskRowContent::Color::Secondary);
        const int label = int(TaskRowContent::Color::Label);
        QTest::newRow("0") << 0 << false << "" << label;
        // The limits 1 and 4 are tested along with the values between them, so a shift of the
        // border to 5 would fail on a row named after its number.
        for (int p = 1; p <= 4; ++p)
            QTest::addRow("%d", p) << p << false << "!!! " << red;
        QTest::newRow("5") << 5 << false << "!! " << orange;
        for (int p = 6; p <= 9; ++p)
            QTest::addRow("%d", p) << p << false << "! " << orange;
        QTest::newRow("10 is out of range") << 10 << false << "" << label;
        QTest::newRow("-1 is out of range") << -1 << false << "" << label;
        QTest::newRow("1, completed") << 1 << true << "!!! " << dim;
        QTest::newRow("7, completed") << 7 << true << "! " << dim;
    }

    // The mark before the title and its colour over the whole priority range of a task in an
    // ordinary list.
    void priorityMarks()
    {
        QFETCH(int, priority);
        QFETCH(bool, completed);
        QFETCH(int, color);
        JVItem item;
        item.isTask = true;
        item.identifier = QStringLiteral("t1");
        item.title = QStringLiteral("Plan");
        item.priority = priority;
        item.isCompleted = completed;
        const TaskRowContent row = TaskRowContent::make(item, baseOptions());
        QTEST(row.prefix, "prefix");
        // Without a mark its colour has no effect on the row, so it is compared only when there is
        // a prefix. The colour given for 0, 10 and -1 is therefore not checked.
        if (!row.prefix.isEmpty())
            QCOMPARE(int(row.prefixColor), color);
        QCOMPARE(row.title, QStringLiteral("Plan"));
    }

    // The marks before open and completed subtasks are glyphs the default fonts have, so no row
    // shows an empty box in their place.
    void subtaskMarksAreInTheFont()
    {
        // One completed and one open subtask, so that both marks appear in the same row.
        JVItem item;
        item.isTask = true;
        item.identifier = QStringLiteral("t1");
        item.title = QStringLiteral("Pack");
        item.subtasks = {Subtask(QStringLiteral("one"), true),
                         Subtask(QStringLiteral("two"), false)};
        TaskRowContent::Options o = baseOptions();
        // The value 2 allows three lines, enough for both subtasks.
        o.appearance = options(QVariantMap{{"subtasksDetail", 2}});
        // Without this the completed subtask would be hidden and a single line would remain,
        // leaving its mark untested.
        o.showCompleted = true;
        const TaskRowContent row = TaskRowContent::make(item, o);
        const QStringList lines = row.subtasks.split(QLatin1Char('\n'));
        // Checked before the lines are indexed, since a missing second line would make at(1) fail.
        QCOMPARE(lines.size(), 2);
        // The mark is the first character of a line. The two must differ, or done and open
        // subtasks would look alike.
        QVERIFY(lines.at(0).at(0) != lines.at(1).at(0));
        const QFontMetrics metrics(QFont(QStringLiteral("DejaVu Sans")));
        // One UTF-16 unit is read as the whole mark. That holds for marks in the basic plane such
        // as U+26AC; one beyond it would arrive as half a surrogate pair. A failure reports the
        // code in hexadecimal.
        for (const QString &line : lines)
            QVERIFY2(metrics.inFontUcs4(line.at(0).unicode()),
                     qPrintable(QString::number(line.at(0).unicode(), 16)));
    }

    // Overdue rows show their date in the list colour; a past due time today is overdue unless
    // the date text is just "Today".
    void overdue_data()
    {
        // The second and third rows are both due on the current day. The one due at 08:00 is
        // overdue at 10:30, while the all-day one is not, because its day is not over.
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<bool>("overdue");
        QTest::newRow("two days ago")
            << QDateTime(QDate(2026, 12, 15), QTime(9, 0)) << false << true;
        QTest::newRow("earlier today, timed")
            << QDateTime(QDate(2026, 12, 17), QTime(8, 0)) << false << true;
        QTest::newRow("today, all-day") << QDateTime(QDate(2026, 12, 17), QTime()) << true << false;
        QTest::newRow("later today")
            << QDateTime(QDate(2026, 12, 17), QTime(18, 0)) << false << false;
    }

    void overdue()
    {
        QFETCH(QDateTime, due);
        QFETCH(bool, allDay);
        QFETCH(bool, overdue);
        JVItem item;
        item.isTask = true;
        item.isAllDay = allDay;
        item.title = QStringLiteral("Pay");
        // Start and due date are set to the same moment, in seconds as the item stores them, so
        // the result does not depend on which of the two is read.
        item.dueDateInt = item.startDateInt = toReferenceSeconds(due);
        const TaskRowContent row = TaskRowContent::make(item, baseOptions());
        QCOMPARE(row.overdue, overdue);
        // The list colour marks the date of an overdue task; any other open task here has the
        // plain label colour.
        QCOMPARE(row.dateColor,
                 overdue ? TaskRowContent::Color::List : TaskRowContent::Color::Label);
        // Every row has a due date, so the date text must be there whether overdue or not.
        QVERIFY(!row.dateText.isEmpty());
    }

    // The item is not marked as a task, so make builds an event row. The same event is changed
    // twice more below and keeps the fields that are not written again.
    void eventRows()
    {
        JVItem event;
        event.title = QStringLiteral("Sync");
        // A tentative event gets "? " where a task would have its priority marks, and in red.
        event.tentative = true;
        event.isAllDay = false;
        // The event runs from 10:20 to 11:20, so at 10:30 it has begun and not ended.
        event.startDateInt = toReferenceSeconds(kNow.addSecs(-600));
        event.dueDateInt = toReferenceSeconds(kNow.addSecs(3000));
        event.hasTimeAlarm = true;
        // The line break must become a space, because the location is shown in the detail text on
        // one line.
        event.locationTitle = QStringLiteral("Room\n4");
        TaskRowContent row = TaskRowContent::make(event, baseOptions());
        QCOMPARE(row.prefix, QStringLiteral("? "));
        QCOMPARE(row.prefixColor, TaskRowContent::Color::Red);
        QCOMPARE(row.checkImage, QStringLiteral("CalEvent"));
        QCOMPARE(row.detailText, QStringLiteral("Room 4"));
        QVERIFY(row.icons.location && row.icons.alarm);
        // Running and not just "Today": the texts take the list colour.
        QCOMPARE(row.dateColor, TaskRowContent::Color::List);

        // An all-day event never shows an alarm; a yearly one no repeat icon.
        event.isAllDay = true;
        event.hasRecurrenceRules = true;
        // The rule itself is still set; the icon is withheld because of the yearly frequency.
        event.recurrenceFrequency = 3;
        event.startDateInt = toReferenceSeconds(QDateTime(QDate(2026, 12, 20), QTime()));
        event.dueDateInt = toReferenceSeconds(QDateTime(QDate(2026, 12, 21), QTime()));
        row = TaskRowContent::make(event, baseOptions());
        QVERIFY(!row.icons.alarm);
        QVERIFY(!row.icons.repeat);

        // Once ended, every text is secondary.
        event.isAllDay = false;
        // 08:30 to 09:30, over an hour before now. The event is timed again, so its end is judged
        // by the time and not by the day.
        event.startDateInt = toReferenceSeconds(kNow.addSecs(-7200));
        event.dueDateInt = toReferenceSeconds(kNow.addSecs(-3600));
        row = TaskRowContent::make(event, baseOptions());
        QCOMPARE(row.titleColor, TaskRowContent::Color::Secondary);
        QCOMPARE(row.dateColor, TaskRowContent::Color::Secondary);
    }

    // For icons and date, 0 places them in the detail line, 1 at the right and 2 nowhere. Notes
    // show as text for 1, 2 and 3 and as an icon for 0. The detail line is expected just in the
    // rows that place icons and date in it.
    void placements_data()
    {
        QTest::addColumn<int>("iconStatus");
        QTest::addColumn<int>("dateStatus");
        QTest::addColumn<int>("notes");
        QTest::addColumn<bool>("iconsShown");
        QTest::addColumn<bool>("dateShown");
        QTest::addColumn<bool>("notesShown");
        QTest::addColumn<bool>("notesIcon");
        QTest::addColumn<bool>("detailLine");
        QTest::newRow("bottom, notes in one line")
            << 0 << 0 << 1 << true << true << true << false << true;
        QTest::newRow("right") << 1 << 1 << 3 << true << true << true << false << false;
        QTest::newRow("notes as an icon") << 0 << 0 << 0 << true << true << false << true << true;
        QTest::newRow("nothing in the detail line")
            << 2 << 2 << 2 << false << false << true << false << false;
    }

    void placements()
    {
        QFETCH(int, iconStatus);
        QFETCH(int, dateStatus);
        QFETCH(int, notes);
        JVItem item;
        item.isTask = true;
        item.title = QStringLiteral("Plan");
        // Two lines of notes, so that the test can see them joined into one.
        item.realNotes = QStringLiteral("first\nsecond");
        // Gives the row a repeat icon. Without any icon to place, the check of "iconsShown" would
        // fail for all placements.
        item.hasRecurrenceRules = true;
        // Due tomorrow at 10:30, so the row has a date to show and is not overdue.
        item.dueDateInt = item.startDateInt = toReferenceSeconds(kNow.addDays(1));
        TaskRowContent::Options o = baseOptions();
        o.isSingleList = true;
        // The item has no list name, tag or subtask, so icons and date decide whether the detail
        // line has anything to hold.
        o.appearance = options({{QStringLiteral("iconStatus"), iconStatus},
                                {QStringLiteral("dateStatus"), dateStatus},
                                {QStringLiteral("notes"), notes}});
        const TaskRowContent row = TaskRowContent::make(item, o);
        // An icon counts as shown when it is wanted and has a place as well; with "iconStatus" at
        // 2 there is no place for it.
        QTEST(row.iconPlace != TaskRowContent::Place::None && row.icons.repeat, "iconsShown");
        QTEST(!row.dateText.isEmpty(), "dateShown");
        QTEST(row.notesVisible, "notesShown");
        QTEST(row.icons.notes, "notesIcon");
        QTEST(row.detailLineVisible, "detailLine");
        // The text is compared only where notes are shown; the line break between the two lines
        // has become a space.
        if (row.notesVisible)
            QCOMPARE(row.notes, QStringLiteral("first second"));
    }
    // Leaving the option out and setting it to 0 give the same preview, while 10 gives the icon
    // alone. Icon and preview are not expected together in any row, and a search result shows
    // neither even with 10.
    void attachments_data()
    {
        QTest::addColumn<bool>("isTask");
        QTest::addColumn<bool>("searchResult");
        QTest::addColumn<int>("attachment"); // the display option; -1: not set
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<QStringList>("previewed");
        const QStringList two{QStringLiteral("/att/leaf.png"), QStringLiteral("/att/list.pdf")};
        QTest::newRow("preview by default") << true << false << -1 << two << false << two;
        QTest::newRow("preview with 0") << true << false << 0 << two << false << two;
        QTest::newRow("icon only with 10") << true << false << 10 << two << true << QStringList();
        QTest::newRow("search result") << true << true << -1 << two << false << QStringList();
        QTest::newRow("search result, 10") << true << true << 10 << two << false << QStringList();
        QTest::newRow("event") << false << false << -1 << two << false << QStringList();
        QTest::newRow("no files") << true << false << -1 << QStringList() << false << QStringList();
    }

    // A task with attachment files shows a preview of them in place of the attachment icon,
    // or the icon alone when the list asks for it; search results and events show neither.
    void attachments()
    {
        QFETCH(bool, isTask);
        QFETCH(bool, searchResult);
        QFETCH(int, attachment);
        QFETCH(QStringList, files);
        JVItem item;
        item.isTask = isTask;
        // Files are stored under the external identifier, so it has to be set before they are
        // registered below.
        item.identifier = item.externalIdentifier = QStringLiteral("with-files");
        item.title = QStringLiteral("Pot the fern");
        JVData::shared().setAttachments(item.externalIdentifier, files);
        TaskRowContent::Options o = baseOptions();
        o.isSearchResult = searchResult;
        // For -1 the key is left out altogether, which tests the default and not a stored value.
        if (attachment >= 0)
            o.appearance.insert(QStringLiteral("attachment"), attachment);
        const TaskRowContent row = TaskRowContent::make(item, o);
        // The files are taken away before the checks, because a failing check returns from the
        // function at once and would leave them in the shared data for later rows.
        JVData::shared().setAttachments(item.externalIdentifier, {});
        QTEST(row.icons.attachments, "icon");
        QTEST(row.attachmentPaths, "previewed");
    }

    // The label depends on the scheme. A mail address is shown without "mailto:", a web link as
    // its host without path and query, a number with its escapes decoded ("%2B49%20123" becomes
    // "+49 123"), and a link to a mail message as the fixed text "Mail Link".
    void links_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<bool>("lastLink");
        QTest::addColumn<bool>("searchResult");
        QTest::addColumn<int>("link"); // the display option; -1: not set
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text"); // empty: no strip
        QTest::newRow("mailto") << "mailto:ann@example.org"
                                << "" << false << false << -1 << 1 << "ann@example.org";
        QTest::newRow("web host") << "https://www.example.org/a/b?c=d"
                                  << "" << false << false << -1 << 1 << "www.example.org";
        // Numbers are written both with and without slashes after the scheme. In a URL the first
        // form puts the number in the host and the second in the path, so both have to be covered.
        QTest::newRow("phone with slashes") << "tel://%2B49123"
                                            << "" << false << false << -1 << 1 << "+49123";
        QTest::newRow("phone without slashes") << "tel:%2B49%20123"
                                               << "" << false << false << -1 << 1 << "+49 123";
        QTest::newRow("message with slashes") << "sms://0301234567"
                                              << "" << false << false << -1 << 1 << "0301234567";
        QTest::newRow("mail message") << "message:%3C1234@mail.example.org%3E"
                                      << "" << false << false << -1 << 1 << "Mail Link";
        const QString notes =
            QStringLiteral("see https://two.example.org and https://three.example.org");
        // The item's own link comes first and those from the notes follow in their order, which
        // makes "one" the first and "three" the last of the three.
        QTest::newRow("three links, first")
            << "https://one.example.org" << notes << false << false << -1 << 3 << "one.example.org";
        QTest::newRow("three links, last") << "https://one.example.org" << notes << true << false
                                           << -1 << 3 << "three.example.org";
        QTest::newRow("search result") << "https://one.example.org"
                                       << "" << false << true << -1 << 0 << "";
        QTest::newRow("strip off with 10") << "https://one.example.org"
                                           << "" << false << false << 10 << 0 << "";
    }

    // The link strip: the label by the link's kind, the first or the last link, none for
    // search results or when the list turns the strip off.
    void links()
    {
        QFETCH(QString, url);
        QFETCH(QString, notes);
        QFETCH(bool, lastLink);
        QFETCH(bool, searchResult);
        QFETCH(int, link);
        QFETCH(int, count);
        QFETCH(QString, text);
        // Which link is shown is a user setting and not an option of the row, so it is written
        // before make is called.
        JVUser::shared().defaults().setBool(QStringLiteral("urlFromNotesLast"), lastLink);
        JVItem item;
        item.isTask = true;
        // The name of the row serves as identifier, so each row has an item of its own and nothing
        // kept by identifier can carry over from the row before.
        item.identifier = QString::fromLatin1(QTest::currentDataTag());
        item.title = QStringLiteral("Read up");
        item.urlString = url;
        item.notes = item.realNotes = notes;
        TaskRowContent::Options o = baseOptions();
        o.isSearchResult = searchResult;
        if (link >= 0)
            o.appearance.insert(QStringLiteral("link"), link);
        const TaskRowContent row = TaskRowContent::make(item, o);
        // cleanup does not remove this setting, so it is done here, ahead of the checks: a failing
        // one would leave the function before reaching a later line.
        JVUser::shared().remove(SettingsKey::urlFromNotesLast);
        QCOMPARE(row.links.size(), count);
        QCOMPARE(row.linkText, text);
        // An index into the links: -1 when there are none, otherwise the last or the first. With
        // three links that is 2 or 0.
        QCOMPARE(row.shownLink, count == 0 ? -1 : lastLink ? count - 1 : 0);
    }
};

JV_TEST_MAIN(TestTaskRowContent)
#include "tst_taskrowcontent.moc"
