// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "support/EngineEdits.h"
#include "support/RecordingTaskEdits.h"

#include "actions/JVAction.h"
#include "editors/CustomRepeatState.h"
#include "editors/ItemRepeat.h"
#include "model/PerItemData.h"
#include "platform/calstore/IcsCodec.h"

using namespace jv;
using namespace jv::test;

namespace {

// An unreadable file and an empty one both come back as an empty array, so callers must check for
// expected text to tell them apart.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The Sundays among the first occurrences of a weekly series from Sunday 10 January 2027,
// 18:00, as an iCalendar reader expands the RRULE value.
QList<QDate> sundays(const QByteArray &rrule)
{
    // The argument is the bare rule value: "RRULE:" is added here, so passing a whole "RRULE:..."
    // line would double the prefix.
    const QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                           "BEGIN:VEVENT\r\nUID:series\r\nDTSTAMP:20261201T090000Z\r\n"
                           "DTSTART;TZID=Europe/Berlin:20270110T180000\r\n"
                           "DURATION:PT1H\r\nRRULE:" +
                           rrule + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    const calstore::IcsFile file = calstore::parseIcs(ics, QStringLiteral("series.ics"));
    QList<QDate> days;
    if (file.events.isEmpty())
        return days;
    // Counted from midnight, so the 18:00 start on 10 January is inside; 70 days on, the window
    // ends at midnight on 21 March.
    const QDateTime from = localTime(2027, 1, 10, 0, 0);
    for (const calstore::Event &occurrence :
         calstore::expandOccurrences(file, file.events.first(), from, from.addDays(70))) {
        const QDate day = occurrence.startDate.toLocalTime().date();
        // Qt numbers weekdays from Monday = 1, so 7 is Sunday.
        if (day.dayOfWeek() == 7)
            days.append(day);
    }
    return days;
}

} // namespace

// The repeat panel's answer reaching a task on a copied vdir: the rule in the .ics file, the
// options in the per-item data, and no write when nothing was changed.
class TestItemRepeat : public QObject
{
    Q_OBJECT

private:
    // Members are destroyed in reverse order, so this guard outlasts the session and the copied
    // folder declared below it.
    ProcessStateGuard m_state{Wiring::All};
    std::unique_ptr<FixtureCopy> m_vdir;
    std::unique_ptr<StoreSession> m_session;
    // Records each edit and passes it on to the engine, so a test can check both the operation
    // names and the resulting file.
    RecordingTaskEdits m_edits{&engineEdits()};

    QString plantsFile() const { return m_vdir->path(QStringLiteral("home/tasks/plants.ics")); }

    JVItem plants() const
    {
        // Looked up anew on each call. A missing task gives a default JVItem, which the tests
        // notice by its lack of a recurrence rule or stored options.
        return JVDB::shared().taskWithTitle(QStringLiteral("Water the plants")).value_or(JVItem());
    }

    // Edits reach the file only after this, so read it afterwards. The first settle lets pending
    // work finish, the clock then moves on, and the second settle handles what that set off.
    void runEdits()
    {
        settle();
        m_session->advance(20);
        settle();
    }

private slots:
    void init()
    {
        clearStoredSettings();
        JVAction::reset();
        m_vdir = std::make_unique<FixtureCopy>(QStringLiteral("editors/vdir"));
        // The clock stands on Tuesday 12 January, a day before the fixture task is due.
        m_session = std::make_unique<StoreSession>(m_vdir->root(), localTime(2027, 1, 12, 9, 0),
                                                   Wiring::All);
        JVAction::shared();
        m_session->launch();
        m_session->refresh();
    }
    void cleanup()
    {
        // QTest uses one object for all test functions, so the recorded calls would pile up:
        // ruleAndOptions expects exactly one operation and would also see those of the test before
        // it.
        m_edits.calls.clear();
        JVAction::reset();
        m_session.reset();
        // The folder goes last, once the session working on it is gone.
        m_vdir.reset();
    }

    // Opened in the custom editor and confirmed untouched: the file stays as it was.
    void untouchedRuleWritesNothing()
    {
        const QByteArray before = readAll(plantsFile());
        JVItem item = plants();
        QVERIFY(item.hasRecurrenceRules);
        RepeatChoice choice = ItemRepeat::choiceFor(item);
        QVERIFY(choice.rule);
        CustomRepeatState state(2);
        state.load(choice.rule, choice.rule->recurrenceEnd);
        choice.rule = state.build();
        ItemRepeat::apply(m_edits, item, choice);
        QVERIFY(!m_edits.operations().contains(QStringLiteral("changeRecurrenceRule")));
        // Run even though no edit is expected, so that a delayed write would show up in the
        // comparison.
        runEdits();
        QCOMPARE(readAll(plantsFile()), before);
    }

