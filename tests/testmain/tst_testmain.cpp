// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include <QDateTime>
#include <QStandardPaths>
#include <QTimeZone>

// Every test binary must run in the same fixed world, away from the developer's files.
class TestMainEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void timeZoneIsBerlinWithDaylightSaving()
    {
        QCOMPARE(QTimeZone::systemTimeZoneId(), QByteArray("Europe/Berlin"));
        // A QDateTime made without a zone is in local time, so the offsets below come from TZ: one
        // hour (3600 s) in January, two hours (7200 s) in July.
        const QDateTime winter(QDate(2026, 1, 15), QTime(12, 0));
        const QDateTime summer(QDate(2026, 7, 15), QTime(12, 0));
        QCOMPARE(winter.offsetFromUtc(), 3600);
        QCOMPARE(summer.offsetFromUtc(), 7200);
    }

    void localeIsUnitedStatesEnglish() { QCOMPARE(QLocale().name(), QStringLiteral("en_US")); }

    void standardFoldersAreTemporary()
    {
        const QString home = QDir::homePath();
        QVERIFY(home.contains(QStringLiteral("jorvane-test-")));
        // Cutting the last path part turns ".../jorvane-test-ab/home" into ".../jorvane-test-ab",
        // the parent that the data folder shares with the home folder.
        QVERIFY(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                    .startsWith(home.section(QLatin1Char('/'), 0, -2)));
        // An empty relative path names the fixture folder itself.
        QVERIFY(QFileInfo(jv::test::dataPath(QString())).isDir());
    }
};

JV_TEST_MAIN(TestMainEnvironment)
#include "tst_testmain.moc"
