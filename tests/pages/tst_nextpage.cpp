// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "support/RecordingTaskEdits.h"
#include "window/WiredSession.h"

#include "actions/EngineTaskEdits.h"
#include "actions/JVAction.h"
#include "itemstore/AppLifecycleServices.h"
#include "itemstore/FocusPeriodFiles.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "pages/NextPage.h"
#include "pages/NextSettingsSheet.h"
#include "pages/SettingsRowList.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/Paths.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QToolButton>

using namespace jv;
using namespace jv::test;

namespace {

// Sunday 1 March 2026, 09:05:07 in the test's zone.
const QDateTime kStart(QDate(2026, 3, 1), QTime(9, 5, 7));

// A file that can't be opened reads as an empty array, so a check such as contains() on a missing
// file fails as an ordinary test failure instead of stopping the run.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The record of the period that is still running. The tests expect it from startFocus() on and
// expect it gone after stopFocus(), when a finished record may stand in focusFolder() instead.
QString activeFile()
{
    return Paths::containerDataFolder() + QStringLiteral("/_active.json");
}

QString focusFolder()
{
    return Paths::syncFolder() + QStringLiteral("/Documents/Focus");
}

// Looks the list up in the store, so it works only once the session has been launched on the
// fixture. A title without a match gives an empty string, which init() checks before it stores any
// entry.
QString listIdentifier(const QString &title)
{
    for (const List &list : JVDB::shared().listsArray()) {
        // Filters and folders may carry the same title, so only a Single list counts. The
        // identifier is optional and must be tested before it is read below.
        if (list.title == title && list.type == ListType::Single && list.identifier)
            return *list.identifier;
    }
    return {};
}

// Keeps the kind of each requested widget reload in order of arrival, so that a test can look for
// a reload afterwards.
class Widgets : public DefaultAppLifecycleServices
{
public:
    void reloadWidgetKind(const QString &kind) override { kinds << kind; }
    QStringList kinds;
};

} // namespace

// The Next page on a copied vdir with the injected clock: focus periods write their records
// (or none), ticking a card completes its task in its .ics, the card's menu defers it, and the
// settings sheet stores the entries.
class TestNextPage : public QObject
{
    Q_OBJECT

private:
    // Optional, so that init() can build the copy afresh for each test and cleanup() can drop it
    // at a chosen moment. The session runs on this copy's folder and therefore has to go first.
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<NextPage> m_page;
    // Shared with AppLifecycleServices. Holding it here as well lets a test read the recorded
    // kinds while the service is installed.
    std::shared_ptr<Widgets> m_widgets;
    EngineTaskEdits m_edits;

    // The page over `edits` (none: the edit engine's, which writes the files).
    NextPage &openPage(TaskEdits *edits = nullptr)
    {
        // The new page is fully built before the assignment destroys the old one. A test that
        // needs the first window gone before the second opens has to reset m_page itself, as
        // aRunningPeriodResumes() does.
        m_page = std::make_unique<NextPage>(JVData::shared(), edits ? *edits : m_edits);
        m_page->resize(400, 800);
        m_page->show();
        // The result is dropped on purpose: a window that isn't exposed in time does not by itself
        // fail the test.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_page.get());
        return *m_page;
    }

    // The seconds are those of the session's injected clock, not of real time. Settling on both
    // sides lets a test act, call this once and then read the page's labels and model directly.
    void advance(double seconds)
    {
        settle();
        m_session->advance(seconds);
        settle();
    }

    // Edits made on the page are expected in the .ics files only after this. The order matters:
    // the pending action is forced first, the clock then moves on by four seconds, and the refresh
    // comes last so that the store sees the files as they are by then.
    void commitEdits()
    {
        settle();
        JVAction::shared().runActionForce(true);
        advance(4.0);
        m_session->refresh();
    }

    // The path is relative to the "personal" folder of the copied fixture, for example
    // "home/plants.ics". It has to be plain Latin-1 text.
    QString file(const char *relative) const
    {
        return m_fixture->path(QStringLiteral("personal/") + QLatin1String(relative));
    }

