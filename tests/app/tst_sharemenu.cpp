// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "app/ShareMenu.h"
#include "rendering/TaskRendering.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTextDocument>

using namespace jv;

// The share menu's Copy: the plain text, and a list's styled text beside it as "text/html".
class TestShareMenu : public QObject
{
    Q_OBJECT

private slots:
    // Builds the same menu twice, first with the styled text and then without it. Both copies go
    // to the one system clipboard, so the second half also shows that a plain copy replaces the
    // HTML left by the first.
    void copyCarriesTheStyledText()
    {
        QWidget parent;
        JVItem task;
        task.isTask = true;
        // The angle brackets test the escaping: put into the HTML as they are, `<Ann>` would be
        // read as a tag and be missing from the document's plain text below.
        task.title = QStringLiteral("Call <Ann>");
        task.priority = 1;
        const QString styled =
            TaskRendering::styledHtmlForSections(QStringLiteral("Home"), QStringLiteral("1 Task"),
                                                 {PageEntry::ofItem(task)}, PageSwitches());
        const QString plain = TaskRendering::sharePlainText({task});
        QMenu *menu = ShareMenu::shareMenuForText(QStringLiteral("Home"), plain, &parent, styled);
        auto *copy = menu->findChild<QAction *>(QStringLiteral("shareCopy"));
        QVERIFY(copy);
        copy->trigger();
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        QCOMPARE(data->text(), plain);
        QVERIFY(data->hasHtml());
        // Parsing the HTML back compares what a reader would see, a circle, "!!!" for priority 1
        // and the title, so the markup itself may change freely.
        QTextDocument document;
        document.setHtml(data->html());
        QVERIFY2(document.toPlainText().contains(QStringLiteral("\u25EF !!! Call <Ann>")),
                 qPrintable(document.toPlainText()));

        QMenu *plainMenu = ShareMenu::shareMenuForText(QStringLiteral("Home"), plain, &parent);
        plainMenu->findChild<QAction *>(QStringLiteral("shareCopy"))->trigger();
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
        QCOMPARE(QGuiApplication::clipboard()->text(), plain);
    }
};

JV_TEST_MAIN(TestShareMenu)
#include "tst_sharemenu.moc"
