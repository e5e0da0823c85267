// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "model/JVUser.h"

using namespace jv;
using namespace jv::test;

namespace {

// Pastes fixture tasks with the engine's addCopiedTask and checks what the new task holds and that
// the pasted one stays as it was. Each test opens an ActionSession on a fixed Sunday morning,
// takes a task by title and passes it with a target: a view, a day, and optionally a list or a
// board column. Results are read in two places: pastedCopy looks at the engine's memory straight
// after the paste, while the file checks first call advance so that pending writes reach the disk.
// Because pastedCopy follows the newest temporary identifier, it has to be called before another
// paste.
QVariantMap rule(int type, const QVariantMap &values)
{
    // The type goes in last, so it replaces a "type" entry already in the values. For example,
    // rule(1, {ndays: 3}) gives {ndays: 3, type: 1}.
    QVariantMap result = values;
    result.insert(QStringLiteral("type"), type);
    return result;
}

List smartList(const QList<QVariantMap> &filters)
{
    List list;
    list.identifier = QStringLiteral("SMART-1");
    list.type = ListType::NewFilter;
    // With no filters this is still a list, only one without rules. The paste tests treat that
    // differently from passing no list.
    list.filters = filters;
    return list;
}

QDateTime day(int d, int hour = 0, int minute = 0)
{
    // In March 2026 the 15th is a Sunday, the day the sessions start on, so day(15) is today and
    // day(16) tomorrow. Without an hour the result is midnight, which the undated test relies on.
    return localTime(2026, 3, d, hour, minute);
}

// The task the last paste made, as the engine holds it until the store's next fetch.
JVItem pastedCopy(const JVAction &engine)
{
    // The newest identifier is the last one. value() accepts an index out of range, so an empty
    // storage gives a default string here instead of an assertion.
    const QString identifier =
        engine.tempIdentifiersStorage().value(engine.tempIdentifiersStorage().size() - 1);
    // A snapshot may have no item, so the pointer is tested before its identifier is read. The
    // item is returned by value, and callers compare a copy rather than the engine's own object.
    for (const ActionItemPtr &snapshot : engine.actionItems()) {
        if (snapshot->item && snapshot->item->externalIdentifier == identifier)
            return *snapshot->item;
    }
    return {};
}

} // namespace

