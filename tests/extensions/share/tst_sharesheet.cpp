// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/share/ShareSheet.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/calstore/CalendarStore.h"
#include "testmain/FixtureCopy.h"
#include "testmain/TestMain.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace jv;

namespace {

QString key(SettingsKey k)
{
    return settingsKeyName(k);
}

// The .ics files of the vdir, each file's text by its path.
QMap<QString, QByteArray> icsFiles(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.insert(file.fileName(), file.readAll());
    }
    return files;
}

QStringList added(const QMap<QString, QByteArray> &before, const QMap<QString, QByteArray> &after)
{
    QStringList paths;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            paths << it.key();
    return paths;
}

ShareInput sharedPage()
{
    ShareInput shared;
    shared.title = QStringLiteral("T");
    shared.url = QStringLiteral("https://e.x");
    shared.text = QStringLiteral("sel");
    return shared;
}

} // namespace

class TestShareSheet : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Defaults> m_suite;

    calstore::CalendarStore::Options optionsFor(const QString &root) const
    {
        calstore::CalendarStore::Options options;
        options.root = root;
        options.trashFolder = root + QStringLiteral("/.trash");
        options.watch = false;
        return options;
    }

private slots:
    void init()
    {
        m_suite = std::make_unique<Defaults>(m_dir.filePath(QStringLiteral("suite.sqlite")));
        for (const QString &name : m_suite->dictionaryRepresentation().keys())
            m_suite->removeObjectForKey(name);
        // The application saved its lists, and "Work" is the list for new tasks.
        m_suite->setValue(key(SettingsKey::jvListOrder), QStringList{"L-inbox", "L-work"});
        m_suite->setValue(
            key(SettingsKey::jvCalendarIdentifiersLocal),
            QVariantMap{{"L-inbox", "home/inbox:reminders"}, {"L-work", "home/work:reminders"}});
        m_suite->setValue(key(SettingsKey::jvNewTaskDefault), QVariantMap{{"list", "L-work"}});
    }

    void addWritesOneReminderInTheDefaultList()
    {
        test::FixtureCopy vdir(QStringLiteral("actions/basic"));
        const auto before = icsFiles(vdir.root());
        calstore::CalendarStore store(optionsFor(vdir.root()));
        ShareSheet sheet(sharedPage(), store, *m_suite);
        sheet.show();
        QCOMPARE(sheet.titleField()->text(), QStringLiteral("T"));
        QCOMPARE(sheet.listPopUp()->count(), 2);
        QCOMPARE(sheet.listPopUp()->currentText(), QStringLiteral("Work"));
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
        QCOMPARE(sheet.outcome(), ShareSheet::Added);
        QVERIFY(!sheet.isVisible());
        const QStringList written = added(before, icsFiles(vdir.root()));
        QCOMPARE(written.size(), 1);
        QVERIFY(written.first().contains(QStringLiteral("/home/work/")));
        const QByteArray ics = icsFiles(vdir.root()).value(written.first());
        QVERIFY(ics.contains("BEGIN:VTODO"));
        QVERIFY(ics.contains("SUMMARY:T\r\n"));
        QVERIFY(ics.contains("DESCRIPTION:sel\\n\\nhttps://e.x\r\n"));
    }

    // The same page shared twice makes two reminders, each with an identifier of its own.
    void eachShareGetsAnIdentifierOfItsOwn()
    {
        test::FixtureCopy vdir(QStringLiteral("actions/basic"));
        const auto before = icsFiles(vdir.root());
        calstore::CalendarStore store(optionsFor(vdir.root()));
        for (int i = 0; i < 2; ++i) {
            ShareSheet sheet(sharedPage(), store, *m_suite);
            sheet.show();
            QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
            QCOMPARE(sheet.outcome(), ShareSheet::Added);
        }
        const auto after = icsFiles(vdir.root());
        const QStringList written = added(before, after);
        QCOMPARE(written.size(), 2);
        QSet<QByteArray> uids;
        for (const QString &path : written) {
            const QByteArray ics = after.value(path);
            QVERIFY(ics.contains("SUMMARY:T\r\n"));
            for (const QByteArray &line : ics.split('\n')) {
                if (line.startsWith("UID:"))
                    uids.insert(line.trimmed());
            }
        }
        QCOMPARE(uids.size(), 2);
    }

    // The list chosen in the pop-up, and an emptied title.
    void theChosenListAndNoTitle()
    {
        test::FixtureCopy vdir(QStringLiteral("actions/basic"));
        const auto before = icsFiles(vdir.root());
        calstore::CalendarStore store(optionsFor(vdir.root()));
        ShareSheet sheet(sharedPage(), store, *m_suite);
        sheet.show();
        sheet.titleField()->clear();
        sheet.listPopUp()->setCurrentIndex(0);
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
        const QStringList written = added(before, icsFiles(vdir.root()));
        QCOMPARE(written.size(), 1);
        QVERIFY(written.first().contains(QStringLiteral("/home/inbox/")));
        QVERIFY(icsFiles(vdir.root()).value(written.first()).contains("SUMMARY:(No Title)"));
    }

    void cancelWritesNothing()
    {
        test::FixtureCopy vdir(QStringLiteral("actions/basic"));
        const auto before = icsFiles(vdir.root());
        calstore::CalendarStore store(optionsFor(vdir.root()));
        ShareSheet sheet(sharedPage(), store, *m_suite);
        sheet.show();
        QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
        QCOMPARE(sheet.outcome(), ShareSheet::Cancelled);
        QCOMPARE(icsFiles(vdir.root()), before);
    }

    // A write that cannot be made keeps the sheet open with the reason; given up, it ends as
    // not saved.
    void aRefusedWriteKeepsTheSheetOpen()
    {
        QTemporaryDir parent;
        calstore::CalendarStore store(optionsFor(parent.filePath(QStringLiteral("gone"))));
        ShareSheet sheet(sharedPage(), store, *m_suite);
        sheet.show();
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
        QVERIFY(sheet.isVisible());
        QVERIFY(sheet.errorLabel()->isVisible());
        QVERIFY(sheet.errorLabel()->text().contains(QStringLiteral("not saved")));
        QTest::mouseClick(sheet.cancelButton(), Qt::LeftButton);
        QCOMPARE(sheet.outcome(), ShareSheet::NotSaved);
    }

    // The program: "--" makes "--help" shared text, and the exit status says what happened.
    void theProgramTakesHelpAfterTheSeparatorAsText()
    {
        QProcess program;
        program.start(QStringLiteral(JV_BINARY_DIR "/bin/jorvane-share"),
                      {QStringLiteral("--help")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(program.readAllStandardOutput().contains("Usage: jorvane-share"));
        QCOMPARE(ShareInputs::parse({"--", "--help"}).text, QStringLiteral("--help"));
        QVERIFY(!ShareInputs::parse({"--", "--help"}).help);
    }
};

JV_TEST_MAIN(TestShareSheet)
#include "tst_sharesheet.moc"
