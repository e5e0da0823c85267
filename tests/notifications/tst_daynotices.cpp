// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "NoticeFixture.h"
#include "notifications/DayNotices.h"

using namespace jv;
using namespace jv::test;

// Checks the notices that open and close the day: the cheer at the end of their text, the time at
// which they fire, and the cases in which there is no notice at all. The random number is passed
// in by the caller, so a test can choose the cheer and predict the whole body. dayNoticeRequest()
// returns an optional, and the tests treat an empty one as "nothing to schedule".
class TestDayNotices : public QObject
{
    Q_OBJECT

private slots:
    void cheers_data()
    {
        QTest::addColumn<quint32>("random");
        QTest::addColumn<QString>("suffix");
        // The declared return type forces a real QString, also in builds where + on strings yields
        // a lazy builder object.
        const auto cheer = [](const char *utf8) -> QString {
            return QStringLiteral(". ") + QString::fromUtf8(utf8);
        };
        QTest::newRow("99") << quint32(99) << cheer("\xF0\x9F\x91\x8D");
        // The number counts modulo 100: 191 leaves 91, which lies in the same band as 99.
        QTest::newRow("191 is 91") << quint32(191) << cheer("\xF0\x9F\x91\x8D");
        // First number below the top band. The pairs 41/40, 26/25 and 11/10 further down likewise
        // sit on both sides of an edge, while 10 and 0 share the lowest band.
        QTest::newRow("90") << quint32(90) << cheer("\xF0\x9F\x98\x8E");
        QTest::newRow("71") << quint32(71) << cheer("\xF0\x9F\x98\x89");
        QTest::newRow("61") << quint32(61) << cheer("\xF0\x9F\x98\x80");
        QTest::newRow("55") << quint32(55) << cheer("\xE2\x98\xBA\xEF\xB8\x8F");
        QTest::newRow("41") << quint32(41) << cheer("\xF0\x9F\x91\x8B");
        QTest::newRow("40") << quint32(40) << cheer("\xE2\x9D\xA4\xEF\xB8\x8F");
        QTest::newRow("26") << quint32(26) << cheer("\xF0\x9F\x8E\x89");
        QTest::newRow("25") << quint32(25) << cheer("\xF0\x9F\x8C\x88");
        QTest::newRow("11") << quint32(11) << cheer("\xF0\x9F\x98\x8D");
        QTest::newRow("10") << quint32(10) << cheer("\xF0\x9F\xA5\xB0");
        QTest::newRow("0") << quint32(0) << cheer("\xF0\x9F\xA5\xB0");
    }
    void cheers()
    {
        QFETCH(quint32, random);
        QFETCH(QString, suffix);
        QCOMPARE(cheerSuffix(random), suffix);
    }

    void startOfDayRepeatsDaily()
    {
        // The start notice needs no state of today, hence nullopt. The 5 is the random number,
        // used again below to work out the expected cheer.
        const auto request =
            dayNoticeRequest(DayNotice::Start, QStringLiteral("07:30"), std::nullopt, 5);
        QVERIFY(request);
        QCOMPARE(request->identifier, QStringLiteral("jorvane.today.start"));
        QCOMPARE(request->body, QStringLiteral("Start the day") + cheerSuffix(5));
        QCOMPARE(request->userInfo,
                 (QVariantMap{{QStringLiteral("today"), QStringLiteral("start")}}));
        QCOMPARE(request->trigger.kind, NoticeTrigger::Kind::Daily);
        // One minute early the notice fires the same day; at exactly 07:30 it is the next day's
        // turn, since the next date lies strictly after the one given. value_or() makes a missing
        // date a failed comparison.
        QCOMPARE(request->trigger.nextFireDate(at(2026, 12, 15, 7, 29)).value_or(QDateTime()),
                 at(2026, 12, 15, 7, 30));
        QCOMPARE(request->trigger.nextFireDate(at(2026, 12, 15, 7, 30)).value_or(QDateTime()),
                 at(2026, 12, 16, 7, 30));
        QVERIFY(request->categoryIdentifier.isEmpty());
        QVERIFY(request->title.isEmpty());
    }

    void endOfDayNeedsTodayFinished_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("state"); // -1: no data of today
        QTest::addColumn<bool>("pending");
        QTest::newRow("21:00, state 100") << QStringLiteral("21:00") << 100 << true;
        QTest::newRow("21:00, state 2") << QStringLiteral("21:00") << 2 << false;
        QTest::newRow("21:00, no data") << QStringLiteral("21:00") << -1 << false;
        // This row and the next use state 100, which is enough for 21:00, so the setting alone is
        // what prevents the notice.
        QTest::newRow("empty") << QString() << 100 << false;
        QTest::newRow("unreadable") << QStringLiteral("nine") << 100 << false;
    }
    void endOfDayNeedsTodayFinished()
    {
        QFETCH(QString, setting);
        QFETCH(int, state);
        QFETCH(bool, pending);
        // A table column of int cannot be empty, so -1 stands for a missing state and is turned
        // into nullopt here.
        const auto request = dayNoticeRequest(
            DayNotice::End, setting, state < 0 ? std::nullopt : std::optional<int>(state), 3);
        QCOMPARE(request.has_value(), pending);
        if (request) {
            QCOMPARE(request->identifier, QStringLiteral("jorvane.today.end"));
            QCOMPARE(request->userInfo.value(QStringLiteral("today")).toString(),
                     QStringLiteral("end"));
            QCOMPARE(request->trigger.time, QTime(21, 0));
        }
    }

    void unreadableStartIsNone()
    {
        // Has the shape of a time but is out of range, and is refused like an empty setting.
        QVERIFY(!dayNoticeRequest(DayNotice::Start, QStringLiteral("25:99"), std::nullopt, 1));
        QVERIFY(!dayNoticeRequest(DayNotice::Start, QString(), std::nullopt, 1));
    }
};

JV_TEST_MAIN(TestDayNotices)
#include "tst_daynotices.moc"
