// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "window/WiredSession.h"

#include "actions/JVAction.h"
#include "app/DetailPaneWidget.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/WindowFactory.h"
#include "editors/DetailTextField.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "testmain/FixtureCopy.h"
#include "window/MainWindow.h"
#include "window/MiddlePane.h"
#include "window/SplitView.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeView>

using namespace jv;
using namespace jv::test;

namespace {

// Thursday 17 December 2026, mid-morning.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));

// The path is relative to the fixture's root. Writing, removing and reading back all go through
// m_fixture with it, so the test touches the copied folder and not the fixture's source.
const QString kPlants = QStringLiteral("personal/garden/plants.ics");

// The task's file as another program (todoman) writes it, with these lines changed.
QByteArray plantsFile(const QByteArray &summary, const QByteArray &description,
                      const QByteArray &due)
{
    // The three values go in as they are, so a caller passes text already escaped for iCalendar.
    // The UID is the identifier the tests look the task up by; with another one the write would
    // count as a different task. There is no PRIORITY line, so a PRIORITY:1 found at the end can
    // come only from the pane's edit. Lines end in CRLF, which contentLines splits on.
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//todoman//NONSGML v4.1.0//EN\r\n"
           "BEGIN:VTODO\r\nUID:3c9e1f40-plants\r\nSUMMARY:" +
           summary + "\r\nDESCRIPTION:" + description + "\r\nDUE;VALUE=DATE:" + due +
           "\r\nSTATUS:NEEDS-ACTION\r\nDTSTAMP:20261217T092000Z\r\n"
           "CREATED:20261201T090000Z\r\nLAST-MODIFIED:20261217T092000Z\r\n"
           "END:VTODO\r\nEND:VCALENDAR\r\n";
}

// kTitle, kNotes and kDue stand for the parts a row leaves alone. A row swaps out one of them, so
// whatever differs in the published task comes from that one line.
const QByteArray kTitle = "Water the plants";
// The doubled backslash puts the two characters \n in the file, which is iCalendar's escape for a
// line break inside a value. The bracketed lines become the pane's subtasks, counted from 0: Fern
// is 0, Cactus 1, Basil 2.
const QByteArray kNotes = "Use the blue can\\n\\n[ ] Fern\\n[ ] Cactus\\n[ ] Basil";
// A date without a time, as DUE;VALUE=DATE needs: 18 December 2026, the day after kNow. The "due"
// rows move it to 20261221.
const QByteArray kDue = "20261218";

// The unfolded content lines of an .ics text.
QStringList contentLines(const QByteArray &ics)
{
    // iCalendar folds a long line with a CRLF and one space, so the folds must go before the
    // split. Otherwise a long DESCRIPTION would come out as two entries and never equal an
    // expected line: "[x] Fe", CRLF, space, "rn" has to be read as "[x] Fern". SkipEmptyParts
    // drops the empty piece after the last CRLF.
    return QString::fromUtf8(ics)
        .replace(QStringLiteral("\r\n "), QString())
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// Looks the task up in what the store has published, not in the file. The result is a copy, so a
// test can keep the task as it was and compare it with a later lookup after the store has
// published again.
std::optional<JVItem> publishedTask(const QString &identifier)
{
    for (const JVItem &item : JVDB::shared().tasksArray()) {
        // An entry marked isFutureRecurring is passed over even when its identifier matches, so
        // the caller gets the task itself.
        if (item.identifier == identifier && !item.isFutureRecurring)
            return item;
    }
    // An empty result is also how the tests recognise a deletion: once the file is gone, the wait
    // in outsideChangeThenEdit ends when this is returned.
    return std::nullopt;
}

} // namespace

// The detail pane of the real main window, on a copied calendar folder that the store watches:
// when another program changes or deletes the selected task, the selection and the pane follow
// it, and an edit made in the pane afterwards keeps the other program's change beside ours.
class TestDetailPaneWidget : public QObject
{
    Q_OBJECT

private:
    // Optional, so that init can build a new copy for each data row. The three members depend on
    // each other in this order: the session works on the copied folder, and the window shows the
    // session's data. cleanup takes them down in reverse.
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<QWidget> m_window;

