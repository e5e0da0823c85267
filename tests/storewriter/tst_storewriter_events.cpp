// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_storewriter_support.h"

#include "itemstore/CalendarUserAddresses.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"

using namespace jv;
using namespace jv::test;

namespace {

const QString kCalendar = QStringLiteral("home/calendar:events");

// The fetched occurrence of an event that starts on `day`.
std::optional<calstore::Event> occurrence(const QString &identifier, const QDate &day)
{
    // The occurrences of a repeating event share one identifier, so the day is needed to tell them
    // apart. The result is a copy, which stays usable after the published events are replaced, but
    // it does not follow later changes.
    for (const calstore::Event &event :
         std::as_const(JVDB::shared().published().calendarEventsArray)) {
        if (event.calendarItemIdentifier == identifier && event.startDate.date() == day)
            return event;
    }
    return std::nullopt;
}

// Covers March 2026 only; rows in another month convert their times directly. In the tasks built
// here, 0 stands for "no date" and is therefore written as a plain number.
qint64 seconds(int day, int hour, int minute = 0)
{
    return toReferenceSeconds(localTime(2026, 3, day, hour, minute));
}

} // namespace

// The session is a member so that the helpers can reach its folder. It exists from init() to
// cleanup(), and a test must not keep anything that depends on it for longer.
class TestStoreWriterEvents : public QObject
{
    Q_OBJECT

    std::unique_ptr<WriterSession> m_session;

    QString calendarFolder() const
    {
        return m_session->vdir().path(QStringLiteral("home/calendar"));
    }