class TestPaste : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Pasting into a list makes a new task there with the pasted task's values and extra data;
    // the pasted task and its file stay as they were, and Undo removes the new task.
    void pastingIntoAListLeavesTheSourceAsItWas()
    {
        ActionSession s(sundayMorning());
        JVAction &engine = s.engine();
        // The bytes are taken before the paste. The comparisons after the run and after Undo use
        // them to detect any rewrite of the source file, even one that leaves its meaning the
        // same.
        const QByteArray breadFile = s.inboxFile("UID:task-bread");
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        // The repeat offset has to be saved before the paste, because the test expects the new
        // task to take it over. It is read back at the end of the run under the new task's
        // identifier.
        PerItemData::saveRepeatOffset(bread, 5, 2);
        List work;
        work.identifier = s.listIdentifier(kWork);
        work.type = ListType::Single;
        engine.addCopiedTask(bread, {.view = 0, .day = day(15), .viewDate = day(15), .list = work});
        // The item passed in must keep its inbox list. Only the copy, checked two lines below, may
        // name the work list.
        QCOMPARE(bread.calendarJVIdentifier, s.listIdentifier(kInbox));
        QCOMPARE(s.store->created, QStringList{"Bake bread"});
        QCOMPARE(pastedCopy(engine).calendarJVIdentifier, s.listIdentifier(kWork));
        // A fetch before the run shows the source and the copy.
        s.refresh();
        QCOMPARE(s.tasksTitled(QStringLiteral("Bake bread")), 2);
        // The runs after the pause write nothing over the source.
        s.advance(10);
        QCOMPARE(s.inboxFile("UID:task-bread"), breadFile);
        // The copy is found by its summary and folder, since its UID is new and not known to the
        // test. The check below that the source's UID is absent shows that the copy did not reuse
        // it.
        const QByteArray copyFile =
            s.fixture().fileWith(QStringLiteral("home/work"), "SUMMARY:Bake bread");
        QVERIFY(!copyFile.isEmpty());
        QVERIFY(!copyFile.contains("UID:task-bread"));
        QCOMPARE(itemLine(copyFile, QStringLiteral("PRIORITY")), QStringLiteral("PRIORITY:5"));
        // A blank item carrying only the temporary identifier is enough to look up the offset.
        // Index 0 is the right one because this session has pasted once.
        JVItem copy;
        copy.externalIdentifier = engine.tempIdentifiersStorage().value(0);
        QCOMPARE(PerItemData::repeatOffset(copy), (PerItemData::RepeatOffset{5, 2}));

        QVERIFY(engine.undoManager().canUndo());
        engine.undoManager().undo();
        // Undo alone does not settle the files: the clock has to advance before the work folder is
        // checked for the removed copy.
        s.advance(10);
        QVERIFY(s.fixture().fileWith(QStringLiteral("home/work"), "SUMMARY:Bake bread").isEmpty());
        QCOMPARE(s.inboxFile("UID:task-bread"), breadFile);
    }

    // The new task carries every property of the pasted one as its file has them now (link,
    // categories, unknown properties, the repeat, the alarm with its relative trigger), also
    // what another program wrote after the task was read; the pasted task's file is not
    // touched.
    void theCopyCarriesEverythingOfTheSource()
    {
        ActionSession s(sundayMorning());
        // "Buy milk" as another program wrote it: a link, categories, a weekly repeat and an
        // alarm 15 minutes before it is due.
        s.rewriteAsAnotherProgram(QStringLiteral("home/inbox/milk.ics"), "SUMMARY:Buy milk\n",
                                  "SUMMARY:Buy milk\nURL:https://example.org/milk\n"
                                  "CATEGORIES:shop,weekly\nRRULE:FREQ=WEEKLY\n");
        // The fixture's alarm is absolute: 09:00 UTC is 10:00 in Berlin on 16 March, 30 minutes
        // before the 10:30 due time. The relative trigger has to survive the paste as text, not as
        // a computed moment.
        s.rewriteAsAnotherProgram(QStringLiteral("home/inbox/milk.ics"),
                                  "TRIGGER;VALUE=DATE-TIME:20260316T090000Z", "TRIGGER:-PT15M");
        // This is read after both rewrites, so the baseline includes the other program's changes.
        const QByteArray rich = s.inboxFile("UID:task-milk");
        JVItem milk = s.task(QStringLiteral("Buy milk"));
        List work;
        work.identifier = s.listIdentifier(kWork);
        work.type = ListType::Single;
        s.engine().addCopiedTask(milk,
                                 {.view = 0, .day = day(18), .viewDate = day(18), .list = work});
        s.advance(10);
        QCOMPARE(s.inboxFile("UID:task-milk"), rich);
        const QByteArray copy =
            s.fixture().fileWith(QStringLiteral("home/work"), "SUMMARY:Buy milk");
        QVERIFY(!copy.isEmpty());
        // The due line still names the 16th although the paste was given the 18th: view 0 applies
        // no date of its own. On failure the message prints the copy from its VTODO block onwards.
        for (const char *line : {"URL:https://example.org/milk", "CATEGORIES:shop,weekly",
                                 "RRULE:FREQ=WEEKLY", "X-FIXTURE-NOTE:kept as it is",
                                 "DUE;TZID=Europe/Berlin:20260316T103000", "TRIGGER:-PT15M"})
            QVERIFY2(copy.contains(line), copy.mid(copy.indexOf("BEGIN:VTODO")).constData());
        QVERIFY(!copy.contains("UID:task-milk"));
        // Exactly one alarm is expected. A second would mean the copied alarm was written next to
        // a newly built one.
        QCOMPARE(copy.count("BEGIN:VALARM"), 1);
    }

    // The date a paste gives the task: the view's date, overridden by the list's date rule.
    void targetDates_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QList<QVariantMap>>("filters"); // empty: no list
        // This flag alone decides whether a list is passed. Empty filters with true give a list
        // without rules, and with false there is no list.
        QTest::addColumn<bool>("withList");
        QTest::addColumn<QDateTime>("due"); // of "Buy milk" afterwards
        QTest::addColumn<QDateTime>("alert");

        // The alert is 30 minutes before the due time, and the rows expect that gap to survive a
        // move: due on the 18th at 10:30 gives an alert on the 18th at 10:00.
        const QDateTime milkDue = day(16, 10, 30);
        const QDateTime milkAlert = day(16, 10, 0);
        const QVariantMap yes{{QStringLiteral("today"), true}};
        const QVariantMap tomorrow{{QStringLiteral("tomorrow"), true}};
        QTest::newRow("list view, no date rule")
            << 0 << QList<QVariantMap>{} << true << milkDue << milkAlert;
        QTest::newRow("day view keeps the due time")
            << 1 << QList<QVariantMap>{} << true << day(18, 10, 30) << day(18, 10, 0);
        QTest::newRow("no list: the view's date still applies")
            << 1 << QList<QVariantMap>{} << false << day(18, 10, 30) << day(18, 10, 0);
        // Within one rule today is preferred to tomorrow, so the result is the 15th and not the
        // 16th.
        QTest::newRow("today and tomorrow give today")
            << 0
            << QList<QVariantMap>{rule(
                   1, {{QStringLiteral("today"), true}, {QStringLiteral("tomorrow"), true}})}
            << true << day(15, 10, 30) << day(15, 10, 0);
        QTest::newRow("tomorrow alone") << 0 << QList<QVariantMap>{rule(1, tomorrow)} << true
                                        << day(16, 10, 30) << day(16, 10, 0);
        // Across rules the order counts: the second rule replaces the date set by the first.
        QTest::newRow("a later today rule wins")
            << 0 << QList<QVariantMap>{rule(1, tomorrow), rule(1, yes)} << true << day(15, 10, 30)
            << day(15, 10, 0);
        // The count is not added to today: 3 days from the 15th would be the 18th, but the 15th is
        // expected. The rule also overrides the 18th that view 1 would give.
        QTest::newRow("a day count means today")
            << 1 << QList<QVariantMap>{rule(1, {{QStringLiteral("ndays"), 3}})} << true
            << day(15, 10, 30) << day(15, 10, 0);
    }

    void targetDates()
    {
        QFETCH(int, view);
        QFETCH(QList<QVariantMap>, filters);
        QFETCH(bool, withList);
        QFETCH(QDateTime, due);
        QFETCH(QDateTime, alert);
        ActionSession s(sundayMorning());
        JVItem milk = s.task(QStringLiteral("Buy milk"));
        // The first branch names std::optional<List> because a plain List and std::nullopt have no
        // common type for the conditional operator.
        const std::optional<List> list =
            withList ? std::optional<List>(smartList(filters)) : std::nullopt;
        const qint64 milkDue = milk.dueDateInt;
        s.engine().addCopiedTask(milk,
                                 {.view = view, .day = day(18), .viewDate = day(18), .list = list});
        const JVItem copy = pastedCopy(s.engine());
        QCOMPARE(fromReferenceSeconds(copy.dueDateInt), due);
        QCOMPARE(fromReferenceSeconds(copy.alertInt), alert);
        QCOMPARE(milk.dueDateInt, milkDue);
    }

    void anUndatedTaskGetsTheStartOfTheDay()
    {
        ActionSession s(sundayMorning());
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        // The alert lies on the day before the session, and the task has no due date to measure it
        // from. The paste is expected to drop its 07:00 and put the alert at midnight of the 19th,
        // together with the due date.
        bread.alertInt = seconds(day(14, 7, 0));
        bread.hasTimeAlarm = true;
        s.engine().addCopiedTask(bread, {.view = 1, .day = day(19), .viewDate = day(19)});
        const JVItem copy = pastedCopy(s.engine());
        QCOMPARE(fromReferenceSeconds(copy.dueDateInt), day(19));
        QVERIFY(copy.isAllDay);
        QCOMPARE(fromReferenceSeconds(copy.alertInt), day(19));
        // Zero stands for no due date, so the source must still be undated after the copy got one.
        QCOMPARE(bread.dueDateInt, 0);
    }

    void theListsRulesSetTextAndPriority_data()
    {
        QTest::addColumn<QList<QVariantMap>>("filters");
        QTest::addColumn<bool>("onNotes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<int>("priority");

        const auto text = [](const char *value, bool negated = false) {
            return rule(6, {{QStringLiteral("text"), QString::fromLatin1(value)},
                            {QStringLiteral("not"), negated}});
        };
        // Each text is added with a space, which leaves one at the end of the title. The expected
        // string has to keep that trailing space.
        QTest::newRow("two text rules") << QList<QVariantMap>{text("#home"), text("@errand")}
                                        << false << "Bake bread #home @errand "
                                        << "Rye" << 5;
        QTest::newRow("a negated rule adds nothing")
            << QList<QVariantMap>{text("#home", true)} << false << "Bake bread"
            << "Rye" << 5;
        // The tag goes behind the free text and before the subtask lines, so "Rye" becomes "Rye
        // #home " while the title stays unchanged.
        QTest::newRow("on the notes") << QList<QVariantMap>{text("#home")} << true << "Bake bread"
                                      << "Rye #home \n\n[ ] Flour" << 5;
        QTest::newRow("mid priority")
            << QList<QVariantMap>{rule(7, {{QStringLiteral("mid"), true}})} << false << "Bake bread"
            << "Rye" << 5;
        // When one rule has both flags, high is taken and gives 1. In the next row separate rules
        // apply in order, and normal ends up with 0.
        QTest::newRow("high before low")
            << QList<QVariantMap>{rule(
                   7, {{QStringLiteral("high"), true}, {QStringLiteral("low"), true}})}
            << false << "Bake bread"
            << "Rye" << 1;
        QTest::newRow("the last priority rule wins")
            << QList<QVariantMap>{rule(7, {{QStringLiteral("low"), true}}),
                                  rule(7, {{QStringLiteral("normal"), true}})}
            << false << "Bake bread"
            << "Rye" << 0;
    }

    void theListsRulesSetTextAndPriority()
    {
        QFETCH(QList<QVariantMap>, filters);
        QFETCH(bool, onNotes);
        QFETCH(QString, title);
        QFETCH(QString, notes);
        QFETCH(int, priority);
        ActionSession s(sundayMorning());
        // The setting belongs to the shared user and not to the session, so it is written for true
        // and false alike and no row depends on the one before.
        JVUser::shared().setValue(SettingsKey::v3TagOnNotes, onNotes);
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        bread.realNotes = QStringLiteral("Rye");
        bread.subtasks = {Subtask(QStringLiteral("Flour"), false)};
        // The notes text repeats the real notes and the subtask in its "[ ] " form. The three
        // fields are set by hand and must agree, or the expected notes would not follow from them.
        bread.notes = QStringLiteral("Rye\n\n[ ] Flour");
        s.engine().addCopiedTask(
            bread, {.view = 0, .day = day(15), .viewDate = day(15), .list = smartList(filters)});
        const JVItem copy = pastedCopy(s.engine());
        QCOMPARE(copy.title, title);
        // The first line alone is the real notes: "Rye #home \n\n[ ] Flour" gives "Rye #home ".
        // Rows with a single line compare it whole, and their column lacks the subtasks, so the
        // full notes are compared only with onNotes.
        QCOMPARE(copy.realNotes, notes.section(QLatin1Char('\n'), 0, 0));
        if (onNotes)
            QCOMPARE(copy.notes, notes);
        QCOMPARE(copy.priority, priority);
        QCOMPARE(bread.title, QStringLiteral("Bake bread"));
        QCOMPARE(bread.realNotes, QStringLiteral("Rye"));
    }

    void aListThatHidesTheDefaultListMovesTheTaskToAShownOne()
    {
        ActionSession s(sundayMorning());
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        List hiding = smartList({});
        hiding.reminderCalendars = QStringList{s.listIdentifier(kInbox)};
        // With this flag the named lists are the hidden ones, so naming the inbox hides the list
        // the task would otherwise keep.
        hiding.excludeLists = true;
        // The order decides where the task goes: the inbox comes first but is hidden, which leaves
        // work as the first shown list.
        JVDBTestAccess().listOrder() = {s.listIdentifier(kInbox), s.listIdentifier(kWork)};
        s.engine().addCopiedTask(bread,
                                 {.view = 0, .day = day(15), .viewDate = day(15), .list = hiding});
        QCOMPARE(pastedCopy(s.engine()).calendarJVIdentifier, s.listIdentifier(kWork));
        QCOMPARE(bread.calendarJVIdentifier, s.listIdentifier(kInbox));

        // The default list is shown: the task keeps its list.
        JVItem milk = s.task(QStringLiteral("Buy milk"));
        List hidingWork = hiding;
        hidingWork.reminderCalendars = QStringList{s.listIdentifier(kWork)};
        s.engine().addCopiedTask(
            milk, {.view = 0, .day = day(15), .viewDate = day(15), .list = hidingWork});
        QCOMPARE(pastedCopy(s.engine()).calendarJVIdentifier, s.listIdentifier(kInbox));
    }

    void aBoardColumnAppliesItsValue()
    {
        ActionSession s(sundayMorning());
        JVItem bread = s.task(QStringLiteral("Bake bread"));
        s.engine().addCopiedTask(bread, {.view = 11,
                                         .day = day(15),
                                         .viewDate = day(15),
                                         .list = smartList({}),
                                         .columnTitle = QStringLiteral("High Priority")});
        // A drop is recorded as title, column and view, which shows that the paste hands the
        // column on together with view 11.
        QCOMPARE(s.neighbours->drops, QStringList{"Bake bread/High Priority/11"});
        JVItem report = s.task(QStringLiteral("Quarterly report"));
        s.engine().addCopiedTask(report, {.view = 11,
                                          .day = day(15),
                                          .viewDate = day(15),
                                          .columnTitle = QStringLiteral("High Priority")});
        // The second paste has a column title but no list, so no drop is added and the count stays
        // at 1.
        QCOMPARE(s.neighbours->drops.size(), 1);
    }
};

JV_TEST_MAIN(TestPaste)
#include "tst_paste.moc"