    // Settles on both sides of the step: work already queued gets through before the session's
    // time moves, and work set off by the move gets through before the caller looks at a result.
    void advance(double seconds)
    {
        settle();
        m_session->advance(seconds);
        settle();
    }
    QByteArray file(const QString &relative) const
    {
        QFile in(m_fixture->path(relative));
        // A file that can't be opened reads as empty, the same as a file with nothing in it. The
        // deletion rows therefore also ask whether the path exists.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        // Settings, view state and the notification centre are shared by the whole process, so
        // what one row left behind would otherwise reach the next.
        resetProcessState();
        m_fixture.emplace(QStringLiteral("app/outsidechange"));
        launchWiredSession(m_session, m_fixture->root(), kNow, [] {
            // Puts the detail in the main window as a pane. detailWindowFitsItsContent sets the
            // same key to false to get a window of its own.
            Defaults::standard().setBool(settingsKeyName(SettingsKey::inWindowTaskDetail), true);
            // The present options are read, changed in one place and set again, so the other store
            // options keep their values. Watching has to be on because the tests write the task's
            // file directly, without telling the store.
            calstore::CalendarStore::Options options = StoreBridge::storeOptions();
            options.watch = true;
            StoreBridge::setStoreOptions(options);
        });
    }

    void cleanup()
    {
        // The order matters: the window goes while the session its widgets read from still exists,
        // and the session goes before the copied folder that its store watches.
        m_window.reset();
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    // "change" picks what the other program does to the file, "edit" what the pane does. Both are
    // compared as plain strings in the test, so a new row must use one of these spellings; an
    // unknown edit would simply make none. The title, notes and due rows expect both sides'
    // changes in the final file.
    void outsideChangeThenEdit_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("edit");
        // Lines the file holds at the end; none: the file is gone.
        QTest::addColumn<QStringList>("expected");
        const QString tick = QStringLiteral("tick");
        const QString priority = QStringLiteral("priority");
        const QString pendingTick = QStringLiteral("pending tick");
        // Our tick alone: Fern is done, while Cactus and Basil stay open as in kNotes.
        const QString ourTick =
            QStringLiteral("DESCRIPTION:Use the blue can\\n\\n[x] Fern\\n[ ] Cactus\\n[ ] Basil");
        const QString theirTitle = QStringLiteral("SUMMARY:Water the plants before noon");
        const QString theirDue = QStringLiteral("DUE;VALUE=DATE:20261221");
        // The value the file gets when the pane's button 3 is pressed.
        const QString ourPriority = QStringLiteral("PRIORITY:1");
        QTest::newRow("title, then a tick") << "title" << tick << QStringList{theirTitle, ourTick};
        QTest::newRow("title, then a priority")
            << "title" << priority << QStringList{theirTitle, ourPriority};
        // Both sides change the same DESCRIPTION here. The other program adds a line and ticks
        // Cactus, we tick Fern, and the expected value holds all three. A pane that still had the
        // old notes would write them back without the added line.
        QTest::newRow("notes, then a tick")
            << "notes" << tick
            << QStringList{QStringLiteral("DESCRIPTION:Use the blue can\\nNo water for the "
                                          "cactus\\n\\n[x] Fern\\n[x] Cactus\\n[ ] Basil")};
        QTest::newRow("notes, then a priority")
            << "notes" << priority
            << QStringList{QStringLiteral("DESCRIPTION:Use the blue can\\nNo water for the "
                                          "cactus\\n\\n[ ] Fern\\n[x] Cactus\\n[ ] Basil"),
                           ourPriority};
        QTest::newRow("due, then a tick") << "due" << tick << QStringList{theirDue, ourTick};
        QTest::newRow("due, then a priority")
            << "due" << priority << QStringList{theirDue, ourPriority};
        // The tick waits its 0.3 s; the other program's change is published first.
        QTest::newRow("notes, with a tick pending")
            << "notes" << pendingTick
            << QStringList{QStringLiteral("DESCRIPTION:Use the blue can\\nNo water for the "
                                          "cactus\\n\\n[x] Fern\\n[x] Cactus\\n[ ] Basil")};
        // The tick is made before the file goes. When its delay runs out, it must not write the
        // file back into the folder.
        QTest::newRow("deletion, with a tick pending")
            << "deletion" << pendingTick << QStringList();
        QTest::newRow("deletion, then a priority") << "deletion" << priority << QStringList();
    }
    void outsideChangeThenEdit()
    {
        QFETCH(QString, change);
        QFETCH(QString, edit);
        QFETCH(QStringList, expected);

        m_window.reset(WindowFactory::make(WindowFactory::kMainWindow));
        auto *window = qobject_cast<MainWindow *>(m_window.get());
        QVERIFY(window);
        window->show();
        advance(0.1);
        // The task as it was before any change. It supplies the identifiers for the lookups, and
        // the wait further down compares against it to tell when the other program's change has
        // arrived.
        const std::optional<JVItem> plants = publishedTask(QStringLiteral("3c9e1f40-plants"));
        QVERIFY(plants);
        // Opens the calendar that holds the task. The row lookup below works on the middle pane's
        // list, so that list must be showing this calendar first.
        NotificationCenter::defaultCenter().post(
            QStringLiteral("SelectCertainListNotification"), nullptr,
            {{QStringLiteral("identifier"), plants->calendarJVIdentifier}});
        advance(0.1);
        auto *page =
            qobject_cast<TaskListPaneWidget *>(window->splitView()->middlePane()->taskListPage());
        // The detail sits in the window, as the third pane.
        window->splitView()->addDetailPane();
        auto *pane = qobject_cast<DetailPaneWidget *>(window->splitView()->detailWidget());
        QVERIFY(page);
        QVERIFY(pane);
        // Tried repeatedly, since the list may fill only after some turns of the event loop. A row
        // below 0 means the task isn't there yet.
        QTRY_VERIFY(page->model().rowOfIdentifier(plants->identifier) >= 0);
        const int row = page->model().rowOfIdentifier(plants->identifier);
        // Goes through the view's own selection model, as a click would, so the path from the list
        // to the view state to the pane is part of the test.
        page->tableView()->selectionModel()->select(page->model().index(row),
                                                    QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
        // Wait for the pane to show the task before touching it, or the edit below could meet a
        // pane with no task in it.
        QTRY_COMPARE(pane->titleField()->fieldText(), QStringLiteral("Water the plants"));
        // Kept so that the "due" rows can check that the text changed, without assuming how the
        // pane writes a date.
        const QString dateText = pane->dateRow()->text();

        // The tick comes before the other program's write, with no advance between them. The
        // advance after publication is 0.1 s, which is still short of the tick's 0.3 s.
        if (edit == QLatin1String("pending tick"))
            pane->toggleSubtaskCompletion(0);

        if (change == QLatin1String("deletion")) {
            QVERIFY(m_fixture->remove(kPlants));
        } else {
            QVERIFY(m_fixture->write(
                kPlants,
                plantsFile(change == QLatin1String("title") ? kTitle + " before noon" : kTitle,
                           change == QLatin1String("notes")
                               ? QByteArray("Use the blue can\\nNo water for the cactus\\n\\n"
                                            "[ ] Fern\\n[x] Cactus\\n[ ] Basil")
                               : kNotes,
                           change == QLatin1String("due") ? QByteArray("20261221") : kDue)));
        }
        // True once the store has caught up: after a deletion the task is no longer published,
        // after a change it is published but no longer equals the copy taken at the start.
        const auto published = [&] {
            const std::optional<JVItem> now = publishedTask(plants->identifier);
            return change == QLatin1String("deletion") ? !now : now && !(*now == *plants);
        };
        // The file watch is noticed in real time, not in the session's time, so this gets more
        // than the macro's usual five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(published(), 15000);
        advance(0.1);

        // The selection and the pane show the task as it is now.
        const QList<JVItem> &selected = JVData::shared().viewState().currentSelectedItems();
        if (change == QLatin1String("deletion")) {
            QVERIFY(selected.isEmpty());
            // isVisibleTo asks whether the label would show if the pane did, so the check holds
            // even when the pane itself is hidden.
            QVERIFY(pane->descriptionLabel()->isVisibleTo(pane));
        } else {
            QCOMPARE(selected.size(), 1);
            // Compares the whole item. An outdated copy in the selection would have the right
            // identifier but the old title, notes or date.
            QCOMPARE(selected.first(), *publishedTask(plants->identifier));
            QCOMPARE(*pane->currentItem(), selected.first());
        }
        if (change == QLatin1String("title"))
            QCOMPARE(pane->titleField()->fieldText(),
                     QStringLiteral("Water the plants before noon"));
        if (change == QLatin1String("notes")) {
            QVERIFY(pane->notesField()->fieldText().contains(QLatin1String("No water")));
            // Index 1 is Cactus, which the other program ticked. The subtasks must already come
            // from the new notes before our own tick is made on them.
            QVERIFY(pane->subtasks().all().at(1).completed);
        }
        if (change == QLatin1String("due"))
            QVERIFY(pane->dateRow()->text() != dateText);

        if (edit == QLatin1String("priority")) {
            // A hidden pane's button is pressed as a late answer of a panel would be.
            pane->priorityButton(3)->click();
        } else if (edit == QLatin1String("tick")) {
            pane->toggleSubtaskCompletion(0);
        }
        // The first step passes the tick's 0.3 s wait; the second leaves time for the edit to
        // reach the file, which is read right after.
        advance(0.5);
        advance(4.0);

        const QByteArray ics = file(kPlants);
        if (expected.isEmpty()) {
            QVERIFY(ics.isEmpty());
            QVERIFY(!QFileInfo::exists(m_fixture->path(kPlants)));
            // Only the neighbouring file may be left in the folder, so the deleted task can't have
            // come back under another file name either.
            QCOMPARE(QDir(m_fixture->path(QStringLiteral("personal/garden")))
                         .entryList({QStringLiteral("*.ics")}),
                     QStringList{QStringLiteral("hedge.ics")});
            QVERIFY(pane->descriptionLabel()->text().contains(QLatin1String("deleted")));
            return;
        }
        const QStringList lines = contentLines(ics);
        // Whole lines are compared, in no set order. On a failure the message shows the missing
        // line followed by the file as it was found.
        for (const QString &line : std::as_const(expected))
            QVERIFY2(lines.contains(line),
                     qPrintable(line + QLatin1Char('\n') + QString::fromUtf8(ics)));
    }

    // A quick action run from the pane's strip empties the selection after its run when it is
    // marked "deselect" (a Bool true), and leaves it otherwise.
    void deselectAfterARun_data()
    {
        // A QVariant and not a bool, so that a row can also hold a value of the wrong type, or
        // none.
        QTest::addColumn<QVariant>("deselect");
        QTest::addColumn<bool>("emptied");
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("missing") << QVariant() << false;
        // QVariant's own toBool turns the text "yes" into true. Expecting false here means the
        // type of the value has to be looked at, not just its conversion.
        QTest::newRow("not a Bool") << QVariant(QStringLiteral("yes")) << false;
    }
    void deselectAfterARun()
    {
        QFETCH(QVariant, deselect);
        QFETCH(bool, emptied);
        m_window.reset(WindowFactory::make(WindowFactory::kMainWindow));
        auto *window = qobject_cast<MainWindow *>(m_window.get());
        QVERIFY(window);
        window->show();
        advance(0.1);
        const std::optional<JVItem> plants = publishedTask(QStringLiteral("3c9e1f40-plants"));
        QVERIFY(plants);
        NotificationCenter::defaultCenter().post(
            QStringLiteral("SelectCertainListNotification"), nullptr,
            {{QStringLiteral("identifier"), plants->calendarJVIdentifier}});
        advance(0.1);
        auto *page =
            qobject_cast<TaskListPaneWidget *>(window->splitView()->middlePane()->taskListPage());
        window->splitView()->addDetailPane();
        auto *pane = qobject_cast<DetailPaneWidget *>(window->splitView()->detailWidget());
        QVERIFY(page);
        QVERIFY(pane);
        QTRY_VERIFY(page->model().rowOfIdentifier(plants->identifier) >= 0);
        page->tableView()->selectionModel()->select(
            page->model().index(page->model().rowOfIdentifier(plants->identifier)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QTRY_COMPARE(pane->titleField()->fieldText(), QStringLiteral("Water the plants"));

        QVariantMap quickAction{
            {QStringLiteral("identifier"), QStringLiteral("Tagging")},
            {QStringLiteral("actions"),
             QVariantList{QVariantMap{{QStringLiteral("type"), 5},
                                      {QStringLiteral("text"), QStringLiteral("#Home")}}}}};
        // An invalid QVariant stands for a missing entry: the key is left out of the map
        // altogether, which is not the same as storing an empty value.
        if (deselect.isValid())
            quickAction.insert(QStringLiteral("deselect"), deselect);
        // Emits the pane's signal directly, so the run starts without a button in the strip being
        // found and pressed.
        emit pane->quickActionRequested(quickAction);
        advance(0.1);
        QCOMPARE(JVData::shared().viewState().currentSelectedItems().isEmpty(), emptied);
        // The run happened either way.
        advance(4.0);
        QVERIFY2(file(kPlants).contains("#Home"), file(kPlants).constData());
    }

    // The detail window opens as tall as the task's content: all of it shown, no scroll bar
    // either way, and not a window of empty space under it.
    void detailWindowFitsItsContent()
    {
        // Overrides what init set, and does so before the main window is made.
        Defaults::standard().setBool(settingsKeyName(SettingsKey::inWindowTaskDetail), false);
        m_window.reset(WindowFactory::make(WindowFactory::kMainWindow));
        auto *window = qobject_cast<MainWindow *>(m_window.get());
        QVERIFY(window);
        window->show();
        advance(0.1);
        const std::optional<JVItem> plants = publishedTask(QStringLiteral("3c9e1f40-plants"));
        QVERIFY(plants);
        // Sets the selection in the view state directly; the list pane plays no part in this test.
        JVData::shared().viewState().setCurrentSelectedItems({*plants});
        window->splitView()->showDetailWindow();
        QWidget *own = window->splitView()->detailWindow();
        QVERIFY(own);
        auto *pane = own->findChild<DetailPaneWidget *>();
        QVERIFY(pane);
        QTRY_COMPARE(pane->titleField()->fieldText(), QStringLiteral("Water the plants"));
        advance(0.1);
        auto *scroll = pane->findChild<QScrollArea *>(QStringLiteral("detailScroll"));
        QVERIFY(scroll);
        // A scroll bar whose maximum is 0 has nowhere to scroll, so the content fits its viewport.
        // This catches a window that is too small, and the height check below one that is too
        // tall: with a content height of 400, up to 404 passes.
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QVERIFY2(
            own->height() <= pane->contentHeight() + 4,
            qPrintable(QStringLiteral("%1 for %2").arg(own->height()).arg(pane->contentHeight())));
        QVERIFY(own->width() >= 300 && own->width() <= 480);
    }
};

JV_TEST_MAIN(TestDetailPaneWidget)
#include "tst_detailpanewidget.moc"