    // The .ics files that were not there at the start.
    QMap<QString, QByteArray> newFiles() const
    {
        // Leaves what a test has added, by removing the four files that the data starts with. A
        // further event file in that data has to be named here as well, or the tests that expect
        // exactly one new file would count it.
        QMap<QString, QByteArray> files = icsFiles(calendarFolder());
        for (const char *name : {"yoga.ics", "dentist.ics", "invite.ics", "own.ics"})
            files.remove(QString::fromLatin1(name));
        return files;
    }

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        // The shared objects and the settings are reset before the session is made, so that it
        // starts on fresh ones. Doing it afterwards would pull them from under the open session.
        ItemStoreInstances::reset();
        clearStoredSettings();
        m_session = std::make_unique<WriterSession>(QStringLiteral("basic"),
                                                    localTime(2026, 3, 15, 10, 30));
    }

    // Runs after a failed or skipped test too, so a session is gone before the next init() resets
    // the shared objects.
    void cleanup() { m_session.reset(); }

    // The copy is a new event: it has no identifier and no occurrence date that would tie it to
    // the series it came from. It starts on the day of the chosen occurrence, 17 March, and not on
    // the first day of the series.
    void aCopyKeepsWhatTheEventIsAndNoneOfItsPeople()
    {
        const std::optional<calstore::Event> yoga = occurrence("event-yoga", QDate(2026, 3, 17));
        QVERIFY(yoga);
        const std::optional<calstore::Event> copy = StoreWriter::shared().copyOfEvent(*yoga);
        QVERIFY(copy);
        QVERIFY(copy->calendarItemIdentifier.isEmpty());
        QCOMPARE(copy->calendarIdentifier, kCalendar);
        QCOMPARE(copy->title, QStringLiteral("Yoga"));
        QCOMPARE(copy->startDate, localTime(2026, 3, 17, 18, 30));
        QCOMPARE(copy->endDate, localTime(2026, 3, 17, 19, 30));
        QCOMPARE(copy->location, QStringLiteral("Studio"));
        QVERIFY(copy->structuredLocation);
        QCOMPARE(copy->structuredLocation->title, QStringLiteral("Studio"));
        QCOMPARE(copy->structuredLocation->geoLocation, yoga->structuredLocation->geoLocation);
        QCOMPARE(copy->alarms.size(), 1);
        // Offsets are in seconds and negative before the start: -900 is 15 minutes ahead.
        QCOMPARE(copy->alarms.first().relativeOffset, -900.0);
        QCOMPARE(copy->recurrenceRules.size(), 1);
        QCOMPARE(copy->recurrenceRules.first(), yoga->recurrenceRules.first());
        QVERIFY(!copy->occurrenceDate.isValid());

        const std::optional<calstore::Event> invite =
            occurrence("event-invite", QDate(2026, 3, 19));
        QVERIFY(invite && invite->hasAttendees());
        const std::optional<calstore::Event> inviteCopy =
            StoreWriter::shared().copyOfEvent(*invite);
        // Attendees and organiser are dropped, so the copy is an event of the user's own and not a
        // second invitation.
        QVERIFY(!inviteCopy->hasAttendees());
        QVERIFY(!inviteCopy->organizer);
    }

    void duplicatingARepeatingEventMakesANewSeries()
    {
        StoreWriter::shared().duplicateEvent(*occurrence("event-yoga", QDate(2026, 3, 17)));
        const QMap<QString, QByteArray> files = newFiles();
        QCOMPARE(files.size(), 1);
        const QByteArray copy = files.first();
        QCOMPARE(linesNamed(copy, "SUMMARY"), QStringList{"SUMMARY:Yoga"});
        // A new UID is what makes the copy a separate event. With the old one, both files would
        // claim to be the same series.
        QVERIFY(!copy.contains("UID:event-yoga"));
        const QStringList rule = linesNamed(copy, "RRULE");
        QCOMPARE(rule.size(), 1);
        QVERIFY(rule.first().contains("FREQ=WEEKLY"));
        QVERIFY(rule.first().contains("BYDAY=TU"));
        QVERIFY(rule.first().contains("WKST=MO"));
        // The new series begins with the occurrence that was duplicated, on 17 March, while the
        // original still begins on 3 March. Both days are Tuesdays, which fits BYDAY=TU.
        QVERIFY(linesNamed(copy, "DTSTART").first().contains("20260317T183000"));
        QVERIFY(readFile(calendarFolder() + "/yoga.ics")
                    .contains("DTSTART;TZID=Europe/Berlin:20260303T183000"));
    }

    void eventsFromTasks_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("due");
        QTest::addColumn<qint64>("alert");
        QTest::addColumn<QString>("dtstart");
        QTest::addColumn<QString>("dtend");
        QTest::addColumn<bool>("allDay");
        // The flag for all-day is false here, and still the event is all-day, because there is no
        // time to place it at. It takes the day of the session; DTEND names the day after the last
        // one, hence 16 March.
        QTest::newRow("no dates: all day today")
            << qint64(0) << qint64(0) << qint64(0) << "DTSTART;VALUE=DATE:20260315"
            << "DTEND;VALUE=DATE:20260316" << false;
        // Start and due at the same moment would give an event without length, so it gets one
        // hour: 14:00 to 15:00. The rows with only one of the two dates follow the same rule,
        // whichever date it is.
        QTest::newRow("one moment: an hour") << seconds(18, 14) << seconds(18, 14) << qint64(0)
                                             << "DTSTART;TZID=Europe/Berlin:20260318T140000"
                                             << "DTEND;TZID=Europe/Berlin:20260318T150000" << false;
        QTest::newRow("start and due") << seconds(18, 9) << seconds(18, 17) << seconds(18, 8, 45)
                                       << "DTSTART;TZID=Europe/Berlin:20260318T090000"
                                       << "DTEND;TZID=Europe/Berlin:20260318T170000" << false;
        QTest::newRow("a start alone: an hour")
            << seconds(19, 10, 30) << qint64(0) << qint64(0)
            << "DTSTART;TZID=Europe/Berlin:20260319T103000"
            << "DTEND;TZID=Europe/Berlin:20260319T113000" << false;
        QTest::newRow("a due date alone: an hour")
            << qint64(0) << seconds(20, 16) << qint64(0)
            << "DTSTART;TZID=Europe/Berlin:20260320T160000"
            << "DTEND;TZID=Europe/Berlin:20260320T170000" << false;
        // The due date's day is the event's last day: DTEND is the day after it.
        QTest::newRow("an all-day task from 18 to 20 April")
            << toReferenceSeconds(localTime(2026, 4, 18, 0, 0))
            << toReferenceSeconds(localTime(2026, 4, 20, 0, 0)) << qint64(0)
            << "DTSTART;VALUE=DATE:20260418"
            << "DTEND;VALUE=DATE:20260421" << true;
        // The two dates change places: a start on 19 March at 10:00 and a due date on 18 March at
        // 17:00 give an event from the 18th at 17:00 to the 19th at 10:00. An event must not end
        // before it starts.
        QTest::newRow("a start after the due date is put first")
            << seconds(19, 10) << seconds(18, 17) << qint64(0)
            << "DTSTART;TZID=Europe/Berlin:20260318T170000"
            << "DTEND;TZID=Europe/Berlin:20260319T100000" << false;
    }

    // Builds a task from the row, turns it into an event and looks only at the one file this adds.
    // The event must carry the notes as its description and have an alarm exactly when the task
    // has an alert.
    void eventsFromTasks()
    {
        QFETCH(bool, allDay);
        QFETCH(qint64, start);
        QFETCH(qint64, due);
        QFETCH(qint64, alert);
        QFETCH(QString, dtstart);
        QFETCH(QString, dtend);
        AlertLog alerts;
        JVItem task;
        task.isTask = true;
        task.title = QStringLiteral("Write the speech");
        task.notes = QStringLiteral("Ten minutes at most");
        task.startDateInt = start;
        task.dueDateInt = due;
        task.alertInt = alert;
        task.isAllDay = allDay;
        StoreWriter::shared().addEventFromItem(task);
        const QMap<QString, QByteArray> files = newFiles();
        QCOMPARE(files.size(), 1);
        const QByteArray event = files.first();
        QCOMPARE(linesNamed(event, "DTSTART"), QStringList{dtstart});
        QCOMPARE(linesNamed(event, "DTEND"), QStringList{dtend});
        QCOMPARE(linesNamed(event, "DESCRIPTION").first(),
                 QStringLiteral("DESCRIPTION:Ten minutes at most"));
        const QStringList alarms = alarmsOf(event);
        QCOMPARE(alarms.size(), alert != 0 ? 1 : 0);
        // The alarm is written as a fixed moment in UTC. On 18 March Berlin is one hour ahead, so
        // 08:45 there becomes 07:45Z.
        if (alert)
            QVERIFY(alarms.first().contains("TRIGGER;VALUE=DATE-TIME:20260318T074500Z"));
        // Time for a delayed alert to show up; without it the count would be 0 even after a
        // failure.
        m_session->advance(0.5);
        QCOMPARE(alerts.count(), 0);
    }

    // The numbers map to an RRULE: frequency 1 is weekly, and weekdays count from Sunday as 1, so
    // 2 and 5 become MO and TH. The start, 16 March 2026, is a Monday and so one of the days of
    // the rule.
    void aRepeatingTaskBecomesARepeatingEvent()
    {
        JVItem task;
        task.isTask = true;
        task.title = QStringLiteral("Water the plants");
        task.startDateInt = task.dueDateInt = seconds(16, 8);
        task.hasRecurrenceRules = true;
        task.recurrenceFrequency = 1;
        task.recurrenceInterval = 2;
        task.recurrenceDaysOfTheWeek = {2, 5};
        StoreWriter::shared().addEventFromItem(task);
        const QStringList rule = linesNamed(newFiles().first(), "RRULE");
        QCOMPARE(rule.size(), 1);
        QVERIFY(rule.first().contains("FREQ=WEEKLY"));
        QVERIFY(rule.first().contains("INTERVAL=2"));
        QVERIFY(rule.first().contains("BYDAY=MO,TH"));
    }

    // Fields left out of the edit keep their value: the description is not given and has to be in
    // the file afterwards as before.
    void anEditChangesOnlyTheGivenFields()
    {
        StoreWriter::shared().saveEventEdits(QStringLiteral("event-dentist"),
                                             {.title = QStringLiteral("Dentist (moved)"),
                                              .start = localTime(2026, 3, 18, 11, 15),
                                              .end = localTime(2026, 3, 18, 12, 0)},
                                             0);
        const QByteArray dentist = readFile(calendarFolder() + "/dentist.ics");
        QCOMPARE(linesNamed(dentist, "SUMMARY"), QStringList{"SUMMARY:Dentist (moved)"});
        QCOMPARE(linesNamed(dentist, "DESCRIPTION"), QStringList{"DESCRIPTION:Bring the card"});
        QCOMPARE(linesNamed(dentist, "DTSTART"),
                 QStringList{"DTSTART;TZID=Europe/Berlin:20260318T111500"});
        QCOMPARE(linesNamed(dentist, "DTEND"),
                 QStringList{"DTEND;TZID=Europe/Berlin:20260318T120000"});

        // An identifier nobody has changes nothing.
        const QMap<QString, QByteArray> before = icsFiles(calendarFolder());
        StoreWriter::shared().saveEventEdits(QStringLiteral("event-unknown"),
                                             {.title = QStringLiteral("X")}, 0);
        QCOMPARE(icsFiles(calendarFolder()), before);
    }

    // An edit of an event whose file is a link to a file outside the store, or a read-only
    // file, is refused: one message naming the file, nothing written, nothing tried again,
    // and the event shows its file's content again.
    void anEditOfAnUnreplaceableFileIsRefusedOnce_data()
    {
        // Both rows must end the same way, though for different reasons: in one the file is only a
        // link to somewhere else, in the other its permissions forbid writing.
        QTest::addColumn<bool>("link");
        QTest::newRow("link to a file outside") << true;
        QTest::newRow("read-only file") << false;
    }
    void anEditOfAnUnreplaceableFileIsRefusedOnce()
    {
        QFETCH(bool, link);
        const QString path = calendarFolder() + "/dentist.ics";
        // Declared in the test function itself and not inside the branch below, because the folder
        // is deleted with this object and the file in it is still read at the end.
        QTemporaryDir outside;
        QString real = path;
        if (link) {
            real = outside.filePath(QStringLiteral("dentist.ics"));
            // The real file is moved out first and the link then takes its old place, so the store
            // still finds the event under the same path.
            QVERIFY(QFile::rename(path, real));
            QVERIFY(QFile::link(real, path));
        } else {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
        }
        // Lets the store see the replaced or locked file before the edit. The check that follows
        // makes sure that the event is still shown, since otherwise the edit would do nothing for
        // want of an event.
        m_session->session().refresh();
        const QByteArray before = readFile(real);
        QVERIFY(occurrence("event-dentist", QDate(2026, 3, 18)));

        AlertLog alerts;
        StoreWriter::shared().saveEventEdits(QStringLiteral("event-dentist"),
                                             {.title = QStringLiteral("Dentist (moved)")}, 0);
        // Far longer than the delay of an alert, so that a write tried again later would show up
        // as a second message or a changed file.
        m_session->advance(30);
        QCOMPARE(alerts.count(), 1);
        QCOMPARE(alerts.alerts().first().kind, StoreFailureAlertContent::Kind::RefusedWrite);
        // The message has to name the path inside the store, which is the one the user knows, and
        // not the target of the link.
        QVERIFY2(alerts.alerts().first().informativeText.contains(path),
                 qPrintable(alerts.alerts().first().informativeText));
        QCOMPARE(readFile(real), before);
        // Replacing a file by writing a new one and renaming it would turn the link into an
        // ordinary file, even with the same content. The link must still be one.
        QCOMPARE(QFileInfo(path).isSymLink(), link);
        QCOMPARE(occurrence("event-dentist", QDate(2026, 3, 18))->title, QStringLiteral("Dentist"));
    }

    void deletionsTakeTheSpanAsked_data()
    {
        QTest::addColumn<bool>("thisEventOnly");
        QTest::newRow("this occurrence") << true;
        QTest::newRow("this and the later ones") << false;
    }

    // Yoga repeats weekly, so the days to look at are 10, 17 and 24 March. The 10th stays and the
    // 17th goes in both rows; only the 24th depends on the span.
    void deletionsTakeTheSpanAsked()
    {
        QFETCH(bool, thisEventOnly);
        AlertLog alerts;
        StoreWriter::shared().deleteEvent(*occurrence("event-yoga", QDate(2026, 3, 17)), true,
                                          thisEventOnly);
        m_session->session().refresh();
        QVERIFY(occurrence("event-yoga", QDate(2026, 3, 10)));
        QVERIFY(!occurrence("event-yoga", QDate(2026, 3, 17)));
        QCOMPARE(occurrence("event-yoga", QDate(2026, 3, 24)).has_value(), thisEventOnly);
        const QByteArray yoga = readFile(calendarFolder() + "/yoga.ics");
        // A single occurrence is taken out with an EXDATE line. Deleting the later ones as well
        // must cut the series short instead, so no EXDATE appears.
        QCOMPARE(linesNamed(yoga, "EXDATE").size(), thisEventOnly ? 1 : 0);
        m_session->advance(0.5);
        QCOMPARE(alerts.count(), 0);
    }

    void aSingleEventIsRemoved()
    {
        // For an event that does not repeat there is nothing to keep, so the whole file goes,
        // although the span given here is "this and the later ones".
        StoreWriter::shared().deleteEvent(*occurrence("event-dentist", QDate(2026, 3, 18)), true,
                                          false);
        QVERIFY(!QFileInfo::exists(calendarFolder() + "/dentist.ics"));
    }

    void aFailedDeletionRaisesTheAlert()
    {
        AlertLog alerts;
        // Looked up before the folder is locked, so that only the deletion meets the lock.
        // Removing a file needs write permission on its folder, not on the file.
        const std::optional<calstore::Event> dentist =
            occurrence("event-dentist", QDate(2026, 3, 18));
        ReadOnlyFolder readOnly(calendarFolder());
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only");
        StoreWriter::shared().deleteEvent(*dentist, true, false);
        m_session->advance(0.3);
        QCOMPARE(alerts.count(), 1);
        QVERIFY(QFileInfo::exists(calendarFolder() + "/dentist.ics"));
    }

    // Goes through the three answers one after another, which also shows that an answer already
    // given can be replaced. Refreshing in between makes the status come from the file just
    // written.
    void invitationsAreAnswered()
    {
        StoreWriter &edit = StoreWriter::shared();
        QCOMPARE(edit.currentUserParticipantStatus(QStringLiteral("event-invite")),
                 int(calstore::ParticipantStatus::Pending));
        const QByteArray before = readFile(calendarFolder() + "/invite.ics");
        edit.acceptInvitation(QStringLiteral("event-invite"));
        QByteArray invite = readFile(calendarFolder() + "/invite.ics");
        // The attendee's line alone changes: the organiser's version and the stamps stay.
        QByteArray expected = before;
        // Answering also drops RSVP=TRUE, since the reply it asks for has been given. Comparing
        // the whole file then proves that no other byte has changed, neither the organiser's own
        // line nor the time stamps.
        expected.replace("ATTENDEE;CN=Me;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org",
                         "ATTENDEE;CN=Me;PARTSTAT=ACCEPTED:mailto:me@example.org");
        QCOMPARE(invite, expected);
        QCOMPARE(linesNamed(invite, "ATTENDEE").last(),
                 QStringLiteral("ATTENDEE;CN=Me;PARTSTAT=ACCEPTED:mailto:me@example.org"));
        QCOMPARE(linesNamed(invite, "ATTENDEE").first(),
                 QStringLiteral("ATTENDEE;CN=Boss;PARTSTAT=ACCEPTED:mailto:boss@example.org"));
        m_session->session().refresh();
        // The statuses read back are 2 for accepted, 3 for declined and 4 for tentative.
        QCOMPARE(edit.currentUserParticipantStatus(QStringLiteral("event-invite")), 2);

        edit.declineInvitation(QStringLiteral("event-invite"));
        m_session->session().refresh();
        QCOMPARE(edit.currentUserParticipantStatus(QStringLiteral("event-invite")), 3);
        edit.tentativelyAcceptInvitation(QStringLiteral("event-invite"));
        m_session->session().refresh();
        QCOMPARE(edit.currentUserParticipantStatus(QStringLiteral("event-invite")), 4);
    }

    // A repeating invitation answered: the series and each occurrence of its own that was not
    // answered on its own take the answer; an occurrence the user declined on its own keeps
    // that; no other line of the file changes.
    void aSeriesAnswerReachesItsUnansweredOccurrences()
    {
        const QByteArray organizer =
            "ORGANIZER;CN=Boss:mailto:boss@example.org\r\n"
            "ATTENDEE;CN=Boss;PARTSTAT=ACCEPTED:mailto:boss@example.org\r\n";
        // Wraps one VEVENT around the lines given. The head and the organiser's lines bring their
        // own line ends, but the user's line does not, so that the same text can later serve as
        // the search pattern for the expected file.
        const auto component = [&organizer](const QByteArray &head,
                                            const QByteArray &mine) -> QByteArray {
            return "BEGIN:VEVENT\r\nUID:event-standup\r\n" + head +
                   "DTSTAMP:20260301T080000Z\r\nSEQUENCE:3\r\n" + organizer + mine +
                   "\r\nEND:VEVENT\r\n";
        };
        const QByteArray pending = "ATTENDEE;CN=Me;PARTSTAT=NEEDS-ACTION:mailto:me@example.org";
        // Without a PARTSTAT the iCalendar default is NEEDS-ACTION, so this occurrence counts as
        // unanswered just like the series.
        const QByteArray unset = "ATTENDEE;CN=Me;RSVP=TRUE:mailto:me@example.org";
        const QByteArray declined = "ATTENDEE;CN=Me;PARTSTAT=DECLINED:mailto:me@example.org";
        const QByteArray series = "SUMMARY:Standup\r\nDTSTART:20260316T090000Z\r\n"
                                  "DTEND:20260316T091500Z\r\nRRULE:FREQ=DAILY;COUNT=5\r\n";
        // The word is special only after a function declaration, so it can name a variable here.
        // The day is pasted into the dates: "17" gives an occurrence that replaces the one of
        // 20260317T090000Z and lasts an hour instead of 15 minutes.
        const auto override = [](const char *day, const char *title) -> QByteArray {
            return QByteArray("RECURRENCE-ID:202603") + day + "T090000Z\r\nSUMMARY:" + title +
                   "\r\nDTSTART:202603" + day + "T090000Z\r\nDTEND:202603" + day + "T100000Z\r\n";
        };
        // The series runs daily from 16 to 20 March, and the 17th and 18th have a component of
        // their own. That puts three attendee lines for the user into one file: pending, without a
        // status, and declined.
        const QByteArray before =
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//Mail//EN\r\n" +
            component(series, pending) + component(override("17", "Long standup"), unset) +
            component(override("18", "Standup with guests"), declined) + "END:VCALENDAR\r\n";
        const QString path = calendarFolder() + QStringLiteral("/standup.ics");
        {
            // The inner block closes the file, and so writes out its content, before the refresh
            // reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(before), before.size());
        }
        m_session->session().refresh();
        StoreWriter::shared().acceptInvitation(QStringLiteral("event-standup"));
        QByteArray expected = before;
        // Two of the three lines are replaced; the declined one is left alone on purpose, because
        // an answer to the series must not overrule one given to a single day.
        expected.replace(pending, "ATTENDEE;CN=Me;PARTSTAT=ACCEPTED:mailto:me@example.org");
        expected.replace(unset, "ATTENDEE;CN=Me;PARTSTAT=ACCEPTED:mailto:me@example.org");
        QCOMPARE(readFile(path), expected);
    }

    // The user's addresses, as typed on the Advanced tab: an invitation offers its answers only
    // to an attendee at one of them, and a new choice applies at once.
    void invitationsAreAnsweredAtTheAddressesChosen()
    {
        StoreWriter &edit = StoreWriter::shared();
        // With no address chosen, nobody on the attendee list is the user. The status is then -1,
        // the setting is absent rather than an empty list, and accepting leaves the file as it
        // was.
        CalendarUserAddresses::choose({});
        m_session->session().refresh();
        QCOMPARE(edit.currentUserParticipantStatus(QStringLiteral("event-invite")), -1);
        QVERIFY(
            !Defaults::standard().objectForKey(QStringLiteral("calendarUserAddresses")).isValid());
        const QByteArray before = readFile(calendarFolder() + "/invite.ics");
        edit.acceptInvitation(QStringLiteral("event-invite"));
        QCOMPARE(readFile(calendarFolder() + "/invite.ics"), before);

        CalendarUserAddresses::choose({QStringLiteral("mailto:ME@Example.org")});
        m_session->session().refresh();
        QCOMPARE(Defaults::standard()
                     .objectForKey(QStringLiteral("calendarUserAddresses"))
                     .toStringList(),
                 QStringList{QStringLiteral("ME@Example.org")});
        QCOMPARE(CalendarUserAddresses::saved(), QStringList{QStringLiteral("ME@Example.org")});
        QCOMPARE(edit.currentUserParticipantStatus(QStringLiteral("event-invite")),
                 int(calstore::ParticipantStatus::Pending));
        edit.declineInvitation(QStringLiteral("event-invite"));
        // The line keeps the address as the file spells it; the user's own spelling is used for
        // finding the attendee, not for writing.
        QCOMPARE(linesNamed(readFile(calendarFolder() + "/invite.ics"), "ATTENDEE").last(),
                 QStringLiteral("ATTENDEE;CN=Me;PARTSTAT=DECLINED:mailto:me@example.org"));
    }

    void addressesAreReadFromWhatTheUserTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("one") << "me@example.org" << QStringList{"me@example.org"};
        QTest::newRow("commas, semicolons and blanks")
            << " a@example.org,b@example.net ; c@example.com\td@example.de "
            << QStringList{"a@example.org", "b@example.net", "c@example.com", "d@example.de"};
        QTest::newRow("mailto dropped") << "MAILTO:me@example.org" << QStringList{"me@example.org"};
        // The same address in another case counts as a duplicate, and the spelling typed first is
        // kept.
        QTest::newRow("twice in another case")
            << "Me@Example.org, me@example.org" << QStringList{"Me@Example.org"};
        // Turned down are a word without "@", an empty part on either side of it, two of them, and
        // an address in angle brackets. One bad entry does not spoil the rest: the good one at the
        // end is still taken.
        QTest::newRow("not addresses")
            << "me, @example.org, me@, a@b@c, <me@example.org>, me@example.org"
            << QStringList{"me@example.org"};
        // Separators alone give an empty list and not a list with empty entries.
        QTest::newRow("nothing") << "  ,; " << QStringList{};
    }

    void addressesAreReadFromWhatTheUserTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, addresses);
        QCOMPARE(CalendarUserAddresses::parse(typed), addresses);
    }

    // The status is -1 when there is no answer to give: for the event the user organises, for one
    // that is no invitation, and for an identifier that does not exist. Declining anyway must
    // leave the file untouched.
    void theOrganiserHasNoAnswerToGive()
    {
        StoreWriter &edit = StoreWriter::shared();
        QCOMPARE(edit.currentUserParticipantStatus(QStringLiteral("event-own")), -1);
        QCOMPARE(edit.currentUserParticipantStatus(QStringLiteral("event-dentist")), -1);
        QCOMPARE(edit.currentUserParticipantStatus(QStringLiteral("event-unknown")), -1);
        const QByteArray before = readFile(calendarFolder() + "/own.ics");
        edit.declineInvitation(QStringLiteral("event-own"));
        QCOMPARE(readFile(calendarFolder() + "/own.ics"), before);
    }
};

JV_TEST_MAIN(TestStoreWriterEvents)
#include "tst_storewriter_events.moc"
