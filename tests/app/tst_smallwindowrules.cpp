// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/HelpTopics.h"
#include "app/IntroPages.h"
#include "app/LoadingSheet.h"
#include "app/VersionText.h"
#include "testmain/TestMain.h"

#include <QFont>

using namespace jv;

// The rules of the small windows, without their widgets: the version text, the intro's pages
// and buttons, the help topics and the loading sheet's text.
class TestSmallWindowRules : public QObject
{
    Q_OBJECT

private slots:
    // The number's last digit is the patch, the tens digit the minor version, and all before them
    // the major one: 764 gives 7, 6 and 4, and 1237 gives 12, 3 and 7.
    void versionText_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("patch") << qint64(764) << QStringLiteral("7.6.4");
        // A patch of 0 is left out together with its dot.
        QTest::newRow("no patch") << qint64(760) << QStringLiteral("7.6");
        // A minor version of 0 stays when a patch follows, since "8.5" would read as another
        // version.
        QTest::newRow("minor zero") << qint64(805) << QStringLiteral("8.0.5");
        QTest::newRow("two-digit major") << qint64(1237) << QStringLiteral("12.3.7");
        // With no hundreds the major version is written as 0 and not dropped.
        QTest::newRow("below one hundred") << qint64(46) << QStringLiteral("0.4.6");
    }

    void versionText()
    {
        QFETCH(qint64, number);
        QFETCH(QString, text);
        QCOMPARE(VersionText::fromNumber(number), text);
    }

    // The build goes in brackets after the version. Without one the brackets and the space before
    // them disappear too.
    void versionWithBuild_data()
    {
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("text");
        QTest::newRow("build") << QStringLiteral("1.0.3") << QStringLiteral("7.6.4 (1.0.3)");
        QTest::newRow("no build") << QString() << QStringLiteral("7.6.4");
    }

    void versionWithBuild()
    {
        QFETCH(QString, build);
        QFETCH(QString, text);
        QCOMPARE(VersionText::withBuild(QStringLiteral("7.6.4"), build), text);
    }

    // Pages count from 0 and image names from 1, so page 3 shows Intro4. Page 4 shows the extra
    // image 3a, which shifts the rest: from page 5 on, the rows have the page and image numbers
    // equal.
    void introImages_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("image");
        QTest::newRow("first") << 0 << QStringLiteral("Intro1");
        QTest::newRow("calendars") << 3 << QStringLiteral("Intro4");
        QTest::newRow("board shows 3a") << 4 << QStringLiteral("Intro3a");
        QTest::newRow("quick actions") << 5 << QStringLiteral("Intro5");
        QTest::newRow("smart add") << 7 << QStringLiteral("Intro7");
        QTest::newRow("last") << 8 << QStringLiteral("Intro8");
        // A page outside 0 to 8 falls back to the last image, on the negative side as well.
        QTest::newRow("past the end") << 12 << QStringLiteral("Intro8");
        QTest::newRow("negative") << -1 << QStringLiteral("Intro8");
    }

    void introImages()
    {
        QFETCH(int, page);
        QFETCH(QString, image);
        QCOMPARE(IntroPages::imageName(page), image);
    }

    // Paging stops at both ends and does not wrap: before page 0 comes page 0, and after page 8
    // comes page 8.
    void introPaging_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("previous");
        QTest::addColumn<int>("next");
        QTest::newRow("first page") << 0 << 0 << 1;
        QTest::newRow("middle") << 4 << 3 << 5;
        QTest::newRow("last page") << 8 << 7 << 8;
    }

    void introPaging()
    {
        QFETCH(int, page);
        QFETCH(int, previous);
        QFETCH(int, next);
        QCOMPARE(IntroPages::previous(page), previous);
        QCOMPARE(IntroPages::next(page), next);
    }

    // The rows follow five rules. Start is shown on the last page, or on any page when opened from
    // the menu. Choose is shown on the last page, but not from the menu. Left is active after page
    // 0 and right before page 8. Start is active only with access, whether it is shown or not: on
    // page 3 with access it is active yet hidden.
    void introButtons_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("authorized");
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<bool>("start");
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("startActive");
        QTest::newRow("launch, page 0, no access")
            << 0 << false << false << false << false << false << true << false;
        QTest::newRow("launch, page 3, access")
            << 3 << true << false << true << false << true << true << true;
        QTest::newRow("launch, last page, no access")
            << 8 << false << false << true << true << true << false << false;
        QTest::newRow("launch, last page, access")
            << 8 << true << false << true << true << true << false << true;
        QTest::newRow("menu, last page, no access")
            << 8 << false << true << true << false << true << false << false;
        QTest::newRow("menu, page 2, access")
            << 2 << true << true << true << false << true << true << true;
        QTest::newRow("menu, page 1, no access")
            << 1 << false << true << false << false << true << true << false;
    }

    void introButtons()
    {
        QFETCH(int, page);
        QFETCH(bool, authorized);
        QFETCH(bool, fromMenu);
        const IntroPages::Buttons buttons = IntroPages::buttons(page, authorized, fromMenu);
        // QTEST fetches the expected value itself from the column of that name, so these strings
        // must match the addColumn() calls above.
        QTEST(buttons.startShown, "start");
        QTEST(buttons.chooseShown, "choose");
        QTEST(buttons.leftActive, "left");
        QTEST(buttons.rightActive, "right");
        QTEST(buttons.startActive, "startActive");
    }

    void helpDocuments_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("document");
        QTest::newRow("basics") << 0 << QStringLiteral("MacBasics");
        QTest::newRow("keyboard") << 1 << QStringLiteral("MacKeyboard");
        QTest::newRow("tips") << 2 << QStringLiteral("MacTips");
        // A row of -1 is what Qt's item views report when nothing is selected. It gets the general
        // document, as does a row after the last topic.
        QTest::newRow("no selection") << -1 << QStringLiteral("MacHelp");
        QTest::newRow("row past the topics") << 3 << QStringLiteral("MacHelp");
    }

    void helpDocuments()
    {
        QFETCH(int, row);
        QFETCH(QString, document);
        QCOMPARE(HelpTopics::documentForRow(row).name, document);
    }

    // A title that wraps in the topic column grows its row by the wrapped lines, plus 13.
    void helpRowHeight()
    {
        // The row height is asked for with the same font that is measured here; with two different
        // fonts the bounds below would mean nothing.
        QFont font;
        font.setPointSize(13);
        const QFontMetrics metrics(font);
        // One line, whatever font the machine has: its height, with the leading some fonts
        // put between lines.
        const int single = HelpTopics::rowHeight(QStringLiteral("Tips"), font);
        // For a text height of 17 and a line spacing of 18, heights from 30 to 32 pass: at least
        // the text plus 13, at most the spacing plus 14.
        QVERIFY2(
            single >= metrics.height() + 13 && single <= metrics.lineSpacing() + 14,
            qPrintable(QStringLiteral("%1 for a line of %2").arg(single).arg(metrics.height())));
        // Long enough to need a second line, so the row must grow by at least one text height over
        // the single-line row.
        const QString long_ = QStringLiteral("Keyboard Shortcuts for every window and sheet");
        QVERIFY(HelpTopics::rowHeight(long_, font) >= single + metrics.height());
    }

    // Types 1 and 10 say "Loading.."; the others tried here say "Converting..", including 7, which
    // stands for a type the sheet does not know.
    void loadingText_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::newRow("reset") << 10 << QStringLiteral("Loading..");
        QTest::newRow("URL move") << 1 << QStringLiteral("Loading..");
        QTest::newRow("both") << 2 << QStringLiteral("Converting..");
        QTest::newRow("previous data") << 0 << QStringLiteral("Converting..");
        QTest::newRow("unknown") << 7 << QStringLiteral("Converting..");
    }

    void loadingText()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QCOMPARE(LoadingSheet::textForType(type), text);
    }
};

JV_TEST_MAIN(TestSmallWindowRules)
#include "tst_smallwindowrules.moc"