    // Ticking one more weekday in the custom editor keeps the parts of the rule it does not
    // show: the week start and another program's part stay, and with them the Sundays.
    void aTickedWeekdayKeepsThePartsTheEditorDoesNotShow()
    {
        const QByteArray written = "RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,TU;WKST=SU;X-KEEP=1";
        // The session from init() is ended before the file is rewritten; a new one then loads the
        // changed rule at launch.
        m_session.reset();
        JVAction::reset();
        QByteArray ics = readAll(plantsFile());
        ics.replace("RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,WE", written);
        // The new rule has no Wednesday, so the due date moves from Wednesday 13 to Sunday 10
        // January, which is also the start that sundays() uses.
        ics.replace("DUE;TZID=Europe/Berlin:20270113T180000",
                    "DUE;TZID=Europe/Berlin:20270110T180000");
        QFile file(plantsFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(ics);
        // Closing flushes QFile's buffer, so the new session reads the complete text.
        file.close();
        m_session = std::make_unique<StoreSession>(m_vdir->root(), localTime(2027, 1, 9, 9, 0),
                                                   Wiring::All);
        JVAction::shared();
        m_session->launch();
        m_session->refresh();

        JVItem item = plants();
        QVERIFY(item.hasRecurrenceRules);
        RepeatChoice choice = ItemRepeat::choiceFor(item);
        CustomRepeatState state(2);
        state.load(choice.rule, choice.rule->recurrenceEnd);
        // Weekday 5 is Thursday, counting from Sunday = 1, hence the TH expected below. The second
        // argument repeats the 2 the state was constructed with.
        state.fields().weekdaySegments[size_t(CustomRepeatState::segmentOfWeekday(5, 2))] = true;
        choice.rule = state.build();
        ItemRepeat::apply(m_edits, item, choice);
        runEdits();

        const QByteArray saved = readAll(plantsFile());
        // Kept without "RRULE:" so the same bytes serve the file check and sundays().
        const QByteArray ticked = "FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,TU,TH;WKST=SU;X-KEEP=1";
        QVERIFY2(saved.contains(QByteArray(QByteArray("RRULE:") + ticked)), saved.constData());
        // mid(6) cuts off the six characters of "RRULE:".
        const QList<QDate> before = sundays(written.mid(6));
        QCOMPARE(sundays(ticked), before);
        // Without its week start the same rule has other Sundays: the check can tell.
        QVERIFY(sundays("FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,TU,TH") != before);
    }

    void ruleAndOptions()
    {
        JVItem item = plants();
        RepeatChoice choice = ItemRepeat::choiceFor(item);
        QVERIFY(!choice.isAfter);
        CustomRepeatState state(2);
        state.load(choice.rule, std::nullopt);
        // Index 1 is the interval text of the weekly unit: INTERVAL=2 in the fixture becomes
        // INTERVAL=3 in the file.
        state.fields().intervalTexts[1] = QStringLiteral("3");
        choice.rule = state.build();
        choice.isAfter = true;
        choice.clearNotes = 2;
        choice.offsetType = 5;
        choice.offsetNumber = -4;
        ItemRepeat::apply(m_edits, item, choice);
        // The list must match exactly: the four options changed along with the rule add no
        // recorded operation and are checked through PerItemData instead.
        QCOMPARE(m_edits.operations(), QStringList{QStringLiteral("changeRecurrenceRule")});
        runEdits();
        const QByteArray ics = readAll(plantsFile());
        QVERIFY2(ics.contains("RRULE:FREQ=WEEKLY;INTERVAL=3;BYDAY=SU,WE"), ics.constData());
        QVERIFY(ics.contains("SUMMARY:Water the plants"));
        const JVItem stored = plants();
        QCOMPARE(PerItemData::repeatAfter(stored), 1);
        QCOMPARE(PerItemData::clearNotes(stored), 2);
        QCOMPARE(PerItemData::offsetType(stored), 5);
        QCOMPARE(PerItemData::offsetNumber(stored), -4);
        QCOMPARE(ItemRepeat::choiceFor(stored).isAfter, true);

        // "None" removes the rule and "After", and keeps the other options.
        JVItem again = plants();
        // Starts from the stored choice, so isAfter is still true when the rule is removed;
        // apply() itself has to turn the stored 1 into 0.
        RepeatChoice none = ItemRepeat::choiceFor(again);
        none.rule.reset();
        ItemRepeat::apply(m_edits, again, none);
        runEdits();
        QVERIFY(!readAll(plantsFile()).contains("RRULE"));
        QCOMPARE(PerItemData::repeatAfter(plants()), 0);
        QCOMPARE(PerItemData::clearNotes(plants()), 2);
        QCOMPARE(PerItemData::offsetType(plants()), 5);
    }
};

JV_TEST_MAIN(TestItemRepeat)
#include "tst_itemrepeat.moc"
