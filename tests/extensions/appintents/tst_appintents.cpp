// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/appintents/AppEntities.h"
#include "extensions/appintents/AppIntentsCommandLine.h"
#include "extensions/appintents/FocusFilter.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/WidgetReloadStamp.h"
#include "testmain/TestMain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace jv;

namespace {

QString key(SettingsKey k)
{
    return settingsKeyName(k);
}

QStringList idsOf(const QList<AppEntity> &entities)
{
    QStringList ids;
    for (const AppEntity &entity : entities)
        ids << entity.id;
    return ids;
}

qint64 stampSerial()
{
    QFile file(WidgetReloadStamp::path());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return qint64(QJsonDocument::fromJson(file.readAll()).object().value("serial").toDouble());
}

} // namespace

class TestAppIntents : public QObject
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

    void entitiesComeFromTheStoredDictionary_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("all");
        QTest::addColumn<QStringList>("resolved");
        const QVariantMap two{{"A", "Work"}, {"B", "Home"}};
        QTest::newRow("nothing stored")
            << QVariant() << QStringList{"A"} << QStringList() << QStringList();
        QTest::newRow("a number among the titles gives none")
            << QVariant(QVariantMap{{"A", "Work"}, {"B", 7}}) << QStringList{"A"} << QStringList()
            << QStringList();
        QTest::newRow("not a dictionary")
            << QVariant(QStringList{"A"}) << QStringList{"A"} << QStringList() << QStringList();
        QTest::newRow("B twice gives B once") << QVariant(two) << QStringList{"B", "X", "B"}
                                              << QStringList{"A", "B"} << QStringList{"B"};
        QTest::newRow("no case folding, no trimming")
            << QVariant(two) << QStringList{"a", " B"} << QStringList{"A", "B"} << QStringList();
    }

    void entitiesComeFromTheStoredDictionary()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, wanted);
        QFETCH(QStringList, all);
        QFETCH(QStringList, resolved);
        m_suite->setValue(key(SettingsKey::jvListDict), stored);
        QCOMPARE(idsOf(AppEntities::allEntities(*m_suite, EntityKind::List)), all);
        QCOMPARE(idsOf(AppEntities::entities(*m_suite, EntityKind::List, wanted)), resolved);
        // The calendar query reads only its own dictionary.
        QVERIFY(AppEntities::allEntities(*m_suite, EntityKind::Calendar).isEmpty());
    }

    void subtitlesCountTheChoice_data()
    {
        QTest::addColumn<QStringList>("lists");
        QTest::addColumn<QStringList>("calendars");
        QTest::addColumn<QString>("subtitle");
        QTest::newRow("two lists") << QStringList{"A", "B"} << QStringList() << "2 Lists";
        QTest::newRow("one list, three calendars")
            << QStringList{"A"} << QStringList{"C", "D", "E"} << "1 Lists, 3 Calendars";
        QTest::newRow("one calendar") << QStringList() << QStringList{"C"} << "1 Calendars";
        QTest::newRow("nothing") << QStringList() << QStringList() << "";
    }

    void subtitlesCountTheChoice()
    {
        QFETCH(QStringList, lists);
        QFETCH(QStringList, calendars);
        QFETCH(QString, subtitle);
        QCOMPARE(FocusFilter::subtitle({lists, calendars}), subtitle);
        QCOMPARE(FocusFilter::title(), QStringLiteral("Filter Lists & Calendars"));
    }

    // Every run writes all three keys, the flag from the arrays, and asks the widgets to reload.
    void performWritesTheThreeKeysAndReloadsTheWidgets()
    {
        const qint64 before = stampSerial();
        QVERIFY(FocusFilter::perform(*m_suite, {{}, {"C"}}));
        QCOMPARE(m_suite->objectForKey(key(SettingsKey::focusFilterLists)).toStringList(),
                 QStringList());
        QVERIFY(m_suite->objectForKey(key(SettingsKey::focusFilterLists)).isValid());
        QCOMPARE(m_suite->stringArrayForKey(key(SettingsKey::focusFilterCalendars)),
                 QStringList{"C"});
        QVERIFY(m_suite->boolForKey(key(SettingsKey::focusFilterActive)));
        QCOMPARE(stampSerial(), before + 1);
        // Another connection to the same file reads the whole choice.
        Defaults other(m_suite->filePath());
        QCOMPARE(other.stringArrayForKey(key(SettingsKey::focusFilterCalendars)), QStringList{"C"});
        QVERIFY(other.boolForKey(key(SettingsKey::focusFilterActive)));

        QVERIFY(FocusFilter::perform(*m_suite, {}));
        QVERIFY(!m_suite->boolForKey(key(SettingsKey::focusFilterActive)));
        QVERIFY(m_suite->stringArrayForKey(key(SettingsKey::focusFilterCalendars)).isEmpty());
        QCOMPARE(stampSerial(), before + 2);
    }

    void theCommandLineSwitchesTheFilter()
    {
        QString output;
        QString errors;
        QTextStream out(&output);
        QTextStream err(&errors);
        QCOMPARE(AppIntentsCommandLine::run({"focus", "set", "--lists", "A,B", "--calendars=C"},
                                            *m_suite, out, err),
                 0);
        out.flush();
        const QJsonObject status = QJsonDocument::fromJson(output.toUtf8()).object();
        QCOMPARE(status.value("subtitle").toString(), QStringLiteral("2 Lists, 1 Calendars"));
        QCOMPARE(m_suite->stringArrayForKey(key(SettingsKey::focusFilterLists)),
                 (QStringList{"A", "B"}));
        QCOMPARE(AppIntentsCommandLine::run({"focus", "off"}, *m_suite, out, err), 0);
        QVERIFY(!m_suite->boolForKey(key(SettingsKey::focusFilterActive)));
        QCOMPARE(AppIntentsCommandLine::run({"focus", "set", "--tags", "x"}, *m_suite, out, err),
                 2);
        QCOMPARE(AppIntentsCommandLine::run({"entities", "tags"}, *m_suite, out, err), 2);
    }

    // The program itself, on the suite of its environment.
    void theProgramListsEntities()
    {
        QTemporaryDir group;
        {
            Defaults suite(
                group.filePath(QStringLiteral("K7R2M9Q4XT.group.lumbrook.jorvane3.sqlite")));
            suite.setValue(key(SettingsKey::jvCalendarDict), QVariantMap{{"cal-1", "Family"}});
        }
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("JORVANE_GROUP_DIR"), group.path());
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-appintents"),
                      {QStringLiteral("entities"), QStringLiteral("calendars")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        const QJsonArray entities =
            QJsonDocument::fromJson(program.readAllStandardOutput()).array();
        QCOMPARE(entities.size(), 1);
        QCOMPARE(entities.first().toObject().value("displayString").toString(),
                 QStringLiteral("Family"));
    }
};

JV_TEST_MAIN(TestAppIntents)
#include "tst_appintents.moc"
