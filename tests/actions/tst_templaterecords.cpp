// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "actions/TemplateRecords.h"
#include "model/JVUser.h"
#include "storewriter/StoreWriter.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace jv;
using namespace jv::test;

namespace {

// Sets just the three fields the binding tests vary; the others keep the defaults of List.
List reminderList(const QString &identifier, const QString &title, ListType type = ListType::Single)
{
    List list;
    list.identifier = identifier;
    list.title = title;
    list.type = type;
    return list;
}

} // namespace

// The template records: their tasks as the .ics files another program reads, the share link
// and its import.
class TestTemplateRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void defaultsAndTexts()
    {
        // The order counts, as the templates are looked up by position.
        const QVariantList defaults = TemplateRecords::defaultTemplates();
        QCOMPARE(defaults.size(), 2);
        QCOMPARE(TemplateRecords::title(defaults.at(0).toMap()), QStringLiteral("Daily Routine"));
        QCOMPARE(TemplateRecords::title(defaults.at(1).toMap()), QStringLiteral("Weekdays"));
        QCOMPARE(TemplateRecords::tasks(defaults.at(0).toMap())->size(), 3);
        QCOMPARE(TemplateRecords::tasksCountText(1), QStringLiteral("1 Task"));
        QCOMPARE(TemplateRecords::tasksCountText(2), QStringLiteral("2 Tasks"));
        // No tasks give an empty text, not "0 Tasks". QString() equals any empty string in this
        // comparison.
        QCOMPARE(TemplateRecords::tasksCountText(0), QString());
    }

    // Each template task is written from the Templates menu (minutes from now) on Sunday
    // 15 March 2026 at 14:10 in Berlin, the day counted from that day's start.
    void templateTaskToVtodo_data()
    {
        // "property" names the content line to look up. "line" has three forms: a text starting
        // with ":" is only the end of that line, an empty one means the property must be absent,
        // and anything else is the complete line.
        QTest::addColumn<QVariantMap>("task");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("line");
        // dueDate counts days from 15 March, so 1 is 16 March. Only the value is compared, which
        // leaves the parameters between DUE and the colon open.
        QTest::newRow("due tomorrow 09:30")
            << QVariantMap{{"dueDate", 1}, {"dueTime", "09:30"}} << "DUE"
            << ":20260316T093000";
        // Day 2 is 17 March. Midnight stands for "no time", hence a VALUE=DATE line without a time
        // part, compared in full.
        QTest::newRow("00:00 is a day without time")
            << QVariantMap{{"dueDate", 2}, {"dueTime", "00:00"}} << "DUE"
            << "DUE;VALUE=DATE:20260317";
        // iCalendar priorities end at 9, so a larger number in a record is brought down to it.
        QTest::newRow("priority 12 becomes 9") << QVariantMap{{"priority", 12}} << "PRIORITY"
                                               << "PRIORITY:9";
        // Counted from the moment of adding, not from the start of the day: 14:10 plus 30 minutes
        // is 14:40 in Berlin, an hour ahead of UTC on that date, so the line ends in
        // 20260315T134000Z. The minutes are text in the record, whereas priority is a number.
        QTest::newRow("an alert 30 minutes after adding")
            << QVariantMap{{"alertAfter", "30"}} << "TRIGGER"
            << QStringLiteral("TRIGGER;VALUE=DATE-TIME:") +
                   localTime(2026, 3, 15, 14, 40)
                       .toUTC()
                       .toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        // The start would be 17 March 10:00, after the due date of 16 March 09:30. It takes over
        // the due date's day and time, not just the day.
        QTest::newRow("a start after the due date starts on it")
            << QVariantMap{{"startDate", 2},
                           {"startTime", "10:00"},
                           {"dueDate", 1},
                           {"dueTime", "09:30"}}
            << "DTSTART"
            << ":20260316T093000";
        QTest::newRow("a start without a due date is dropped")
            << QVariantMap{{"startDate", 1}, {"startTime", "10:00"}, {"dueDate", -100}} << "DTSTART"
            << "";
    }

    void templateTaskToVtodo()
    {
        QFETCH(QVariantMap, task);
        QFETCH(QString, property);
        QFETCH(QString, line);
        // The session's time is the "now" that the alert row counts from.
        ActionSession s(localTime(2026, 3, 15, 14, 10));
        const std::optional<calstore::Calendar> inbox =
            JVDB::shared().calendarForListIdentifier(s.listIdentifier(kInbox));
        QVERIFY(inbox);
        // Added here so the rows needn't repeat it; the same title finds the written file below.
        task.insert(QStringLiteral("taskTitle"), QStringLiteral("From the template"));
        // The day passed is midnight of 15 March, while the session stands at 14:10. Day offsets
        // count from the former and alert minutes from the latter, so mixing them up would fail
        // the alert row.
        const QString identifier =
            TemplateRecords::addTemplateTask(task, *inbox, localTime(2026, 3, 15), true);
        QVERIFY(!identifier.isEmpty());
        // The file is read only after the commit has succeeded.
        QVERIFY(StoreWriter::shared().commit());
        const QByteArray ics = s.inboxFile("SUMMARY:From the template");
        QVERIFY(!ics.isEmpty());
        // The trigger is searched for in the raw text of the whole file. That works without
        // unfolding because the line has 40 characters, well below the 75 octets at which
        // iCalendar lines are folded.
        if (property == QLatin1String("TRIGGER")) {
            QVERIFY2(ics.contains(line.toUtf8()), ics.constData());
            return;
        }
        const QString found = itemLine(ics, property);
        if (line.isEmpty())
            QCOMPARE(found, QString());
        else if (line.startsWith(QLatin1Char(':')))
            QVERIFY2(found.startsWith(property) && found.endsWith(line), qPrintable(found));
        else
            QCOMPARE(found, line);
    }

    // The link names the list by its title, has no line breaks, and decodes to the record.
    void shareLink()
    {
        // The record refers to its list by identifier, which means nothing to whoever receives the
        // link.
        const QVariantMap record{
            {"title", "Morning"},
            {"list", "list-7"},
            {"tasks", QVariantList{QVariantMap{{"taskTitle", "Stretch"}, {"priority", 5}}}}};
        // The caller supplies the lookup from identifier to title; here it knows only "list-7".
        const std::optional<QString> link =
            TemplateRecords::shareLink(record, [](const QString &identifier) {
                return identifier == QLatin1String("list-7") ? QStringLiteral("Work") : QString();
            });
        QVERIFY(link);
        QVERIFY(link->startsWith(QStringLiteral("jorvane3://template?data=")));
        QVERIFY(!link->contains(QLatin1Char('\n')));
        // Decodes the data by hand, without recordFromShareLink(), so that an error made alike in
        // writing and reading can't cancel itself out.
        const QByteArray json = QByteArray::fromBase64(
            link->mid(int(qstrlen(TemplateRecords::kShareLinkPrefix))).toLatin1());
        // Apart from the list, now a title, the record must arrive unchanged.
        QVariantMap expected = record;
        expected.insert(QStringLiteral("list"), QStringLiteral("Work"));
        // Both sides go through JSON, since the int 5 may come back from it as another number type
        // and the plain maps could then differ.
        QCOMPARE(QJsonDocument::fromJson(json).object().toVariantMap(),
                 QJsonDocument::fromVariant(expected).object().toVariantMap());
        QCOMPARE(TemplateRecords::recordFromShareLink(*link),
                 QJsonDocument::fromVariant(expected).object().toVariantMap());

        // A deleted list is shared as the empty text; a record without one keeps none.
        const std::optional<QString> gone =
            TemplateRecords::shareLink(record, [](const QString &) { return QString(); });
        // The key is still there with an empty text, which keeps a deleted list apart from a
        // record that never named one.
        QCOMPARE(TemplateRecords::recordFromShareLink(*gone)->value("list"), QVariant(QString()));
        QVariantMap noList = record;
        noList.remove(QStringLiteral("list"));
        // Asks for the key itself, as an empty value would not tell whether it is missing.
        QVERIFY(!TemplateRecords::recordFromShareLink(
                     *TemplateRecords::shareLink(noList, [](const QString &) { return QString(); }))
                     ->contains(QStringLiteral("list")));
    }

    void badLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::newRow("empty") << "jorvane3://template?data=";
        QTest::newRow("not base64") << "jorvane3://template?data=%%%";
        // Valid base64 and valid JSON, but a record has to be an object.
        QTest::newRow("an array") << QString::fromLatin1("jorvane3://template?data=" +
                                                         QByteArray("[1,2]").toBase64());
        // Decodes to the bare word title, which without quotes is no JSON value.
        QTest::newRow("not JSON") << QString::fromLatin1("jorvane3://template?data=" +
                                                         QByteArray("title").toBase64());
        // The byte 0xff never occurs in UTF-8, while the JSON around it is well formed, so the
        // encoding alone must be enough to refuse the link.
        QTest::newRow("not UTF-8") << QString::fromLatin1(
            "jorvane3://template?data=" + QByteArray("{\"t\":\"\xff\"}").toBase64());
    }

    void badLinks()
    {
        QFETCH(QString, link);
        QVERIFY(!TemplateRecords::recordFromShareLink(link));
    }

    // The import binds the title to the last reminder list of that title, never a smart list.
    void importBindsTheLastListOfTheTitle()
    {
        // Three lists are called "Work". Expecting "c" rules out both a search that stops at the
        // first match, "a", and one that takes the last entry whatever its type, "d".
        const QList<List> lists{reminderList("a", "Work"), reminderList("b", "Home"),
                                reminderList("c", "Work"),
                                reminderList("d", "Work", ListType::NewFilter)};
        QCOMPARE(TemplateRecords::boundToLists({{"list", "Work"}}, lists).value("list"),
                 QVariant(QStringLiteral("c")));
        // A title that no list has leaves the key in place with an empty text, so the record
        // doesn't keep a name that leads nowhere.
        QCOMPARE(TemplateRecords::boundToLists({{"list", "Gone"}}, lists).value("list"),
                 QVariant(QString()));
        QCOMPARE(TemplateRecords::boundToLists({{"list", ""}}, lists).value("list"),
                 QVariant(QString()));
        // A record without a list gets no key added by the binding.
        QVERIFY(!TemplateRecords::boundToLists({{"title", "x"}}, lists).contains("list"));
    }
};

JV_TEST_MAIN(TestTemplateRecords)
#include "tst_templaterecords.moc"
