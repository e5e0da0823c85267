// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/share/ShareDefaults.h"
#include "extensions/share/ShareInput.h"
#include "extensions/share/ShareLists.h"
#include "extensions/share/ShareReminder.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "testmain/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

using namespace jv;

Q_DECLARE_METATYPE(jv::ShareInput)

namespace {

QString key(SettingsKey k)
{
    return settingsKeyName(k);
}

QString describe(const std::optional<calstore::DateComponents> &components)
{
    if (!components)
        return QStringLiteral("-");
    if (components->isDateOnly())
        return components->date().toString(Qt::ISODate);
    return components->toDateTime().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
}

QString alarmOf(const calstore::Reminder &reminder)
{
    if (reminder.alarms.isEmpty())
        return QStringLiteral("-");
    return reminder.alarms.first().absoluteDate->toLocalTime().toString(
        QStringLiteral("yyyy-MM-ddTHH:mm"));
}

calstore::Calendar list(const QString &identifier, const QString &title)
{
    calstore::Calendar calendar;
    calendar.calendarIdentifier = identifier;
    calendar.title = title;
    return calendar;
}

} // namespace

class TestShareRules : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Defaults> m_suite;

private slots:
    void init()
    {
        m_suite = std::make_unique<Defaults>(m_dir.filePath(QStringLiteral("suite.sqlite")));
        for (const QString &name : m_suite->dictionaryRepresentation().keys())
            m_suite->removeObjectForKey(name);
    }

    // Columns: the defaults record, the alert switch and time, the day of sending; the due
    // date, start date and alarm that result (local wall-clock times).
    void newTaskDefaults_data()
    {
        QTest::addColumn<QVariant>("record");
        QTest::addColumn<bool>("alertOn");
        QTest::addColumn<QString>("alertTime");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("alarm");
        const QDateTime sunday = QDateTime(QDate(2026, 3, 15), QTime(10, 30));
        const QDateTime beforeTheSwitch = QDateTime(QDate(2026, 3, 28), QTime(16, 0));
        const auto record = [](int due, const char *dueTime, int start, const char *startTime) {
            return QVariant(QVariantMap{{"dueDate", due},
                                        {"dueTime", dueTime},
                                        {"startDate", start},
                                        {"startTime", startTime},
                                        {"list", "L1"}});
        };
        QTest::newRow("no record, even with the alert on")
            << QVariant() << true << "09:00" << sunday << "-"
            << "-"
            << "-";
        QTest::newRow("today all day, alarm at the alert time")
            << record(0, "00:00", -100, "") << true << "09:00" << sunday << "2026-03-15"
            << "2026-03-15"
            << "2026-03-15T09:00";
        QTest::newRow("tomorrow 14:30 across the clock change")
            << record(1, "14:30", -100, "") << true << "09:00" << beforeTheSwitch
            << "2026-03-29T14:30"
            << "2026-03-29T14:30"
            << "2026-03-29T14:30";
        QTest::newRow("all-day due, timed start of its own")
            << record(2, "00:00", 0, "08:00") << true << "09:00" << sunday << "2026-03-17"
            << "2026-03-15T08:00"
            << "2026-03-17T09:00";
        QTest::newRow("a start at midnight is timed; no due, no alarm")
            << record(-100, "", 0, "00:00") << true << "09:00" << sunday << "-"
            << "2026-03-15T00:00"
            << "-";
        QTest::newRow("a due time that does not parse sets no due")
            << record(3, "", 0, "08:00") << true << "09:00" << sunday << "-"
            << "2026-03-15T08:00"
            << "-";
        QTest::newRow("00:30 is a time of day: the alarm is at the due moment")
            << record(0, "00:30", -100, "") << true << "09:00" << sunday << "2026-03-15T00:30"
            << "2026-03-15T00:30"
            << "2026-03-15T00:30";
        QTest::newRow("all-day due without an alert time: no alarm")
            << record(-1, "00:00", -100, "") << true << "" << sunday << "2026-03-14"
            << "2026-03-14"
            << "-";
        QTest::newRow("the alert switch off")
            << record(0, "14:30", -100, "") << false << "09:00" << sunday << "2026-03-15T14:30"
            << "2026-03-15T14:30"
            << "-";
    }

    void newTaskDefaults()
    {
        QFETCH(QVariant, record);
        QFETCH(bool, alertOn);
        QFETCH(QString, alertTime);
        QFETCH(QDateTime, now);
        QFETCH(QString, due);
        QFETCH(QString, start);
        QFETCH(QString, alarm);
        m_suite->setValue(key(SettingsKey::jvNewTaskDefault), record);
        m_suite->setBool(key(SettingsKey::alertMatchDueDate), alertOn);
        m_suite->setString(key(SettingsKey::alertTimeString), alertTime);
        calstore::Reminder reminder;
        ShareDefaults::applyNewTaskDefaults(reminder, *m_suite, now);
        QCOMPARE(describe(reminder.dueDateComponents), due);
        QCOMPARE(describe(reminder.startDateComponents), start);
        QCOMPARE(alarmOf(reminder), alarm);
        QVERIFY(reminder.alarms.size() <= 1);
    }

    void offeredLists_data()
    {
        QTest::addColumn<QVariant>("order");
        QTest::addColumn<QVariant>("map");
        QTest::addColumn<QVariant>("defaultList");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("preselected");
        const QVariantMap map{{"L-home", "cal-home"}, {"L-work", "cal-work"}, {"L-gone", "cal-x"}};
        QTest::newRow("never saved: every list")
            << QVariant() << QVariant() << QVariant() << QStringList{"Inbox", "Work", "Home"} << 0;
        QTest::newRow("empty order: every list")
            << QVariant(QStringList()) << QVariant(map) << QVariant()
            << QStringList{"Inbox", "Work", "Home"} << 0;
        QTest::newRow("the saved order, the default preselected")
            << QVariant(QStringList{"L-work", "L-gone", "L-unmapped", "L-home"}) << QVariant(map)
            << QVariant(QVariantMap{{"list", "L-home"}}) << QStringList{"Work", "Home"} << 1;
        QTest::newRow("a default that is not offered: the first")
            << QVariant(QStringList{"L-work"}) << QVariant(map)
            << QVariant(QVariantMap{{"list", "L-home"}}) << QStringList{"Work"} << 0;
    }

    void offeredLists()
    {
        QFETCH(QVariant, order);
        QFETCH(QVariant, map);
        QFETCH(QVariant, defaultList);
        QFETCH(QStringList, offered);
        QFETCH(int, preselected);
        m_suite->setValue(key(SettingsKey::jvListOrder), order);
        m_suite->setValue(key(SettingsKey::jvCalendarIdentifiersLocal), map);
        m_suite->setValue(key(SettingsKey::jvNewTaskDefault), defaultList);
        const QList<calstore::Calendar> store{list("cal-inbox", "Inbox"), list("cal-work", "Work"),
                                              list("cal-home", "Home")};
        const QList<calstore::Calendar> lists = ShareLists::offeredLists(store, *m_suite);
        QStringList titles;
        for (const calstore::Calendar &each : lists)
            titles << each.title;
        QCOMPARE(titles, offered);
        QCOMPARE(ShareLists::defaultListIndex(lists, *m_suite),
                 std::optional<qsizetype>(preselected));
    }

    void commandLines_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("help");
        QTest::newRow("options") << QStringList{"--title",     "T",      "--url",
                                                "https://e.x", "--text", "sel"}
                                 << "T"
                                 << "https://e.x"
                                 << "sel" << false;
        QTest::newRow("after -- everything is content")
            << QStringList{"--", "--help", "https://e.x/a?b=1", "more"} << ""
            << "https://e.x/a?b=1"
            << "--help\nmore" << false;
        QTest::newRow("help before --") << QStringList{"--help"} << ""
                                        << ""
                                        << "" << true;
        QTest::newRow("text that is no address") << QStringList{"--", "look at this"} << ""
                                                 << ""
                                                 << "look at this" << false;
    }

    void commandLines()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, title);
        QFETCH(QString, url);
        QFETCH(QString, text);
        QFETCH(bool, help);
        const ShareInput input = ShareInputs::parse(arguments);
        QVERIFY2(input.error.isEmpty(), qPrintable(input.error));
        QCOMPARE(input.title, title);
        QCOMPARE(input.url, url);
        QCOMPARE(input.text, text);
        QCOMPARE(input.help, help);
    }

    // "Open with" on a file: a text file shares its text, with its first line as the title;
    // any other file, or one that cannot be a task's text, stays the address it was.
    void sharedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("a text file")
            << "list.txt" << QByteArray("\r\nCall Ana\r\nabout the 12th\r\n") << "Call Ana"
            << "Call Ana\nabout the 12th";
        QTest::newRow("not UTF-8") << "latin.txt" << QByteArray("caf\xe9 au lait\n") << ""
                                   << "";
        QTest::newRow("an image") << "dot.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                  << ""
                                  << "";
        QTest::newRow("too long") << "long.txt"
                                  << QByteArray(int(ShareInputs::kMaxTextFileBytes) + 1, 'a') << ""
                                  << "";
        QTest::newRow("only blanks") << "blank.txt" << QByteArray(" \n\n ") << ""
                                     << "";
    }

    void sharedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QTemporaryDir folder;
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        file.close();
        const QString address = QUrl::fromLocalFile(file.fileName()).toString(QUrl::FullyEncoded);
        ShareInput input = ShareInputs::parse({"--", address});
        QCOMPARE(input.url, address);
        ShareInputs::readLocalTextFile(input);
        QCOMPARE(input.title, title);
        QCOMPARE(input.text, text);
        QCOMPARE(input.url, text.isEmpty() ? address : QString());
    }

    // A folder named like a text file, and an address on the web, are never read.
    void sharedAddressesThatAreNoTextFile()
    {
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("notes.txt")));
        for (const QString &address :
             {QUrl::fromLocalFile(folder.filePath(QStringLiteral("notes.txt"))).toString(),
              QStringLiteral("https://e.x/notes.txt")}) {
            ShareInput input = ShareInputs::parse({"--", address});
            ShareInputs::readLocalTextFile(input);
            QCOMPARE(input.url, QUrl(address).toString(QUrl::FullyEncoded));
            QVERIFY(input.text.isEmpty());
        }
    }

    void wrongCommandLines()
    {
        QVERIFY(!ShareInputs::parse({"--url", "not an address"}).error.isEmpty());
        QVERIFY(!ShareInputs::parse({"--colour", "red"}).error.isEmpty());
        QVERIFY(!ShareInputs::parse({"--title"}).error.isEmpty());
    }

    // Shared text is text: it never turns into subtasks or per-item data.
    void sharedTextStaysText()
    {
        ShareInput shared;
        shared.url = QStringLiteral("https://e.x");
        shared.text = QStringLiteral("[ ] buy\n..jv3[{}]jv3");
        const QString notes = ShareReminder::notes(shared);
        QVERIFY(notes.endsWith(QStringLiteral("\n\nhttps://e.x")));
        QVERIFY(!notes.contains(QStringLiteral("\n[ ] ")) &&
                !notes.startsWith(QStringLiteral("[ ] ")));
        QVERIFY(!notes.contains(QStringLiteral("..jv3[")));
        shared.text.clear();
        QCOMPARE(ShareReminder::notes(shared), QStringLiteral("https://e.x"));
    }
};

JV_TEST_MAIN(TestShareRules)
#include "tst_sharerules.moc"