    // Sorted by name, so the result can be compared as a list. A folder that doesn't exist yet
    // gives an empty list, the same as a folder without records.
    QStringList records() const
    {
        return QDir(focusFolder()).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    }

private slots:
    // The process state is reset before anything is built on it, then come the fixture copy, the
    // session over it and the stored entries. The entries need identifiers from the loaded store,
    // and a page has to be opened after they are stored.
    void init()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("pages/next"));
        launchWiredSession(m_session, m_fixture->root(), kStart);
        m_widgets = std::make_shared<Widgets>();
        AppLifecycleServices::install(m_widgets);
        // focusFolder() lies below this folder.
        QDir().mkpath(Paths::syncFolder());
        const QString home = listIdentifier(QStringLiteral("Home"));
        const QString errands = listIdentifier(QStringLiteral("Errands"));
        // A failed check in init() makes Qt Test skip the test function, so no test runs with
        // entries that name nothing.
        QVERIFY(!home.isEmpty() && !errands.isEmpty());
        // Row 0 of the page is Home in view 0, shown as LIST, and row 1 is Errands in view 1,
        // shown as DAY. The tests address the cards by these row numbers. A test that needs Home
        // alone overwrites the value before it opens the page.
        JVUser::shared().setValue(SettingsKey::jvNext,
                                  QVariantList{QVariantMap{{"identifier", home}, {"view", 0}},
                                               QVariantMap{{"identifier", errands}, {"view", 1}}});
    }

    // Takes things down in the reverse order of their use: the page goes while its session still
    // exists, and the session goes while its folder still exists. The last reset keeps settings
    // and shared objects from reaching the next test.
    void cleanup()
    {
        m_page.reset();
        AppLifecycleServices::install(nullptr);
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    void showsTheNextTaskOfEachEntry()
    {
        NextPage &page = openPage();
        // Errands has no open task but still gets a row. The page shows one row for each stored
        // entry and marks the row as empty rather than leaving it out.
        QCOMPARE(page.model()->rowCount(), 2);
        QVERIFY(!page.model()->row(0)->empty);
        QCOMPARE(page.model()->row(0)->card.card.title, QStringLiteral("Water the plants"));
        QCOMPARE(page.model()->row(0)->listTitle, QStringLiteral("HOME"));
        QCOMPARE(page.model()->row(0)->viewText, QStringLiteral("LIST"));
        QVERIFY(page.model()->row(1)->empty); // only a completed task
        QCOMPARE(page.model()->row(1)->viewText, QStringLiteral("DAY"));
        QCOMPARE(page.delegate()->rowHeight(*page.model()->row(1)), NextPageDelegate::kEmptyHeight);
    }

    // Started 09:05:07, one completion, stopped 20 s later: one record named by the start,
    // "taskCount" 1 and one action; the task is completed in its file.
    void aPeriodWithACompletionIsRecorded()
    {
        NextPage &page = openPage();
        // The first argument is the row of the entry to focus on, here Home.
        page.startFocus(0, false);
        QVERIFY(page.isOnFocus());
        QVERIFY(page.focusPanel()->isVisible());
        QVERIFY(!page.settingsButton()->isVisible());
        // While a period runs, the list shrinks from two rows to the focused one, and that row no
        // longer offers the button to start.
        QCOMPARE(page.model()->rowCount(), 1);
        QVERIFY(!page.model()->row(0)->focusButton);
        QVERIFY(JVData::shared().viewState().isFocusRunning());
        // The file holds reference seconds, so the expected start goes through the same conversion
        // as the app's dates.
        QCOMPARE(
            QJsonDocument::fromJson(readFile(activeFile())).object().value("startTime").toInteger(),
            toReferenceSeconds(kStart));
        // This label holds hours and minutes only. The seconds have a label of their own, so after
        // 20 seconds it is the other label that reads "20".
        QCOMPARE(page.elapsedTimeDetail()->text(), QStringLiteral("00:00"));

        page.checkCard(0);
        advance(0.3);
        QCOMPARE(page.focusPeriod().taskCount(), 1);
        QCOMPARE(page.taskDetail()->text(), QStringLiteral("1"));
        // Together with the 0.3 seconds above this makes exactly 20 seconds since the start, which
        // both the label and the difference of the record's two times have to show.
        advance(19.7);
        QCOMPARE(page.elapsedTimeDetailSeconds()->text(), QStringLiteral("20"));
        page.stopFocus();
        QVERIFY(!JVData::shared().viewState().isFocusRunning());
        QVERIFY(!QFileInfo::exists(activeFile()));
        // The name is the start of the period, 1 March 2026 at 09:05:07, and not its end at
        // 09:05:27.
        QCOMPARE(records(), QStringList{QStringLiteral("20260301_090507.json")});
        const QJsonObject record =
            QJsonDocument::fromJson(readFile(focusFolder() + "/20260301_090507.json")).object();
        QCOMPARE(record.value("taskCount").toInt(), 1);
        // Completing a whole task raises only "taskCount"; subtasks are counted apart from it.
        QCOMPARE(record.value("subtaskCount").toInt(), 0);
        QCOMPARE(record.value("endTime").toInteger() - record.value("startTime").toInteger(), 20);
        const QJsonArray actions = record.value("actions").toArray();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0).toObject().value("type").toString(), QStringLiteral("complete"));
        QCOMPARE(actions.at(0).toObject().value("title").toString(),
                 QStringLiteral("Water the plants"));
        QCOMPARE(actions.at(0).toObject().value("calendarTitle").toString(),
                 QStringLiteral("Home"));
        // Starting and stopping each asked for the Next widget's reload.
        advance(1.0);
        QVERIFY(m_widgets->kinds.contains(NextEntries::kWidgetKind));

        // The focus record is complete at this point, but the task's own file is checked only
        // after the edit has been forced through.
        commitEdits();
        QVERIFY(readFile(file("home/plants.ics")).contains("STATUS:COMPLETED"));
        // Completing the task must leave its other properties alone, here the priority.
        QVERIFY(readFile(file("home/plants.ics")).contains("PRIORITY:1"));
    }

    // A period of 30 seconds without any action is dropped when it stops: no record is written,
    // and both the active file and the data held in memory are cleared.
    void aShortEmptyPeriodLeavesNothing()
    {
        NextPage &page = openPage();
        page.startFocus(0, false);
        // The active file exists from the start, even for a period that later leaves no record.
        QVERIFY(QFileInfo::exists(activeFile()));
        advance(30);
        QCOMPARE(page.elapsedTimeDetailSeconds()->text(), QStringLiteral("30"));
        page.stopFocus();
        QVERIFY(records().isEmpty());
        QVERIFY(!QFileInfo::exists(activeFile()));
        QVERIFY(JVData::shared().currentFocusData().isEmpty());
    }

    // Two periods of the same second, each with a deferral: two files.
    void twoPeriodsInOneSecondKeepTwoFiles()
    {
        NextPage &page = openPage();
        // The clock isn't moved inside the loop, so both periods start at 09:05:07 and would claim
        // the same file name.
        for (int period = 0; period < 2; ++period) {
            page.startFocus(0, false);
            // The caller owns the menu that moreMenu() returns, so it is held here and deleted at
            // the end of each round.
            std::unique_ptr<QMenu> menu(page.moreMenu(0));
            QVERIFY(menu);
            QAction *tomorrow = nullptr;
            for (QAction *action : menu->actions())
                tomorrow = action->text() == QLatin1String("Move to Tomorrow") ? action : tomorrow;
            QVERIFY(tomorrow);
            tomorrow->trigger();
            // One action in the second round too: a new period starts with an empty list and does
            // not take over the actions of the one before.
            QCOMPARE(page.focusPeriod().actions().size(), 1);
            page.stopFocus();
        }
        // The second period gets the suffix "-2" instead of overwriting the first. It is listed
        // first because "-" sorts before "." in the name order used by records().
        QCOMPARE(records(), QStringList({QStringLiteral("20260301_090507-2.json"),
                                         QStringLiteral("20260301_090507.json")}));
        commitEdits();
        // Tomorrow at the task's own time (11:00 local).
        QVERIFY(readFile(file("home/plants.ics")).contains("DUE:20260302T100000Z"));
    }

    // The period survives the window: a new page resumes it with its counts.
    void aRunningPeriodResumes()
    {
        {
            // The reference lives in a scope of its own, so it can't be used after the page is
            // destroyed below.
            NextPage &page = openPage();
            page.startFocus(0, false);
            page.checkCard(0);
            advance(0.3);
        }
        m_page.reset();
        // The running state belongs to JVData and not to the page, so it outlasts the window.
        QVERIFY(JVData::shared().viewState().isFocusRunning());
        advance(5);
        NextPage &again = openPage();
        // Nothing calls startFocus() on the second page. It has to find the running period by
        // itself, together with the focused row and the completion already counted.
        QVERIFY(again.isOnFocus());
        QCOMPARE(again.focusListIndex(), 0);
        QCOMPARE(again.focusPeriod().taskCount(), 1);
        QCOMPARE(again.taskDetail()->text(), QStringLiteral("1"));
    }

    // Reaches a card with subtasks by completing the task in front of it, then checks the full
    // menu and that moving a subtask is written to the file.
    void theMenuOfACardWithSubtasks()
    {
        JVUser::shared().setValue(
            SettingsKey::jvNext,
            QVariantList{QVariantMap{{"identifier", listIdentifier("Home")}, {"view", 0}}});
        NextPage &page = openPage();
        page.checkCard(0); // plants done: the shelf is next
        advance(0.3);
        commitEdits();
        page.refreshFromFetch();
        // A task completed on the page can stay on its row for a while, marked as pending. The
        // clock moves on between the two refreshes, and by the second one the shelf has to be on
        // the card.
        advance(3.1);
        page.refreshFromFetch();
        QCOMPARE(page.model()->row(0)->card.card.title, QStringLiteral("Fix the shelf"));
        // At 13:20 the next full hour is 14:00, which gives the "Set to" entry its expected text
        // below.
        m_session->clock().set(QDateTime(QDate(2026, 3, 1), QTime(13, 20)));
        std::unique_ptr<QMenu> menu(page.moreMenu(0));
        QStringList texts;
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                texts << action->text();
        }
        // Formatted by the app's own formatter, so the expected text follows the same time format
        // as the menu.
        const QString hour = JVFormatter::shared().timeFormatter().string(
            QDateTime(QDate(2026, 3, 1), QTime(14, 0)));
        // The whole list is compared, so an additional entry or a different order fails as well.
        // This card has no priority entry.
        QCOMPARE(texts, QStringList({"Move Subtask to Next", "Move Subtask to Last",
                                     "Set to " + hour, "Move to Tomorrow", "Clear Date"}));
        // The index counts separators too, which the list of texts above leaves out. It holds
        // because no separator stands before the second entry.
        menu->actions().at(1)->trigger(); // to the end
        commitEdits();
        // Unfolded: long lines continue after a line break and a space.
        const QByteArray shelf =
            readFile(file("home/shelf.ics")).replace("\r\n ", "").replace("\n ", "");
        // The \\n is a backslash and an "n", the way iCalendar writes a line break within a text
        // value. "Buy screws" was the first open subtask and now stands last.
        QVERIFY2(shelf.contains("[ ] Drill holes\\n[ ] Hang it\\n[ ] Buy screws"),
                 shelf.constData());
    }

    // Each card command asks the edits the page was handed, and nothing else writes: over
    // edits that write nothing, the task's file keeps every byte. "shelf": the plants are
    // completed outside the page, the shelf with its three open subtasks comes next.
    void theCardCommandsGoThroughTheHandedEdits_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("command"); // "tick", or the start of a menu entry's title
        QTest::addColumn<QStringList>("calls");
        // Each expected line is the name of a call followed by the task and its arguments. Ticking
        // makes a single call, whereas the menu commands below are each followed by
        // runActionForce.
        QTest::newRow("tick") << "plants"
                              << "tick" << QStringList{"pendingCompleteAfterAction plants 1 0"};
        // The clock stands at 09:05:07, so the next full hour is 10:00 of the same day.
        QTest::newRow("set to the next hour")
            << "plants"
            << "Set to"
            << QStringList{"changeDueDate plants 2026-03-01T10:00:00 1 1", "runActionForce 0"};
        QTest::newRow("move to tomorrow at its own time")
            << "plants"
            << "Move to Tomorrow"
            << QStringList{"changeDueDate plants 2026-03-02T11:00:00 1 1", "runActionForce 0"};
        QTest::newRow("clear date")
            << "plants"
            << "Clear Date" << QStringList{"changeDueDate plants none 1 1", "runActionForce 0"};
        // One step down from high: the task has priority 1 and gets 5.
        QTest::newRow("priority high to medium")
            << "plants"
            << "Set Priority" << QStringList{"changePriority plants 5", "runActionForce 0"};
        // The open subtasks start as Buy screws, Drill holes, Hang it. "Next" puts the first one
        // behind the second, and "Last" puts it behind all of them.
        QTest::newRow("subtask to next")
            << "shelf"
            << "Move Subtask to Next"
            << QStringList{"changeSubtasks shelf [ ] Drill holes,[ ] Buy screws,[ ] Hang it",
                           "runActionForce 0"};
        QTest::newRow("subtask to last")
            << "shelf"
            << "Move Subtask to Last"
            << QStringList{"changeSubtasks shelf [ ] Drill holes,[ ] Hang it,[ ] Buy screws",
                           "runActionForce 0"};
    }

    void theCardCommandsGoThroughTheHandedEdits()
    {
        QFETCH(QString, task);
        QFETCH(QString, command);
        QFETCH(QStringList, calls);
        JVUser::shared().setValue(
            SettingsKey::jvNext,
            QVariantList{QVariantMap{{"identifier", listIdentifier("Home")}, {"view", 0}}});
        // Completes the plants by editing the file directly, not through the page, so the recorded
        // calls hold nothing but the command under test.
        if (task == QLatin1String("shelf")) {
            QByteArray plants = readFile(file("home/plants.ics"));
            plants.replace("STATUS:NEEDS-ACTION", "STATUS:COMPLETED");
            QFile out(file("home/plants.ics"));
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QVERIFY(out.write(plants) == plants.size());
            // Closing writes out what is still buffered. The refresh below has to find the
            // complete file.
            out.close();
            m_session->refresh();
        }
        const QString path = file(qPrintable(QStringLiteral("home/%1.ics").arg(task)));
        // Read after the store is prepared but before the page opens, so any later difference
        // would come from the page or its command.
        const QByteArray before = readFile(path);
        RecordingTaskEdits edits;
        NextPage &page = openPage(&edits);
        QCOMPARE(page.model()->row(0)->card.card.title, task == QLatin1String("shelf")
                                                            ? QStringLiteral("Fix the shelf")
                                                            : QStringLiteral("Water the plants"));
        if (command == QLatin1String("tick")) {
            page.checkCard(0);
        } else {
            std::unique_ptr<QMenu> menu(page.moreMenu(0));
            QVERIFY(menu);
            QAction *chosen = nullptr;
            // Matches by the start of the title because the "Set to" entry ends in a formatted
            // time. "Set to" does not match "Set Priority", so the two commands stay distinct.
            for (QAction *action : menu->actions())
                chosen = action->text().startsWith(command) ? action : chosen;
            QVERIFY2(chosen, qPrintable(command));
            chosen->trigger();
        }
        // Gives delayed calls time to arrive before the list is compared. The comparison is exact,
        // so a call too many fails just like a missing one.
        advance(4.0);
        QCOMPARE(edits.lines(), calls);
        m_session->refresh();
        QCOMPARE(readFile(path), before);
    }

    // Takes the sheet through adding, reordering and dragging, then checks that closing it stores
    // the result and that the open page follows.
    void theSettingsSheetStoresTheEntries()
    {
        NextPage &page = openPage();
        page.openSettings();
        // Gives null if the sheet didn't open or is of another type, which the next line catches
        // before the pointer is used.
        auto *sheet = qobject_cast<NextSettingsSheet *>(page.settingsSheet());
        QVERIFY(sheet);
        QCOMPARE(sheet->entries().size(), 2);
        QVERIFY(!sheet->deleteButton()->isEnabled());
        sheet->listPopup()->setCurrentIndex(int(sheet->showingLists().size()) - 1);
        sheet->selectView(2);
        sheet->addOrEdit();
        // With no row selected, addOrEdit() appends: the two entries from init() become three, and
        // the new one with view 2 comes last.
        QCOMPARE(sheet->entries().size(), 3);
        QCOMPARE(sheet->entries().last().value("view").toInt(), 2);
        // Moves the last row to the top, so the views go from 0, 1, 2 to 2, 0, 1.
        sheet->moveRows({2}, 0);
        QCOMPARE(sheet->entries().first().value("view").toInt(), 2);
        // A foreign drag names nothing.
        const std::unique_ptr<QMimeData> drag(sheet->table()->dragData(0));
        // The same drag data is refused without a source and accepted when the table itself is the
        // source. Where a drag comes from decides, not only what it carries.
        QVERIFY(!sheet->table()->draggedRows(nullptr, drag.get()));
        QVERIFY(sheet->table()->draggedRows(sheet->table(), drag.get()));
        sheet->closeSheet();
        // Read after closeSheet(), and in the order left by the move above.
        const QVariantList stored = JVUser::shared().object(SettingsKey::jvNext).toList();
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored.first().toMap().value("view").toInt(), 2);
        // Retries for a while, because the page may take up the stored entries only after events
        // have been processed.
        QTRY_COMPARE(page.model()->rowCount(), 3);
    }
};

JV_TEST_MAIN(TestNextPage)
#include "tst_nextpage.moc"
