// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_storewriter_support.h"

#include "itemstore/NotificationServices.h"
#include "storewriter/UrlSchemeTasks.h"

using namespace jv;
using namespace jv::test;

namespace {

const QDateTime kNow = localTime(2026, 3, 15, 10, 30);
const QString kInbox = QStringLiteral("home/inbox:reminders");

// Takes the place of the installed services and records each effect number instead of passing it
// to the base class. The test keeps its own shared pointer, so it can read the list after the
// action has run.
class SoundLog : public DefaultNotificationServices
{
public:
    void soundEffect(int effect) override { effects.append(effect); }
    QList<int> effects;
};

// Counts the calls as well as keeping the last result: 0 shows that the action has not reported
// yet, and a value above 1 would show a second report that the other two fields alone would hide.
struct Completion
{
    int calls = 0;
    bool success = false;
    QString identifier;

    // The lambda holds a bare pointer to this object, so the object must stay alive, and at the
    // same address, for as long as the writer may still call it.
    StoreWriter::CreatedTaskCompletion callback()
    {
        return [this](bool ok, const QString &id) {
            ++calls;
            success = ok;
            identifier = id;
        };
    }
};

// A day without a time and a real midnight print alike, both with 00:00:00. Rows that need to tell
// them apart do so through the alarm: the day rings at the alert time, the midnight rings at
// 00:00:00.
QString componentsText(const std::optional<calstore::DateComponents> &components)
{
    if (!components)
        return QStringLiteral("-");
    return components->toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Gives a reminder as one line, "due / start / alarms", so that a row can compare the three
// together. It reads geoLocation of a location alarm and absoluteDate of other alarms without a
// check, so a reminder passed in must have them set.
QString describe(const calstore::Reminder &reminder)
{
    QStringList alarms;
    for (const calstore::Alarm &alarm : reminder.alarms) {
        if (alarm.structuredLocation) {
            const calstore::StructuredLocation &place = *alarm.structuredLocation;
            // Each arg() fills the lowest marker still left, so the order of the calls must follow
            // the order of the text. The title goes in first, and a title that held something like
            // "%2" would itself be filled; the saved names used here have no percent sign.
            alarms << QStringLiteral("%1 %2,%3 r%4 %5")
                          .arg(place.title)
                          .arg(place.geoLocation->latitude)
                          .arg(place.geoLocation->longitude)
                          .arg(place.radius)
                          .arg(alarm.proximity == calstore::AlarmProximity::Enter ? "arrive"
                                                                                  : "leave");
        } else {
            alarms << alarm.absoluteDate->toLocalTime().toString(QStringLiteral("MM-dd HH:mm:ss"));
        }
    }
    return componentsText(reminder.dueDateComponents) + QStringLiteral(" / ") +
           componentsText(reminder.startDateComponents) + QStringLiteral(" / ") +
           alarms.join(QLatin1Char(','));
}

} // namespace

class TestUrlSchemeTasks : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the other tests. The saved locations set here are what the location rows
    // of datesAndAlarms look up by title.
    void initTestCase()
    {
        JVUser::shared().registerDefaults();
        // Each entry stands for one case. The two called "Office" show that the first match is
        // used, the radius 0 of the first shows the fallback to 100, the Gym's proximity 2 gives
        // "leave" where 1 gives "arrive", and the Shed has no radius entry at all.
        JVUser::shared().setValue(
            SettingsKey::v3Locations,
            QVariantList{
                QVariantMap{{"title", "Office"},
                            {"latitude", 52.52},
                            {"longitude", 13.405},
                            {"radius", 0},
                            {"proximity", 1}},
                QVariantMap{{"title", "Gym"},
                            {"latitude", 48.1},
                            {"longitude", 11.6},
                            {"radius", 150},
                            {"proximity", 2}},
                QVariantMap{{"title", "Office"},
                            {"latitude", 1.0},
                            {"longitude", 2.0},
                            {"radius", 5},
                            {"proximity", 1}},
                QVariantMap{
                    {"title", "Shed"}, {"latitude", 50.0}, {"longitude", 8.0}, {"proximity", 1}},
            });
    }

    // QtTest calls this before each test and also before each row of a table, so a row of
    // datesAndAlarms that turned the setting off does not affect the next one.
    void init() { JVUser::shared().setValue(SettingsKey::alertMatchDueDate, true); }

