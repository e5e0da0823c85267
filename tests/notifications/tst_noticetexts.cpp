// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "NoticeFixture.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/PerItemData.h"
#include "notifications/NoticeIdentifiers.h"
#include "notifications/NoticeTexts.h"
#include "platform/DateFormatter.h"

using namespace jv;
using namespace jv::test;

namespace {

// Checks the texts of a notice: priority mark, shortened notes, date line and the complete content
// of time and place notices, along with the end of the auto-snooze window. Expected dates are
// built with the same JVFormatter that the code under test receives, so the tests fix which format
// and which date are chosen and not the wording of a locale. Per-task data lives in one shared
// dictionary in JVUser, which is cleared before each test. These values name the formatter that a
// dateLine() row expects.
enum class Format { None, Relative, Time, Date, DateTime };

// The entries of all tasks share one dictionary under one key, so it is read, extended and written
// back whole; storing the new entry alone would drop the others.
void storeItemData(const JVItem &item, const QVariantMap &entry)
{
    QVariantMap all = JVUser::shared().dictionary(PerItemData::kKey);
    all.insert(PerItemData::entryKey(item), entry);
    JVUser::shared().setValue(PerItemData::kKey, all);
}

} // namespace

class TestNoticeTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // Runs before each row as well, so a task's own snooze values from one row cannot decide the
    // next.
    void init() { JVUser::shared().remove(PerItemData::kKey); }

    void priorityMarks_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<bool>("exchange");
        QTest::addColumn<QString>("mark");
        QTest::newRow("none") << 0 << false << QString();
        QTest::newRow("1") << 1 << false << QStringLiteral("!!! ");
        // 4 is the last priority with three marks; 5 has two and 9 has one. The trailing space
        // belongs to the mark, so that it can be put straight in front of a title.
        QTest::newRow("4") << 4 << false << QStringLiteral("!!! ");
        QTest::newRow("5") << 5 << false << QStringLiteral("!! ");
        QTest::newRow("9") << 9 << false << QStringLiteral("! ");
        QTest::newRow("exchange 2") << 2 << true << QStringLiteral("!!! ");
        // With the exchange flag, 5 and 9 get no mark at all, though 5 gives "!! " without it.
        QTest::newRow("exchange 5") << 5 << true << QString();
        QTest::newRow("exchange 9") << 9 << true << QString();
    }
    void priorityMarks()
    {
        QFETCH(int, priority);
        QFETCH(bool, exchange);
        QFETCH(QString, mark);
        QCOMPARE(priorityMark(priority, exchange), mark);
    }

    void notesLine_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("line");
        const QString fifty(50, u'n');
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("line breaks") << QStringLiteral("a\nb") << QStringLiteral("a b");
        // "\r\n" counts as one break and leaves one space, not two.
        QTest::newRow("crlf and three lines")
            << QStringLiteral("one\r\ntwo\nthree") << QStringLiteral("one two three");
        QTest::newRow("50 whole") << fifty << fifty;
        // Notes of up to 50 characters stay whole. From 51 on, the first 49 are kept and two dots
        // follow.
        QTest::newRow("51 cut") << fifty + u'x' << QString(49, u'n') + QStringLiteral("..");
        // An emoji with a skin tone is one character to the reader.
        const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
        // Each of these characters takes four QString units, so 51 of them are 204 units. The cut
        // must count what the reader sees: 49 whole emojis remain, none without its skin tone.
        QString emojis;
        for (int i = 0; i < 51; ++i)
            emojis += thumb;
        QString kept;
        for (int i = 0; i < 49; ++i)
            kept += thumb;
        QTest::newRow("51 emojis") << emojis << kept + QStringLiteral("..");
    }
    void notesLine()
    {
        QFETCH(QString, notes);
        QFETCH(QString, line);
        QCOMPARE(noticeNotesLine(notes), line);
    }

    void dateLine_data()
    {
        QTest::addColumn<QDateTime>("due");
        QTest::addColumn<QDateTime>("alert");
        // The enum is passed as an int, a type that QVariant knows without registration.
        QTest::addColumn<int>("format");
        QTest::addColumn<QDateTime>("shown");
        const QDateTime none;
        // A due time of 00:00 means a date without a time. The test's today is 15 December, so
        // this row expects the relative form; for tomorrow the plain date is expected.
        QTest::newRow("today 00:00")
            << at(2026, 12, 15) << at(2026, 12, 15, 8) << int(Format::Relative) << at(2026, 12, 15);
        // Due today with a time: the day goes without saying and the time is enough. Tomorrow at
        // 09:00 needs both.
        QTest::newRow("today 14:30") << at(2026, 12, 15, 14, 30) << at(2026, 12, 15, 8)
                                     << int(Format::Time) << at(2026, 12, 15, 14, 30);
        QTest::newRow("tomorrow 00:00")
            << at(2026, 12, 16) << at(2026, 12, 15, 8) << int(Format::Date) << at(2026, 12, 16);
        QTest::newRow("tomorrow 09:00") << at(2026, 12, 16, 9) << at(2026, 12, 15, 8)
                                        << int(Format::DateTime) << at(2026, 12, 16, 9);
        // Without a due date the alert takes its place, under the same rule: time alone for today,
        // date and time for another day.
        QTest::newRow("no due: alert today")
            << none << at(2026, 12, 15, 17, 45) << int(Format::Time) << at(2026, 12, 15, 17, 45);
        QTest::newRow("no due: alert next week")
            << none << at(2026, 12, 22, 7, 15) << int(Format::DateTime) << at(2026, 12, 22, 7, 15);
    }
    void dateLine()
    {
        QFETCH(QDateTime, due);
        QFETCH(QDateTime, alert);
        QFETCH(int, format);
        QFETCH(QDateTime, shown);
        JVItem task = alertTask(QStringLiteral("T"), alert);
        // 0 is how a task says that it has no due date.
        task.dueDateInt = due.isValid() ? toReferenceSeconds(due) : 0;
        const JVFormatter &formatter = JVFormatter::shared();
        QString expected;
        switch (Format(format)) {
        case Format::None:
            break;
        case Format::Relative:
            expected = formatter.dateOnlyRelativeFormatter().string(shown);
            break;
        case Format::Time:
            expected = formatter.timeFormatter().string(shown);
            break;
        case Format::Date:
            expected = formatter.dateOnlyFormatter().string(shown);
            break;
        case Format::DateTime:
            expected = formatter.dateTimeFormatter().string(shown);
            break;
        }
        // An empty expected text would match an empty result and prove nothing.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(noticeDateLine(task, alert, at(2026, 12, 15), formatter), expected);
        // Without a today to compare with there is no date line, whatever the dates are.
        QCOMPARE(noticeDateLine(task, alert, std::nullopt, formatter), QString());
    }

    void autoSnoozeWindow_data()
    {
        QTest::addColumn<QVariantMap>("own");
        QTest::addColumn<bool>("off");
        QTest::addColumn<int>("windowMinutes");
        // The window is minutes times repeats: 10 x 3 gives 30 minutes after the alert.
        QTest::newRow("settings 10 x 3") << QVariantMap() << false << 30;
        QTest::newRow("switched off") << QVariantMap() << true << 0;
        // The task's own 0 repeats win over the 3 in the settings, so the window closes at the
        // alert itself.
        QTest::newRow("own times 0")
            << QVariantMap{{QStringLiteral("AutoSnoozeTimes"), 0}} << false << 0;
        // Both own values replace the settings: 5 x 2 gives 10 minutes, not 30.
        QTest::newRow("own 5 x 2") << QVariantMap{{QStringLiteral("AutoSnoozeMinutes"), 5},
                                                  {QStringLiteral("AutoSnoozeTimes"), 2}}
                                   << false << 10;
    }
    void autoSnoozeWindow()
    {
        QFETCH(QVariantMap, own);
        QFETCH(bool, off);
        QFETCH(int, windowMinutes);
        const QDateTime alert = at(2026, 12, 15, 9);
        JVItem task = alertTask(QStringLiteral("S"), alert);
        if (!own.isEmpty())
            storeItemData(task, own);
        // In order: switched off, minutes, number of repeats.
        AutoSnoozeSettings settings{off, 10, 3};
        QCOMPARE(autoSnoozeEndDate(task, alert, settings), alert.addSecs(windowMinutes * 60));
    }

    void taskNoticeContentCarriesIdentity()
    {
        JVItem task = alertTask(QStringLiteral("T1"), at(2026, 12, 15, 9));
        task.priority = 5;
        task.realNotes = QStringLiteral("Buy\nmilk");
        const NoticeRequest request =
            taskNoticeContent(task,
                              {.alertDate = at(2026, 12, 15, 9),
                               .today = at(2026, 12, 15),
                               .soundFileName = QStringLiteral("Notify.wav")},
                              JVFormatter::shared());
        // The request goes by the external identifier, while "uuid" in userInfo below carries the
        // task's own, "T1".
        QCOMPARE(request.identifier, QStringLiteral("ext-T1"));
        QCOMPARE(request.title, QStringLiteral("!! Task T1"));
        QCOMPARE(request.body, QStringLiteral("Buy milk"));
        QCOMPARE(request.sound, QStringLiteral("Notify.wav"));
        QCOMPARE(request.categoryIdentifier, QString(NoticeIdentifiers::TaskCategory));
        QCOMPARE(request.userInfo.value(QStringLiteral("uuid")).toString(), QStringLiteral("T1"));
        QCOMPARE(request.userInfo.value(QStringLiteral("listIdentifier")).toString(),
                 QStringLiteral("L1"));
        // The subtitle depends on the formatter, so it is enough here that there is one.
        QVERIFY(!request.subtitle.isEmpty());
    }

    void locationNoticeBody()
    {
        JVItem task = locationTask(QStringLiteral("P"));
        task.calendarTitle = QStringLiteral("Errands");
        task.priority = 5;
        // A task without notes shows the title of its list as the body.
        QCOMPARE(locationNoticeContent(task, false, QStringLiteral("Notify.wav")).body,
                 QStringLiteral("Errands"));
        // The second argument is the exchange flag: with it, priority 5 leaves no mark in front of
        // the title.
        QCOMPARE(locationNoticeContent(task, true, QStringLiteral("Notify.wav")).title,
                 QStringLiteral("Place P"));
        // With the breaks turned into spaces this is 20 + 1 + 20 + 1 + 18 = 60 characters. The cut
        // keeps 49, which leaves 7 of the 18 c's.
        task.realNotes = QString(20, u'a') + u'\n' + QString(20, u'b') + u'\n' + QString(18, u'c');
        const NoticeRequest request =
            locationNoticeContent(task, false, QStringLiteral("Notify.wav"));
        QCOMPARE(request.title, QStringLiteral("!! Place P"));
        QCOMPARE(request.body, QString(20, u'a') + u' ' + QString(20, u'b') + u' ' +
                                   QString(7, u'c') + QStringLiteral(".."));
        QVERIFY(request.subtitle.isEmpty());
    }
};

JV_TEST_MAIN(TestNoticeTexts)
#include "tst_noticetexts.moc"
