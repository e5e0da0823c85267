// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AboutWindow.h"
#include "app/AppKeys.h"
#include "app/TextSheet.h"
#include "app/WhatsNewWindow.h"
#include "platform/Defaults.h"
#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>

using namespace jv;
using namespace jv::test;

// The about and what's-new windows and the acknowledgements sheet.
class TestAboutWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        resetProcessState();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2"));
    }

    void cleanup()
    {
        Defaults::standard().removeObjectForKey(AppKeys::CurrentVersion);
        QCoreApplication::setApplicationVersion(QString());
    }

    // Both windows show the version the build gave the program, whatever number the settings
    // migration stored under "currentVersion" and whatever the application was told.
    void versionTexts_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::newRow("764") << qint64(764);
        QTest::newRow("805") << qint64(805);
        QTest::newRow("none") << qint64(0);
    }

    void versionTexts()
    {
        QFETCH(qint64, stored);
        if (stored > 0)
            Defaults::standard().setInteger(AppKeys::CurrentVersion, stored);
        AboutWindow about;
        WhatsNewWindow whatsNew;
        const QString version = QStringLiteral(JV_PROJECT_VERSION);
        QCOMPARE(about.versionText(), QStringLiteral("Version ") + version);
        QCOMPARE(whatsNew.titleText(), QStringLiteral("Jorvane ") + version);
    }

    // Escape and Ctrl+W close the about window.
    void closeKeys_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }
    void closeKeys()
    {
        QFETCH(QKeySequence, keys);
        AboutWindow about;
        about.show();
        QVERIFY(QTest::qWaitForWindowActive(&about));
        QTest::keySequence(&about, keys);
        QTRY_VERIFY(!about.isVisible());
    }

    // The about window offers nothing of another platform: no phone app.
    void offersOnlyThisProgram()
    {
        AboutWindow about;
        for (const QPushButton *button : about.findChildren<QPushButton *>())
            QVERIFY2(!button->text().contains(QStringLiteral("Phone")), qPrintable(button->text()));
    }

    // This build names no website and no review page: their buttons are not shown, while Help
    // (the bundled help) is.
    void buttonsForPagesThatExistOnly()
    {
        AboutWindow about;
        auto *help = about.findChild<QPushButton *>(QStringLiteral("helpButton"));
        auto *web = about.findChild<QPushButton *>(QStringLiteral("websiteButton"));
        QVERIFY(help && web);
        QVERIFY(help->isVisibleTo(&about));
        QVERIFY(!web->isVisibleTo(&about));
        WhatsNewWindow whatsNew;
        auto *review = whatsNew.findChild<QPushButton *>(QStringLiteral("reviewButton"));
        QVERIFY(review);
        QVERIFY(!review->isVisibleTo(&whatsNew));
    }

    // The about window names the licence and links to its text.
    void namesTheLicence()
    {
        AboutWindow about;
        QVERIFY(about.licenceText().contains(QStringLiteral("GPL-3.0-or-later")));
        QVERIFY(
            about.licenceText().contains(QStringLiteral("https://www.gnu.org/licenses/gpl-3.0")));
    }

    // The installed desktop metadata passes the freedesktop validators and carries the same
    // licence as the sources and the LICENSE file.
    void desktopMetadata_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        const QString resources = QStringLiteral(JV_SOURCE_DIR "/resources/");
        QTest::newRow("metainfo")
            << "appstreamcli"
            << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                           resources + QStringLiteral("com.lumbrook.jorvane.metainfo.xml")};
        QTest::newRow("desktop entry")
            << "desktop-file-validate"
            << QStringList{resources + QStringLiteral("jorvane.desktop")};
        QTest::newRow("share entry")
            << "desktop-file-validate"
            << QStringList{resources + QStringLiteral("jorvane-share.desktop")};
        QTest::newRow("widgets entry")
            << "desktop-file-validate"
            << QStringList{resources + QStringLiteral("jorvane-widgets.desktop")};
        QTest::newRow("today widget entry")
            << "desktop-file-validate"
            << QStringList{resources + QStringLiteral("jorvane-todaywidget.desktop")};
    }

    void desktopMetadata()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        if (QStandardPaths::findExecutable(tool).isEmpty())
            QSKIP(qPrintable(tool + QStringLiteral(" is not installed")));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(tool, arguments);
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.exitCode() == 0, process.readAll().constData());

        QFile metainfo(
            QStringLiteral(JV_SOURCE_DIR "/resources/com.lumbrook.jorvane.metainfo.xml"));
        QVERIFY(metainfo.open(QIODevice::ReadOnly));
        QVERIFY(metainfo.readAll().contains("<project_license>GPL-3.0-or-later</project_license>"));
        QFile licence(QStringLiteral(JV_SOURCE_DIR "/LICENSE"));
        QVERIFY(licence.open(QIODevice::ReadOnly));
        QVERIFY(licence.readAll().contains("GNU GENERAL PUBLIC LICENSE"));
    }

    // The acknowledgements open as a sheet of the about window; Close ends only the sheet.
    void acknowledgementsSheet()
    {
        AboutWindow about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("acknowledgementsButton")),
                          Qt::LeftButton);
        TextSheet *sheet = about.acknowledgementsSheet();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->parentWidget(), &about);
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QVERIFY(sheet->text().contains(QStringLiteral("libical")));
        QVERIFY(sheet->text().contains(QStringLiteral("Licence")));
        QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!about.acknowledgementsSheet());
        QVERIFY(about.isVisible());
    }

    // A name without a text resource opens an empty sheet that still closes.
    void textSheetWithoutResource_data()
    {
        QTest::addColumn<QString>("typeName");
        QTest::newRow("empty name") << QString();
        QTest::newRow("no such file") << QStringLiteral("Licences");
        QTest::newRow("not a text file") << QStringLiteral("MacHelp");
    }

    void textSheetWithoutResource()
    {
        QFETCH(QString, typeName);
        TextSheet sheet(typeName);
        sheet.open();
        QVERIFY(sheet.text().isEmpty());
        QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
        QVERIFY(!sheet.isVisible());
    }

    // The release notes are shown; Done closes that window only.
    void whatsNewDone()
    {
        AboutWindow about;
        WhatsNewWindow whatsNew;
        about.show();
        whatsNew.show();
        QVERIFY(whatsNew.textView()->toPlainText().contains(QStringLiteral("calendar folder")));
        QCOMPARE(whatsNew.closeButton()->text(), QStringLiteral("Done"));
        QTest::mouseClick(whatsNew.closeButton(), Qt::LeftButton);
        QVERIFY(!whatsNew.isVisible());
        QVERIFY(about.isVisible());
    }
};

JV_TEST_MAIN(TestAboutWindow)
#include "tst_aboutwindow.moc"