    // The expected dates follow from kNow, 10:30 on 15 March 2026. A text without a year, or
    // without a day, means the next time it comes round.
    void dateTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected"); // invalid: none
        QTest::newRow("a day") << "2026-03-20" << localTime(2026, 3, 20);
        QTest::newRow("a day and a time") << "2026-03-20 14:45" << localTime(2026, 3, 20, 14, 45);
        QTest::newRow("a time still to come") << "18:05" << localTime(2026, 3, 15, 18, 5);
        // 9:30 is before 10:30, so the result moves to 16 March. The hour may have a single digit.
        QTest::newRow("a time already past") << "9:30" << localTime(2026, 3, 16, 9, 30);
        QTest::newRow("a month, day and time") << "03-20 14:45" << localTime(2026, 3, 20, 14, 45);
        // 10 March has passed, so the year becomes 2027; 20 March in the row above is still to
        // come and stays in 2026.
        QTest::newRow("a month, day and time past")
            << "03-10 14:45" << localTime(2027, 3, 10, 14, 45);
        // Without a time the days are compared, not the moments: midnight on 15 March is already
        // behind 10:30, yet the result stays in 2026. One day earlier moves to 2027.
        QTest::newRow("today's month and day") << "03-15" << localTime(2026, 3, 15);
        QTest::newRow("yesterday's month and day") << "03-14" << localTime(2027, 3, 14);
        QTest::newRow("a month and day to come") << "04-02" << localTime(2026, 4, 2);
        QTest::newRow("no dash, no colon") << "20260320" << QDateTime();
        QTest::newRow("two colons") << "10:30:15" << QDateTime();
        // Has one dash like "03-20", but a character too many to be read as a month and day.
        QTest::newRow("one dash, six characters") << "03-20x" << QDateTime();
        // Two dashes, as in a full date, are not enough: the parts must also read as numbers.
        QTest::newRow("words") << "next-friday-noon" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
    }

    // Whether there is a date at all is compared first. For the rows that expect none, the check
    // before the second comparison keeps an empty optional from being dereferenced.
    void dateTexts()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> date = UrlSchemeTasks::dateFromURLText(text, kNow);
        QCOMPARE(date.has_value(), expected.isValid());
        if (date)
            QCOMPARE(*date, expected);
    }

    void theTitles_data()
    {
        QTest::addColumn<std::optional<QString>>("multiple");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("titles");
        // Splitting gives " Call Anna\t", a piece with just the carriage return, and the second
        // title with blanks around it. After trimming, the middle piece is empty and is dropped,
        // which leaves two titles.
        const QString lines = QStringLiteral(" Call Anna\t\n\r\n  Book the flight \u2028");
        QTest::newRow("one per line")
            << std::optional<QString>("1") << lines << QStringList{"Call Anna", "Book the flight"};
        // The value "1" turns splitting on; "2" and "yes" do not. An unsplit title keeps its line
        // breaks and outer blanks as they came.
        QTest::newRow("multiple 2") << std::optional<QString>("2") << lines << QStringList{lines};
        QTest::newRow("multiple as a word")
            << std::optional<QString>("yes") << lines << QStringList{lines};
        QTest::newRow("no multiple") << std::optional<QString>() << lines << QStringList{lines};
        // Splitting can leave no title at all, whereas an empty title that is not split still
        // gives a list with one empty entry, as the row below shows.
        QTest::newRow("only blank lines")
            << std::optional<QString>("1") << QString(" \n\t\n") << QStringList{};
        QTest::newRow("an empty title") << std::optional<QString>() << QString() << QStringList{""};
    }

    void theTitles()
    {
        QFETCH(std::optional<QString>, multiple);
        QFETCH(QString, title);
        QFETCH(QStringList, titles);
        UrlAddParameters parameters;
        parameters.title = title;
        parameters.multiple = multiple;
        QCOMPARE(UrlSchemeTasks::titles(parameters), titles);
    }

    void titlesAreCapped()
    {
        UrlAddParameters parameters;
        parameters.multiple = QStringLiteral("1");
        QStringList many;
        for (int i = 0; i < 250; ++i)
            many << QStringLiteral("Task %1").arg(i);
        parameters.title = many.join(QLatin1Char('\n'));
        // The message is expected, so it is kept out of the log. QtTest also fails the test if no
        // such warning comes, so this line checks that the cut is reported.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("250 titles")));
        const QStringList titles = UrlSchemeTasks::titles(parameters);
        QCOMPARE(titles.size(), UrlSchemeTasks::kMaxTitles);
        // Numbering starts at 0, so "Task 99" is the hundredth title: the first ones are kept and
        // the rest dropped.
        QCOMPARE(titles.last(), QStringLiteral("Task 99"));

        // With splitting off, the rest of this test looks at the length of one title.
        parameters.multiple.reset();
        parameters.title = QString(5000, QLatin1Char('x'));
        QCOMPARE(UrlSchemeTasks::titles(parameters).first().size(),
                 UrlSchemeTasks::kMaxTitleLength);

        // The cap falls inside an emoji (two UTF-16 units): the emoji goes whole.
        parameters.title = QString(999, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") +
                           QStringLiteral("tail");
        // The emoji takes units 1000 and 1001. Cutting between them would leave half a surrogate
        // pair, so the result is one unit shorter than the cap.
        QCOMPARE(UrlSchemeTasks::titles(parameters).first(), QString(999, QLatin1Char('a')));
        // These are two surrogate pairs with a joiner between them, five UTF-16 units that count
        // as one character. Behind "ab", a limit of 5 falls inside it and the cut goes back to 2;
        // a limit of 7 is the full length and keeps everything.
        const QString family = QString::fromUtf8("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
        QCOMPARE(UrlSchemeTasks::cutAtCharacterBoundary(QStringLiteral("ab") + family, 5),
                 QStringLiteral("ab"));
        QCOMPARE(UrlSchemeTasks::cutAtCharacterBoundary(QStringLiteral("ab") + family, 7),
                 QStringLiteral("ab") + family);
    }

    // The stored scale runs the other way, as in iCalendar: 1 is the highest, 9 the lowest and 0
    // means none. Text that cannot be used gives no value, which differs from the explicit 0 of
    // the first row.
    void priorities_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<std::optional<int>>("priority");
        QTest::newRow("0 none") << std::optional<QString>("0") << std::optional<int>(0);
        QTest::newRow("1 low") << std::optional<QString>("1") << std::optional<int>(9);
        QTest::newRow("2 medium") << std::optional<QString>("2") << std::optional<int>(5);
        QTest::newRow("3 high") << std::optional<QString>("3") << std::optional<int>(1);
        // A leading plus sign is read as part of the number, and values above 3 count as high.
        QTest::newRow("7 high") << std::optional<QString>("+7") << std::optional<int>(1);
        QTest::newRow("negative") << std::optional<QString>("-1") << std::optional<int>();
        QTest::newRow("a word") << std::optional<QString>("high") << std::optional<int>();
        // The text is not trimmed first, so a blank before a good digit is refused.
        QTest::newRow("a blank") << std::optional<QString>(" 2") << std::optional<int>();
        QTest::newRow("empty") << std::optional<QString>("") << std::optional<int>();
        QTest::newRow("absent") << std::optional<QString>() << std::optional<int>();
    }

    void priorities()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(std::optional<int>, priority);
        QCOMPARE(UrlSchemeTasks::storePriority(value), priority);
    }

    void notesAndSubtasks_data()
    {
        QTest::addColumn<std::optional<QString>>("notes");
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<std::optional<QString>>("subtasks");
        QTest::addColumn<std::optional<QString>>("expected");
        const std::optional<QString> none;
        QTest::newRow("url alone") << none << std::optional<QString>("https://example.org/a?b=1")
                                   << none << std::optional<QString>("https://example.org/a?b=1");
        // An empty line separates the notes from the address; when there are no notes, the address
        // stands alone, without it.
        QTest::newRow("notes and url")
            << std::optional<QString>("Read this") << std::optional<QString>("https://example.org")
            << none << std::optional<QString>("Read this\n\nhttps://example.org");
        // Each subtask is trimmed and gets an open check box; the empty line between them gives no
        // subtask.
        QTest::newRow("notes and subtasks")
            << std::optional<QString>("Party") << none
            << std::optional<QString>("Cake\n\n  Balloons ")
            << std::optional<QString>("Party\n\n[ ] Cake\n[ ] Balloons");
        // With no notes before them, the subtasks still start with a line break, one fewer than
        // after "Party".
        QTest::newRow("subtasks alone") << none << none << std::optional<QString>("Cake")
                                        << std::optional<QString>("\n[ ] Cake");
        // Present but empty parameters give no notes at all, not an empty text.
        QTest::newRow("empty values") << std::optional<QString>("") << std::optional<QString>("")
                                      << std::optional<QString>(" \n ") << none;
    }

    void notesAndSubtasks()
    {
        QFETCH(std::optional<QString>, notes);
        QFETCH(std::optional<QString>, url);
        QFETCH(std::optional<QString>, subtasks);
        QFETCH(std::optional<QString>, expected);
        UrlAddParameters parameters;
        parameters.notes = notes;
        parameters.url = url;
        parameters.subtasks = subtasks;
        QCOMPARE(UrlSchemeTasks::reminderForTitle("T", parameters, kNow).notes, expected);
    }

    // A query entry is written "name=value" and the expected text has the form made by describe().
    // matchDueDate and alertTime are the two settings that decide on an alarm when the request
    // does not ask for one.
    void datesAndAlarms_data()
    {
        QTest::addColumn<QStringList>("query");
        QTest::addColumn<bool>("matchDueDate");
        QTest::addColumn<QString>("alertTime");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a due day rings at the alert time")
            << QStringList{"due=2026-03-20"} << true << "09:00"
            << "2026-03-20 00:00:00 / - / 03-20 09:00:00";
        QTest::newRow("a due day, no alert time") << QStringList{"due=2026-03-20"} << true << ""
                                                  << "2026-03-20 00:00:00 / - / ";
        // An alert time that cannot be read still gives an alarm, at the start of the day, unlike
        // the empty one above, which gives none.
        QTest::newRow("a due day, alert time unreadable")
            << QStringList{"due=2026-03-20"} << true << "nine"
            << "2026-03-20 00:00:00 / - / 03-20 00:00:00";
        QTest::newRow("setting off, no alarm asked")
            << QStringList{"due=2026-03-20 14:45"} << false << "09:00"
            << "2026-03-20 14:45:00 / - / ";
        // alarm=0 does not switch the alarm off; it acts as if it were absent. As the due date has
        // a time, the alarm rings then and not at 09:00.
        QTest::newRow("alarm 0 leaves it to the setting")
            << QStringList{"due=2026-03-20 14:45", "alarm=0"} << true << "09:00"
            << "2026-03-20 14:45:00 / - / 03-20 14:45:00";
        QTest::newRow("alarm asked, setting off")
            << QStringList{"due=2026-03-20 14:45", "alarm=1"} << false << "09:00"
            << "2026-03-20 14:45:00 / - / 03-20 14:45:00";
        QTest::newRow("an alarm needs a date") << QStringList{"alarm=1"} << true << "09:00"
                                               << "- / - / ";
        QTest::newRow("a start before the due date")
            << QStringList{"due=2026-03-20 14:45", "start=2026-03-19 08:00"} << false << "09:00"
            << "2026-03-20 14:45:00 / 2026-03-19 08:00:00 / ";
        // A start later than the due date is pulled back to it, so the start never follows the due
        // date.
        QTest::newRow("a start after the due date")
            << QStringList{"due=2026-03-20 14:45", "start=2026-03-21"} << false << "09:00"
            << "2026-03-20 14:45:00 / 2026-03-20 14:45:00 / ";
        QTest::newRow("a start that does not read")
            << QStringList{"due=2026-03-20 14:45", "start=soon"} << false << "09:00"
            << "2026-03-20 14:45:00 / - / ";
        // An unreadable due date is not replaced by dueAfter, and the valid start is ignored too.
        // An unreadable start, as in the row above, costs just the start.
        QTest::newRow("a due date that does not read ends the dates")
            << QStringList{"due=soon", "dueAfter=30", "start=2026-03-19"} << true << "09:00"
            << "- / - / ";
        QTest::newRow("90 minutes from now") << QStringList{"dueAfter=90"} << true << "09:00"
                                             << "2026-03-15 12:00:00 / - / 03-15 12:00:00";
        // Fractions of a minute count: 1.5 is 90 seconds, which takes 10:30:00 to 10:31:30.
        QTest::newRow("a minute and a half from now")
            << QStringList{"dueAfter=1.5"} << false << "09:00"
            << "2026-03-15 10:31:30 / - / ";
        // 810 minutes are 13 hours 30, which lands exactly on midnight. That is a moment with a
        // time, not a day without one, so the alarm rings at 00:00 and not at the alert time.
        QTest::newRow("minutes to midnight keep midnight")
            << QStringList{"dueAfter=810"} << true << "09:00"
            << "2026-03-16 00:00:00 / - / 03-16 00:00:00";
        // A dueAfter that is present without a number ends the dates as an unreadable due date
        // does, so the start is not used as the due date.
        QTest::newRow("empty minutes give no dates")
            << QStringList{"dueAfter=", "start=2026-03-19"} << true << "09:00"
            << "- / - / ";
        QTest::newRow("a start alone is the due date too")
            << QStringList{"start=2026-03-19"} << true << "08:15"
            << "2026-03-19 00:00:00 / 2026-03-19 00:00:00 / 03-19 08:15:00";
        // 02:30 on 29 March 2026 does not exist in Berlin: it is the moment after the gap.
        QTest::newRow("a due time the clocks skip")
            << QStringList{"due=2026-03-29 02:30"} << true << "09:00"
            << "2026-03-29 03:30:00 / - / 03-29 03:30:00";
        QTest::newRow("an alert time the clocks skip")
            << QStringList{"due=2026-03-29"} << true << "02:30"
            << "2026-03-29 00:00:00 / - / 03-29 03:30:00";
        // Two saved locations have this title; the coordinates show that the first was used. Its
        // radius 0 is replaced by 100.
        QTest::newRow("a saved location, radius 0")
            << QStringList{"location=Office"} << true << "09:00"
            << "- / - / Office 52.52,13.405 r100 arrive";
        QTest::newRow("a location with a date")
            << QStringList{"location=Gym", "due=2026-03-20 18:00"} << false << "09:00"
            << "2026-03-20 18:00:00 / - / Gym 48.1,11.6 r150 leave";
        // The title must match exactly, letter case included; otherwise no alarm is made.
        QTest::newRow("a location name in other letters")
            << QStringList{"location=office"} << true << "09:00"
            << "- / - / ";
        // A missing radius is not treated like a radius of 0: the entry is passed over and no
        // alarm is made.
        QTest::newRow("a location without its radius")
            << QStringList{"location=Shed"} << true << "09:00"
            << "- / - / ";
    }

    void datesAndAlarms()
    {
        QFETCH(QStringList, query);
        QFETCH(bool, matchDueDate);
        QFETCH(QString, alertTime);
        QFETCH(QString, expected);
        JVUser::shared().setValue(SettingsKey::alertMatchDueDate, matchDueDate);
        JVUser::shared().setValue(SettingsKey::alertTimeString, alertTime);
        UrlAddParameters parameters;
        // Splits at the first equals sign and keeps the rest as the value. "dueAfter=" therefore
        // sets an empty value, which is not the same as leaving the parameter out.
        for (const QString &item : query) {
            const QString name = item.section(QLatin1Char('='), 0, 0);
            const QString value = item.section(QLatin1Char('='), 1);
            // A name that is none of the four listed goes to the location, so a misspelt name in a
            // row would quietly test something else.
            std::optional<QString> *field = name == "due"        ? &parameters.due
                                            : name == "dueAfter" ? &parameters.dueAfter
                                            : name == "start"    ? &parameters.start
                                            : name == "alarm"    ? &parameters.alarm
                                                                 : &parameters.location;
            *field = value;
        }
        const calstore::Reminder reminder = UrlSchemeTasks::reminderForTitle("T", parameters, kNow);
        // Comes before the comparison because QCOMPARE returns from the function when it fails,
        // and the alert time would then stay set for later tests.
        JVUser::shared().remove(SettingsKey::alertTimeString);
        QCOMPARE(describe(reminder), expected);
    }

    // --- the action on a store

    void titlesAreAddedASecondApart()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        auto sounds = std::make_shared<SoundLog>();
        NotificationServices::install(sounds);
        WriterSession session(QStringLiteral("basic"), kNow);
        Completion completion;
        UrlAddParameters parameters;
        // The empty line must not use up a turn: the second title is due one second after the
        // first, not two.
        parameters.title = QStringLiteral("Call Anna\n\nBook the flight\nPack");
        parameters.multiple = QStringLiteral("1");
        parameters.list = QStringLiteral("work");
        parameters.priority = QStringLiteral("2");
        StoreWriter::shared().addTaskFromURL(parameters, completion.callback());

        const QString work = session.vdir().path("home/work");
        // The first task is written during the call itself; the later ones wait for the session's
        // time to move.
        QVERIFY(!icsWith(work, "SUMMARY:Call Anna").isEmpty());
        QVERIFY(icsWith(work, "SUMMARY:Book the flight").isEmpty());
        // The completion reports once for the whole request, after the last title, so nothing may
        // have come yet.
        QCOMPARE(completion.calls, 0);
        session.advance(1.0);
        QVERIFY(!icsWith(work, "SUMMARY:Book the flight").isEmpty());
        QVERIFY(icsWith(work, "SUMMARY:Pack").isEmpty());
        session.advance(1.0);
        const QByteArray last = icsWith(work, "SUMMARY:Pack");
        QCOMPARE(linesNamed(last, "PRIORITY"), QStringList{"PRIORITY:5"});
        QCOMPARE(completion.calls, 1);
        QVERIFY(completion.success);
        QCOMPARE(linesNamed(last, "UID"), QStringList{"UID:" + completion.identifier});
        // Three tasks make one sound, not three.
        QCOMPARE(sounds->effects, QList<int>{2});
        NotificationServices::install(nullptr);
    }

    void theCompletionGetsTheLastTaskSaved()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        WriterSession session(QStringLiteral("basic"), kNow);
        AlertLog alerts;
        Completion completion;
        UrlAddParameters parameters;
        parameters.title = QStringLiteral("Saved\nRefused");
        parameters.multiple = QStringLiteral("1");
        parameters.list = QStringLiteral("Inbox");
        StoreWriter::shared().addTaskFromURL(parameters, completion.callback());
        const QString inbox = session.vdir().path("home/inbox");
        // The folder is locked after the call has already written "Saved" and before the second
        // title's turn, so exactly one of the two saves fails.
        ReadOnlyFolder readOnly(inbox);
        // If the folder still took files, the second save would succeed and the checks below would
        // fail for a reason outside the program.
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only");
        session.advance(1.0);
        QCOMPARE(completion.calls, 1);
        // One saved task is enough for success, and the identifier is that of "Saved", not of the
        // later title that was refused.
        QVERIFY(completion.success);
        QVERIFY(icsWith(inbox, "SUMMARY:Refused").isEmpty());
        QCOMPARE(linesNamed(icsWith(inbox, "SUMMARY:Saved"), "UID"),
                 QStringList{"UID:" + completion.identifier});
        // Another second passes so that a late alert would also be seen. A request that saved
        // something shows none.
        session.advance(1.0);
        QCOMPARE(alerts.count(), 0);
    }

    void whenEverySaveFailsOneAlertAndNoSound()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        auto sounds = std::make_shared<SoundLog>();
        NotificationServices::install(sounds);
        WriterSession session(QStringLiteral("basic"), kNow);
        AlertLog alerts;
        Completion completion;
        // Unlike the test above, the folder is locked before the call, so the first title fails as
        // well.
        ReadOnlyFolder readOnly(session.vdir().path("home/inbox"));
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only");
        UrlAddParameters parameters;
        parameters.title = QStringLiteral("One\nTwo");
        parameters.multiple = QStringLiteral("1");
        parameters.list = QStringLiteral("Inbox");
        StoreWriter::shared().addTaskFromURL(parameters, completion.callback());
        // The second title is tried at one second; the extra half leaves room behind it.
        session.advance(1.5);
        QCOMPARE(completion.calls, 1);
        QVERIFY(!completion.success);
        QVERIFY(completion.identifier.isEmpty());
        // Two failed saves give one alert for the whole request.
        QCOMPARE(alerts.count(), 1);
        QVERIFY(sounds->effects.isEmpty());
        NotificationServices::install(nullptr);
    }

    // The two requests end differently: without a title the completion is called with false, while
    // blank lines under multiple=1 give an empty list of titles and the completion is not called.
    void withoutATitleOrWithBlankLinesNothingIsMade()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        WriterSession session(QStringLiteral("basic"), kNow);
        // Comparing the whole folder with its earlier state would show a changed file as well as a
        // new one.
        const QMap<QString, QByteArray> before = icsFiles(session.vdir().path("home/inbox"));
        Completion completion;
        UrlAddParameters parameters;
        parameters.notes = QStringLiteral("No title");
        StoreWriter::shared().addTaskFromURL(parameters, completion.callback());
        QCOMPARE(completion.calls, 1);
        QVERIFY(!completion.success);

        parameters.title = QStringLiteral(" \n ");
        parameters.multiple = QStringLiteral("1");
        StoreWriter::shared().addTaskFromURL(parameters, completion.callback());
        session.advance(2.0);
        // Still 1, from the first request: the second one added no call, even after two seconds.
        QCOMPARE(completion.calls, 1);
        QCOMPARE(icsFiles(session.vdir().path("home/inbox")), before);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in this .cpp and
// not in a header.
JV_TEST_MAIN(TestUrlSchemeTasks)
#include "tst_urlschemetasks.moc"
