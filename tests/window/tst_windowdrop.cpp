// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindowTestSupport.h"
#include "support/EngineEdits.h"

#include "window/DragOrigin.h"
#include "window/MainWindow.h"
#include "window/MainWindowDropRules.h"
#include "window/SplitView.h"

#include <QDirIterator>
#include <QMimeData>

using namespace jv;
using namespace jv::test;

namespace {

using Dropped = MainWindowDropRules::DroppedTask;

} // namespace

namespace jv {
char *toString(const MainWindowDropRules::DroppedTask &task)
{
    return QTest::toString(task.title + QStringLiteral(" | ") + task.notes);
}
} // namespace jv

namespace {

QByteArray utf16(const QString &text, bool littleEndian, bool byteOrderMark)
{
    QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           byteOrderMark ? QStringConverter::Flag::WriteBom
                                         : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// The unfolded text of every .ics file under the folder whose SUMMARY is the title.
QStringList filesTitled(const QString &root, const QString &title)
{
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromUtf8(file.readAll());
        text.replace(QStringLiteral("\r\n "), QString());
        if (text.contains(QStringLiteral("SUMMARY:") + title + QStringLiteral("\r\n")))
            found << text;
    }
    return found;
}

} // namespace

// Links, files and text dragged from other programs onto the main window become tasks.
class TestWindowDrop : public QObject
{
    Q_OBJECT

private slots:
    void mozUrl_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QList<Dropped>>("tasks");
        const QString pair = QStringLiteral("https://example.org/a?b=1\nThe page");
        const QList<Dropped> one{
            {QStringLiteral("The page"), QStringLiteral("https://example.org/a?b=1")}};
        QTest::newRow("UTF-16 LE") << utf16(pair, true, false) << one;
        QTest::newRow("UTF-16 BE") << utf16(pair, false, false) << one;
        QTest::newRow("UTF-16 with mark") << utf16(pair, true, true) << one;
        QTest::newRow("UTF-8") << pair.toUtf8() << one;
        QTest::newRow("trailing zero and CR")
            << utf16(QStringLiteral("https://example.org/a?b=1\r\nThe page") + QChar(u'\0'), true,
                     false)
            << one;
        QTest::newRow("no title: the address")
            << QByteArray("https://example.org/x")
            << QList<Dropped>{{"https://example.org/x", "https://example.org/x"}};
        QTest::newRow("blank title: the address")
            << QByteArray("https://example.org/x\n  ")
            << QList<Dropped>{{"https://example.org/x", "https://example.org/x"}};
        QTest::newRow("two links")
            << utf16(QStringLiteral("https://a.example/\nÄpfel\nmailto:ann@example.org\nMail Ann"),
                     true, false)
            << QList<Dropped>{{QStringLiteral("Äpfel"), "https://a.example/"},
                              {"Mail Ann", "mailto:ann@example.org"}};
        QTest::newRow("message link")
            << QByteArray("message:%3C1234@mail.example%3E\nRe: Lunch")
            << QList<Dropped>{{"Re: Lunch", "message:%3C1234@mail.example%3E"}};
        QTest::newRow("not a link") << QByteArray("just words\nTitle") << QList<Dropped>{};
        QTest::newRow("drive letter is no scheme")
            << QByteArray("C:\\file.txt\nTitle") << QList<Dropped>{};
        QTest::newRow("empty") << QByteArray() << QList<Dropped>{};
    }

    void mozUrl()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QList<Dropped>, tasks);
        QCOMPARE(MainWindowDropRules::tasksFromMozUrl(payload), tasks);
    }

    void drop_data()
    {
        QTest::addColumn<QString>("mozUrl");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Dropped>>("tasks");
        QTest::newRow("named link wins over its plain forms")
            << "https://example.org/\nExample" << QStringList{"https://example.org/"}
            << "https://example.org/" << QList<Dropped>{{"Example", "https://example.org/"}};
        QTest::newRow("link list without names")
            << QString() << QStringList{"https://example.org/p%20q", "file:///home/ann/Plan B.pdf"}
            << QString()
            << QList<Dropped>{{"https://example.org/p q", "https://example.org/p%20q"},
                              {"Plan B.pdf", "file:///home/ann/Plan%20B.pdf"}};
        QTest::newRow("password left out of the title")
            << QString() << QStringList{"https://ann:secret@example.org/"} << QString()
            << QList<Dropped>{{"https://ann@example.org/", "https://ann:secret@example.org/"}};
        QTest::newRow("unreadable moz-url falls back to the link list")
            << "garbage" << QStringList{"https://example.org/"} << QString()
            << QList<Dropped>{{"https://example.org/", "https://example.org/"}};
        QTest::newRow("text: first line title, rest notes")
            << QString() << QStringList{} << "\n  Call the plumber \nabout the sink\nbefore 5"
            << QList<Dropped>{{"Call the plumber", "about the sink\nbefore 5"}};
        QTest::newRow("text that is a link")
            << QString() << QStringList{} << " https://example.org/x "
            << QList<Dropped>{{"https://example.org/x", "https://example.org/x"}};
        QTest::newRow("text with tabs in the title")
            << QString() << QStringList{} << "one\ttwo" << QList<Dropped>{{"one two", ""}};
        QTest::newRow("blank text") << QString() << QStringList{} << " \n\t " << QList<Dropped>{};
        QTest::newRow("nothing") << QString() << QStringList{} << QString() << QList<Dropped>{};
    }

    void drop()
    {
        QFETCH(QString, mozUrl);
        QFETCH(QStringList, urls);
        QFETCH(QString, text);
        QFETCH(QList<Dropped>, tasks);
        QMimeData data;
        if (!mozUrl.isEmpty())
            data.setData(MainWindowDropRules::kMozUrlType, utf16(mozUrl, true, false));
        QList<QUrl> links;
        for (const QString &url : urls)
            links << QUrl(url);
        if (!links.isEmpty())
            data.setUrls(links);
        if (!text.isNull())
            data.setText(text);
        QCOMPARE(MainWindowDropRules::tasksFromDrop(data), tasks);
        QCOMPARE(MainWindowDropRules::accepts(data), !tasks.isEmpty());
    }

    void titleIsCutToTheLongestTaskTitle()
    {
        const QString name(5000, QLatin1Char('x'));
        const QList<Dropped> tasks =
            MainWindowDropRules::tasksFromMozUrl(("https://example.org/\n" + name).toUtf8());
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks.first().title.size(), 1000);
    }

    // A browser's link dropped anywhere on the window becomes a task with the page's title and
    // the address in its notes, in the list that takes new tasks.
    void namedLinkDroppedOnTheWindowBecomesATask()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QMimeData data;
        data.setData(MainWindowDropRules::kMozUrlType,
                     utf16(QStringLiteral("https://example.org/recipes/42\nLemon tart recipe"),
                           true, false));
        data.setUrls({QUrl(QStringLiteral("https://example.org/recipes/42"))});
        // Over the lists pane, which takes no drops itself: the window does.
        QWidget *over = panes.sidebar;
        const QPoint at = over->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(over, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(at, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(over, &drop);
        QVERIFY(drop.isAccepted());
        s.advance(2.0);

        const QStringList files =
            filesTitled(s.fixture().root(), QStringLiteral("Lemon tart recipe"));
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.first().contains(
                     QStringLiteral("DESCRIPTION:https://example.org/recipes/42\r\n")),
                 qPrintable(files.first()));
        QVERIFY(files.first().contains(QStringLiteral("BEGIN:VTODO")));
    }

    // A drag that this program started (a task row carries its title as text) is left to the
    // view it was meant for: dropped where no view takes it, the window makes no task of it.
    // The same drag from another program becomes a task.
    void aDragOfOursIsLeftToItsTargets_data()
    {
        QTest::addColumn<bool>("ours");
        QTest::newRow("from this program") << true;
        QTest::newRow("from another program") << false;
    }

    void aDragOfOursIsLeftToItsTargets()
    {
        QFETCH(bool, ours);
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QMimeData data;
        data.setData(
            MainWindowDropRules::kMozUrlType,
            utf16(QStringLiteral("https://example.org/own\nDragged row title"), true, false));
        data.setUrls({QUrl(QStringLiteral("https://example.org/own"))});
        std::optional<DragOrigin::SimulatedOwnDrag> own;
        if (ours)
            own.emplace();
        QWidget *over = panes.sidebar;
        const QPoint at = over->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(over, &enter);
        QCOMPARE(enter.isAccepted(), !ours);
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(over, &drop);
        QCOMPARE(drop.isAccepted(), !ours);
        s.advance(2.0);
        QCOMPARE(filesTitled(s.fixture().root(), QStringLiteral("Dragged row title")).size(),
                 ours ? 0 : 1);
    }
};

JV_TEST_MAIN(TestWindowDrop)
#include "tst_windowdrop.moc"
