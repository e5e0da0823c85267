// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/BundledDocument.h"
#include "app/HelpTopics.h"
#include "app/HelpWindow.h"
#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include <QListView>
#include <QTextBrowser>

using namespace jv;
using namespace jv::test;

// The help window: the general help first, a topic's document on selection, and links between
// the documents followed inside the window.
class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetProcessState(); }

    // Every document the window names comes with the program.
    void documentsShip_data()
    {
        QTest::addColumn<int>("row");
        for (int row = -1; row < 3; ++row)
            QTest::newRow(qPrintable(HelpTopics::documentForRow(row).name)) << row;
    }

    void documentsShip()
    {
        QFETCH(int, row);
        const HelpTopics::Document document = HelpTopics::documentForRow(row);
        QVERIFY(BundledDocument::exists(document.name, document.type));
    }

    void opensOnTheGeneralHelp()
    {
        HelpWindow window;
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Jorvane Help"));
        QCOMPARE(window.documentName(), QStringLiteral("MacHelp"));
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!window.outlineView()->selectionModel()->hasSelection());
        QVERIFY(!window.outlineView()->currentIndex().isValid());
        QVERIFY(window.textView()->toPlainText().contains(QStringLiteral("calendar folder")));
        QCOMPARE(window.outlineView()->model()->rowCount(), 3);
    }

    // Escape and Ctrl+W close the help window.
    void closeKeys_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }
    void closeKeys()
    {
        QFETCH(QKeySequence, keys);
        HelpWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keySequence(&window, keys);
        QTRY_VERIFY(!window.isVisible());
    }

    // Choosing a topic shows its document; clearing the choice shows the general help again.
    void selectingTopics()
    {
        HelpWindow window;
        window.show();
        QListView *outline = window.outlineView();
        const QStringList expected = {QStringLiteral("MacBasics"), QStringLiteral("MacKeyboard"),
                                      QStringLiteral("MacTips")};
        for (int row = 2; row >= 0; --row) {
            outline->setCurrentIndex(outline->model()->index(row, 0));
            QCOMPARE(window.documentName(), expected.at(row));
        }
        QVERIFY(window.textView()->toPlainText().contains(QStringLiteral("Lists")));
        outline->selectionModel()->clearSelection();
        QCOMPARE(window.documentName(), QStringLiteral("MacHelp"));
    }

    // A link to another help document opens it in the window; a missing document or name
    // leaves the window as it was.
    void linksAndMissingDocuments()
    {
        HelpWindow window;
        window.show();
        emit window.textView()->anchorClicked(QUrl(QStringLiteral("MacKeyboard.html")));
        QCOMPARE(window.documentName(), QStringLiteral("MacKeyboard"));
        const QString shown = window.textView()->toPlainText();
        QVERIFY(shown.contains(QStringLiteral("Ctrl+N")));
        emit window.textView()->anchorClicked(QUrl(QStringLiteral("NoSuchTopic.html")));
        window.loadDocument(QStringLiteral("NoSuchTopic"), QStringLiteral("html"));
        window.loadDocument(QString(), QStringLiteral("html"));
        QCOMPARE(window.documentName(), QStringLiteral("MacKeyboard"));
        QCOMPARE(window.textView()->toPlainText(), shown);
    }
};

JV_TEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
