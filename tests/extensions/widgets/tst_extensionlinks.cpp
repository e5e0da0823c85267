// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetHostDriver.h"
#include "testmain/TestMain.h"

#include "extensions/links/ExtensionLinks.h"

#include <QDesktopServices>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace jv;

// A link clicked in a widget: the application's own links go to `jorvane` (which hands them to
// the running instance or starts with them), never to the desktop's opener; the others go to
// the desktop.
class TestExtensionLinks : public QObject
{
    Q_OBJECT

    QList<QPair<QString, QStringList>> m_started;
    // Filled by the recording openers. Both lists belong to the one test object and live on from
    // one test function to the next, so a test empties them before it relies on their contents.
    QList<QUrl> m_desktop;

    void stubOpeners()
    {
        m_started.clear();
        m_desktop.clear();
        // Both recording openers answer true, so `open()` sees a handover that worked while no
        // process or browser starts.
        ExtensionLinks::setStarter([this](const QString &program, const QStringList &arguments) {
            m_started.append({program, arguments});
            return true;
        });
        ExtensionLinks::setDesktopOpener([this](const QUrl &url) {
            m_desktop.append(url);
            return true;
        });
    }

private slots:
    // Qt Test calls this after each test function and each data row. The openers are set through
    // static calls, so a recorder capturing this object would otherwise stay in force for the next
    // test; theLinkReachesTheProgram() needs the real starter.
    void cleanup()
    {
        ExtensionLinks::setStarter([](const QString &program, const QStringList &arguments) {
            return QProcess::startDetached(program, arguments);
        });
        ExtensionLinks::setDesktopOpener(
            [](const QUrl &url) { return QDesktopServices::openUrl(url); });
    }

    void whereALinkGoes_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("own");
        QTest::newRow("view") << "jorvane3://view?identifier=L-1&view=2" << true;
        QTest::newRow("new task") << "jorvane3://openadd" << true;
        // QUrl lower-cases the scheme while parsing, so the argument expected below starts with
        // `jorvane3`.
        QTest::newRow("scheme in capitals") << "JORVANE3://opennext" << true;
        // The value is "a b&c;d". Its `%26` must stay encoded on the way, or the receiver would
        // see a second query item begin at the ampersand.
        QTest::newRow("value with blanks and separators")
            << "jorvane3://open?uuid=a%20b%26c%3Bd" << true;
        QTest::newRow("web") << "https://example.org/a" << false;
        QTest::newRow("mail") << "mailto:someone@example.org" << false;
    }
    void whereALinkGoes()
    {
        QFETCH(QString, link);
        QFETCH(bool, own);
        stubOpeners();
        const QUrl url(link);
        QVERIFY(ExtensionLinks::open(url));
        if (own) {
            QVERIFY(m_desktop.isEmpty());
            QCOMPARE(m_started.size(), 1);
            // Only the end is compared, so a bare program name and a full path both pass.
            QVERIFY2(m_started.first().first.endsWith(QStringLiteral("jorvane")),
                     qPrintable(m_started.first().first));
            // The link is the one argument, whole.
            QCOMPARE(m_started.first().second, QStringList{url.toString(QUrl::FullyEncoded)});
            QCOMPARE(QUrl(m_started.first().second.first()), url);
        } else {
            QVERIFY(m_started.isEmpty());
            QCOMPARE(m_desktop, QList<QUrl>{url});
        }
    }

    // The program on the PATH gets the link when none stands beside this one.
    void theLinkReachesTheProgram()
    {
        QTemporaryDir bin;
        QVERIFY(bin.isValid());
        const QString received = bin.filePath(QStringLiteral("received"));
        QFile script(bin.filePath(QStringLiteral("jorvane")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // `printf` writes one line per argument, so a link split in two would show as two lines.
        // The text goes to a ".part" file that is then renamed: `received` appears only when
        // complete, and the wait below cannot catch it half written.
        script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(received) +
                     ".part\" && mv \"" + QFile::encodeName(received) + ".part\" \"" +
                     QFile::encodeName(received) + "\"\n");
        // Closing flushes the text and releases the file; Linux refuses to execute a file that is
        // still open for writing.
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray path = qgetenv("PATH");
        // The temporary directory goes first, so this script is found before an installed program
        // of the same name.
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
        // Only the desktop opener is replaced. The starter stays real, because the test wants a
        // process to be launched.
        ExtensionLinks::setDesktopOpener([this](const QUrl &url) {
            m_desktop.append(url);
            return true;
        });
        m_desktop.clear();
        const QUrl url(QStringLiteral("jorvane3://open?uuid=a%20b%3Bc"));
        // The answer is kept and checked only after PATH is restored: a failing QVERIFY returns at
        // once and would leave the changed PATH to later tests.
        const bool started = ExtensionLinks::open(url);
        qputenv("PATH", path);
        QVERIFY(started);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(received), 20000);
        QFile got(received);
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), url.toString(QUrl::FullyEncoded).toUtf8() + '\n');
        QVERIFY(m_desktop.isEmpty());
    }

    // The host opens its widgets' links so unless told otherwise.
    void theHostHandsItsOwnLinksToTheApplication()
    {
        QTemporaryDir home;
        test::WidgetHostDriver driver;
        QVERIFY(driver.prepare(home.path()));
        // Clears configurations left in the store, so the host starts with the one saved below.
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        WidgetConfig config;
        config.id = QStringLiteral("small-1");
        config.kind = QStringLiteral("com.lumbrook.jorvane.JVWidget");
        config.family = WidgetFamily::small;
        QVERIFY(WidgetConfigs::save(config));
        stubOpeners();
        // No `setUrlOpener()` call follows, so the host's default way of opening links is what is
        // tested.
        WidgetHost host({});
        host.start();
        WidgetWindow *window = host.window(config.id);
        QVERIFY(window);
        // Emitting the signal takes the place of a click. The lists are compared right after
        // without waiting, so the host has to handle it synchronously.
        emit window->openUrlRequested(QUrl(QStringLiteral("jorvane3://openadd")));
        emit window->openUrlRequested(QUrl(QStringLiteral("https://example.org/")));
        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_started.first().second, QStringList{QStringLiteral("jorvane3://openadd")});
        QCOMPARE(m_desktop, QList<QUrl>{QUrl(QStringLiteral("https://example.org/"))});
        JVWidgetManager::shared().reset();
    }
};

JV_TEST_MAIN(TestExtensionLinks)
#include "tst_extensionlinks.moc"
