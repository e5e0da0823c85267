// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "support/EngineEdits.h"
#include "support/RecordingTaskEdits.h"
#include "window/WiredSession.h"

#include "actions/EngineTaskEdits.h"
#include "actions/JVAction.h"
#include "model/JVUser.h"
#include "views/DateStrip.h"
#include "views/DateStripActions.h"
#include "views/DayView.h"
#include "views/MonthView.h"
#include "views/WeekView.h"
#include "window/PaneState.h"
#include "window/TaskListPage.h"

#include <QCborArray>
#include <QCborMap>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace jv;
using namespace jv::test;

namespace {

// Every wait here is for a condition (a window shown, a view drawn); its bound only has to
// outlast a loaded machine.
constexpr int kLoadedWait = 60000;

// Thursday 17 December 2026, mid-morning; weeks start on Monday 14 December.
const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList icsFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
}

// The due moment written in a task's file.
QDateTime dueInFile(const QByteArray &text)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("\\nDUE(;TZID=([^:]+))?(;VALUE=DATE)?:([0-9T]+)(Z?)"))
            .match(QString::fromUtf8(text));
    if (!match.hasMatch())
        return {};
    const QString value = match.captured(4);
    if (value.size() == 8)
        return QDate::fromString(value, QStringLiteral("yyyyMMdd")).startOfDay();
    const QDateTime wall = QDateTime::fromString(value, QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (!match.captured(5).isEmpty())
        return QDateTime(wall.date(), wall.time(), Qt::UTC).toLocalTime();
    if (!match.captured(2).isEmpty())
        return QDateTime(wall.date(), wall.time(), QTimeZone(match.captured(2).toUtf8()))
            .toLocalTime();
    return QDateTime(wall.date(), wall.time());
}

QMimeData *taskDrag(const QStringList &identifiers)
{
    QCborArray entries;
    for (const QString &identifier : identifiers)
        entries.append(QCborMap{{QStringLiteral("identifier"), identifier}});
    auto *data = new QMimeData;
    data->setData(QStringLiteral("application/x-jorvane.task"), entries.toCborValue().toCbor());
    return data;
}

} // namespace

// The date strip on a copied vdir: tasks dropped on hours and days take them as their due date
// in the .ics files, a template from the right-click menu, the clicks on days, the marks drawn.
class TestCalendarViews : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<QWidget> m_window;
    TaskListPage *m_page = nullptr;
    DateStrip *m_strip = nullptr;
    // The program's edits (the edit engine's), and those a strip of a test may be handed in
    // their place.
    EngineTaskEdits m_engineEdits;
    std::optional<RecordingTaskEdits> m_recording;

    QString inbox() const { return m_fixture->path(QStringLiteral("personal/inbox")); }

    void advance(double seconds)
    {
        settle();
        m_session->advance(seconds);
        settle();
    }

    // The task list page under its date strip, as the application hosts them, in `view`.
    void open(ViewKind view, TaskEdits *edits = nullptr)
    {
        JVData &data = JVData::shared();
        for (const List &list : JVDB::shared().listsArray()) {
            if (list.type == ListType::All)
                data.viewState().setCurrentList(list);
        }
        data.viewState().setCurrentView(view);
        data.viewState().setSelectedDate(data.today());
        data.setCurrentDate(data.today());
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        m_strip = new DateStrip(data, edits ? *edits : m_engineEdits, m_window.get());
        m_page = new TaskListPage(JVData::shared(), m_engineEdits, m_window.get());
        m_page->setFollowsListChanges(false);
        layout->addWidget(m_strip);
        layout->addWidget(m_page);
        m_window->resize(700, 800);
        m_window->show();
        [[maybe_unused]] const bool exposed =
            QTest::qWaitForWindowExposed(m_window.get(), kLoadedWait);
        m_page->refreshItems();
        QCoreApplication::processEvents();
    }

    void refreshAfterDrop()
    {
        advance(5);
        m_session->refresh();
    }

private slots:
    void init()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("views/calendar"));
        launchWiredSession(m_session, m_fixture->root(), kNow,
                           [] { JVUser::shared().setValue(SettingsKey::v3StartWeek, 2); });
    }

    void cleanup()
    {
        m_window.reset();
        m_page = nullptr;
        m_strip = nullptr;
        m_recording.reset();
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    // A task due Monday 14:30 dropped on Friday in the week view keeps its time of day; on the
    // day view's hour 9 it becomes due at 09:00 of the shown day. Its other lines stay.
    void droppedTaskTakesTheCell_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QDateTime>("due");
        QTest::newRow("week, Friday") << 2 << 4 << QDateTime(QDate(2026, 12, 18), QTime(14, 30));
        QTest::newRow("day, hour 9") << 1 << 9 << QDateTime(QDate(2026, 12, 17), QTime(9, 0));
        QTest::newRow("day, hour 0 is the day itself")
            << 1 << 0 << QDate(2026, 12, 17).startOfDay();
        QTest::newRow("month, first cell")
            << 3 << 0 << QDateTime(QDate(2026, 11, 30), QTime(14, 30));
    }

    void droppedTaskTakesTheCell()
    {
        QFETCH(int, view);
        QFETCH(int, cell);
        open(viewKindFromCode(view));
        DateStripView *page = m_strip->view(view);
        QVERIFY(page && m_strip->currentWidget() == page);
        int requests = 0;
        {
            QObject context;
            connect(&JVData::shared().viewState(), &ViewState::itemsRefreshRequested, &context,
                    [&requests] { ++requests; });
            std::unique_ptr<QMimeData> data(taskDrag({QStringLiteral("task-invoice")}));
            QVERIFY(page->performDrop(*data, cell));
        }
        QCOMPARE(requests, 1);
        refreshAfterDrop();
        const QByteArray text = readFile(inbox() + QStringLiteral("/invoice.ics"));
        QTEST(dueInFile(text), "due");
        QFETCH(QDateTime, due);
        // A task due at 00:00 is a date-only task.
        QCOMPARE(text.contains("\nDUE;VALUE=DATE:"), due.time() == QTime(0, 0));
        QVERIFY(text.contains("X-FIXTURE-NOTE:kept as it is"));
    }

    // The drop asks the edits the strip was handed to move the task to the cell's moment, and
    // nothing reaches the file by another road.
    void dropGoesThroughTheHandedEdits_data() { droppedTaskTakesTheCell_data(); }
    void dropGoesThroughTheHandedEdits()
    {
        QFETCH(int, view);
        QFETCH(int, cell);
        QFETCH(QDateTime, due);
        m_recording.emplace();
        open(viewKindFromCode(view), &*m_recording);
        DateStripView *page = m_strip->view(view);
        QVERIFY(page && m_strip->currentWidget() == page);
        const QByteArray before = readFile(inbox() + QStringLiteral("/invoice.ics"));
        std::unique_ptr<QMimeData> data(taskDrag({QStringLiteral("task-invoice")}));
        QVERIFY(page->performDrop(*data, cell));
        QCOMPARE(m_recording->calls.size(), 1);
        const RecordingTaskEdits::Call &call = m_recording->calls.first();
        QCOMPARE(call.operation, QStringLiteral("moveDueDate"));
        QCOMPARE(call.title, QStringLiteral("Send the invoice"));
        QCOMPARE(call.value().toDateTime(), due);
        refreshAfterDrop();
        QCOMPARE(readFile(inbox() + QStringLiteral("/invoice.ics")), before);
    }

    // The strip shows the page of the view state at that view's height; the list view has
    // none. Until the shown date is known it draws nothing, then draws on the next look.
    void stripFollowsTheViewState_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("height");
        QTest::newRow("list") << 0 << 0;
        QTest::newRow("day") << 1 << 152;
        QTest::newRow("week") << 2 << 177;
        QTest::newRow("month") << 3 << 337;
    }

    void stripFollowsTheViewState()
    {
        QFETCH(int, view);
        open(viewKindFromCode(view));
        QCOMPARE(m_strip->currentIndex(), view);
        QTEST(m_strip->height(), "height");
    }

    void firstDrawingWaitsForTheShownDate()
    {
        open(ViewKind::Week);
        JVData &data = JVData::shared();
        const std::optional<QDateTime> today = data.today();
        data.setCurrentDate(std::nullopt);
        DateStrip strip(data, m_engineEdits);
        QVERIFY(strip.weekView()->days().isEmpty());
        // Without a date the strip looks for one every 100 ms. Timers fire in the order they fall
        // due, so once a timer of the test's own, started after the strip's and due after its
        // first look, has fired, the strip has looked at least once, however slow the machine.
        QTimer later;
        later.setSingleShot(true);
        later.setTimerType(Qt::PreciseTimer);
        later.start(250);
        QTRY_VERIFY_WITH_TIMEOUT(!later.isActive(), kLoadedWait);
        QVERIFY(strip.weekView()->days().isEmpty());
        data.setCurrentDate(today);
        QTRY_COMPARE_WITH_TIMEOUT(strip.weekView()->days().size(), 7, kLoadedWait);
    }

    // The back and forward buttons step a week; back in this week the shown day is today again.
    // Today brings the selection back too.
    void buttonsStepThroughWeeks()
    {
        open(ViewKind::Week);
        WeekView *week = m_strip->weekView();
        JVData &data = JVData::shared();
        QTest::mouseClick(week->rightButton(), Qt::LeftButton);
        QCOMPARE(week->days().first().date, QDate(2026, 12, 21));
        QTest::mouseClick(week->leftButton(), Qt::LeftButton);
        QCOMPARE(*data.currentDate(), *data.today());
        QCOMPARE(week->days().first().date, QDate(2026, 12, 14));
        QTest::mouseClick(week, Qt::LeftButton, {}, week->cellRect(0).center());
        QTest::mouseClick(week->leftButton(), Qt::LeftButton);
        QCOMPARE(week->days().first().date, QDate(2026, 12, 7));
        QTest::mouseClick(week->todayButton(), Qt::LeftButton);
        QCOMPARE(*data.currentDate(), *data.today());
        QCOMPARE(*data.viewState().selectedDate(), *data.today());
        QVERIFY(week->days().at(3).disc);
    }

    // A completed task refuses the drop and its file stays as it was; so does a drag that
    // carries subtasks beside the tasks, and a drag from another program.
    void refusedDrops()
    {
        open(ViewKind::Week);
        const QByteArray flights = readFile(inbox() + QStringLiteral("/flights.ics"));
        const QByteArray invoice = readFile(inbox() + QStringLiteral("/invoice.ics"));
        WeekView *week = m_strip->weekView();
        std::unique_ptr<QMimeData> completed(taskDrag({QStringLiteral("task-flights")}));
        QVERIFY(!week->performDrop(*completed, 3));

        std::unique_ptr<QMimeData> mixed(taskDrag({QStringLiteral("task-invoice")}));
        mixed->setData(QStringLiteral("application/x-jorvane.subtask"), QByteArray("\x80"));
        QVERIFY(!week->performDrop(*mixed, 3));

        std::unique_ptr<QMimeData> foreign(taskDrag({QStringLiteral("task-invoice")}));
        QDropEvent drop(week->cellRect(3).center(), Qt::MoveAction, foreign.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(week, &drop);
        QVERIFY(!drop.isAccepted());

        refreshAfterDrop();
        QCOMPARE(readFile(inbox() + QStringLiteral("/flights.ics")), flights);
        QCOMPARE(readFile(inbox() + QStringLiteral("/invoice.ics")), invoice);
    }

    // "Templates" of the right-click menu: four tasks saved about a second apart, all reaching
    // the folder with the one commit after the last.
    void templateFromTheMenu()
    {
        QVariantList tasks;
        for (const char *title : {"Pack", "Tickets", "Passport", "Keys"})
            tasks << QVariantMap{{QStringLiteral("taskTitle"), QString::fromLatin1(title)}};
        JVUser::shared().setValue(
            SettingsKey::templates,
            QVariantList{QVariantMap{{QStringLiteral("title"), QStringLiteral("Trip")},
                                     {QStringLiteral("tasks"), tasks}}});
        open(ViewKind::Week);
        WeekView *week = m_strip->weekView();
        QVERIFY(week->openAddMenu(week->cellRect(4).center()));
        QCOMPARE(*week->tempDate(), QDate(2026, 12, 18).startOfDay());
        QMenu *menu = week->addMenu();
        QVERIFY(menu);
        const QList<QAction *> actions = menu->actions();
        QCOMPARE(actions.size(), 3);
        QVERIFY(actions.at(0)->text().startsWith(QStringLiteral("Add New Task: ")));
        QVERIFY(actions.at(1)->text().startsWith(QStringLiteral("Add New Event: ")));
        QVERIFY(actions.at(2)->text().startsWith(QStringLiteral("Templates: ")));
        // The week view names the day without a time.
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Add New Task: 12/18/26"));
        QMenu *templates = actions.at(2)->menu();
        QVERIFY(templates);
        QCOMPARE(templates->actions().size(), 1);
        QCOMPARE(templates->actions().first()->text(), QStringLiteral("Trip"));

        const QStringList before = icsFiles(inbox());
        templates->actions().first()->trigger();
        menu->close();
        QCoreApplication::processEvents();
        // Each task is committed as it is saved, one a second.
        advance(2.5);
        QCOMPARE(icsFiles(inbox()).size(), before.size() + 3);
        advance(1.0);
        const QStringList after = icsFiles(inbox());
        QCOMPARE(after.size(), before.size() + 4);
        QList<QDateTime> created;
        for (const QString &name : after) {
            if (before.contains(name))
                continue;
            const QString text = QString::fromUtf8(readFile(inbox() + u'/' + name));
            created << QDateTime::fromString(
                QRegularExpression(QStringLiteral("CREATED:([0-9TZ]+)")).match(text).captured(1),
                QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
        }
        std::sort(created.begin(), created.end());
        QCOMPARE(created.first().secsTo(created.last()), 3);
    }

    // The right-click openers: a task and an event on the clicked hour in the day view, on the
    // clicked day (all-day event) in the week view; past the last column is the last hour.
    void rightClickOpeners()
    {
        open(ViewKind::Day);
        DayView *day = m_strip->dayView();
        QList<QVariantList> asked;
        connect(day, &DateStripView::openNewTaskWindowWithDateRequested, this,
                [&asked](const QDateTime &date, bool time) {
                    asked << QVariantList{date, time};
                });
        connect(day, &DateStripView::openNewEventSheetRequested, this,
                [&asked](const QDateTime &date, bool allDay, bool exact) {
                    asked << QVariantList{date, allDay, exact};
                });
        const QRect strip = day->eventStrip();
        QVERIFY(day->openAddMenu(QPoint(strip.right() + 10, strip.center().y())));
        QCOMPARE(*day->tempDate(), QDateTime(QDate(2026, 12, 17), QTime(23, 0)));
        QVERIFY(day->openAddMenu(day->cellRect(5).center()));
        day->addMenu()->actions().at(0)->trigger();
        day->addMenu()->actions().at(1)->trigger();
        day->addMenu()->close();
        const QDateTime five(QDate(2026, 12, 17), QTime(5, 0));
        QCOMPARE(asked, (QList<QVariantList>{{five, true}, {five, false, true}}));
    }

    // A click on a day selects it and the task list is told; with five weeks the shown date
    // stays. A day beside the shown month takes no click.
    void clickSelectsADay()
    {
        open(ViewKind::Week);
        QList<QDateTime> selected;
        const auto id = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("DateSelectedNotification"), nullptr,
            [&selected](const Notification &n) {
                selected << n.userInfo.value(QStringLiteral("date")).toDateTime();
            });
        WeekView *week = m_strip->weekView();
        QTest::mouseClick(week, Qt::LeftButton, {}, week->cellRect(3).center());
        const QDateTime thursday = QDate(2026, 12, 17).startOfDay();
        QCOMPARE(selected, QList<QDateTime>{thursday});
        QVERIFY(week->days().at(3).disc);
        QTest::mouseClick(week, Qt::LeftButton, {}, week->cellRect(5).center());
        QCOMPARE(*JVData::shared().viewState().selectedDate(), QDate(2026, 12, 19).startOfDay());
        QCOMPARE(*JVData::shared().currentDate(), QDate(2026, 12, 19).startOfDay());
        QVERIFY(week->days().at(5).disc && !week->days().at(3).disc);

        JVUser::shared().defaults().setBool(QStringLiteral("next5Weeks"), true);
        JVData::shared().setCurrentDate(JVData::shared().today());
        JVData::shared().viewState().setCurrentView(ViewKind::Month);
        m_page->refreshItems();
        QCoreApplication::processEvents();
        MonthView *month = m_strip->monthView();
        QCOMPARE(m_strip->currentWidget(), month);
        QCOMPARE(month->grid()->shownRows(), 5);
        QTest::mouseClick(month, Qt::LeftButton, {}, month->cellRect(10).center());
        QCOMPARE(*JVData::shared().viewState().selectedDate(), QDate(2026, 12, 24).startOfDay());
        QCOMPARE(*JVData::shared().currentDate(), QDate(2026, 12, 17).startOfDay());
        NotificationCenter::defaultCenter().removeObserver(id);
        QCOMPARE(selected.size(), 3);
    }

    // What the week and day views draw from the fixture: the task marks before the event marks,
    // the weekend tint, the selected day's disc, the hour bars and the all-day bullet.
    void drawnFromTheList()
    {
        Defaults::standard().setBool(QStringLiteral("showCompleted"), true);
        open(ViewKind::Week);
        WeekView *week = m_strip->weekView();
        QCOMPARE(week->days().size(), 7);
        QCOMPARE(week->days().at(0).date, QDate(2026, 12, 14));
        QCOMPARE(week->days().at(0).marks.size(), 1); // the invoice
        QCOMPARE(week->days().at(1).marks.size(), 1); // the completed flights
        QCOMPARE(week->days().at(2).marks.size(), 1); // the team sync
        QVERIFY(!week->days().at(2).marks.first().isTask);
        QCOMPARE(week->days().at(5).marks.size(), 1); // the fair, all day Saturday
        QCOMPARE(week->days().at(6).marks.size(), 0);
        QVERIFY(week->days().at(5).weekend && week->days().at(6).weekend);
        QVERIFY(!week->days().at(4).weekend);
        QVERIFY(week->days().at(3).disc);
        QCOMPARE(week->days().at(3).discColor, week->theme().todayCircleColor);
        QCOMPARE(week->mainLabel()->text(), QStringLiteral("December, "));
        QVERIFY(week->subLabel()->text().startsWith(QStringLiteral("This Week. CW51")));

        JVUser::shared().defaults().setBool(QStringLiteral("highlightWeekend"), false);
        m_strip->refreshView();
        QVERIFY(!week->days().at(5).weekend);

        JVData::shared().viewState().setCurrentView(ViewKind::Day);
        m_page->refreshItems();
        QCoreApplication::processEvents();
        DayView *day = m_strip->dayView();
        QCOMPARE(m_strip->currentWidget(), day);
        QCOMPARE(day->hours()[18].size(), 1); // plants, due 17:00 UTC
        QCOMPARE(day->barHeight(), 30);
        QVERIFY(day->timeLine());
        QVERIFY(qFuzzyCompare(*day->timeLine(), 10.5 / 24));
        QVERIFY(day->timeLineScheduled());

        // Another day shows no current-time line and schedules none.
        QVERIFY(DateStripActions::shiftPeriod(JVData::shared(), 1));
        m_page->refreshItems();
        QCoreApplication::processEvents();
        QVERIFY(!day->timeLine());
        QVERIFY(!day->timeLineScheduled());
        QVERIFY(DateStripActions::shiftPeriod(JVData::shared(), 1));
        m_page->refreshItems();
        QCoreApplication::processEvents();
        QCOMPARE(day->bullets().size(), 1); // the fair on Saturday
    }

    // An event from the evening before into the shown day touches that day: the day view draws
    // its bar from the day's start to the event's end, and the day's list holds it, whether it
    // is over by now (past events shown) or still running.
    void eventFromTheDayBeforeIsInTheDay_data()
    {
        QTest::addColumn<QByteArray>("end");
        QTest::addColumn<double>("endHour");
        QTest::newRow("22:00 to 02:00, over") << QByteArray("20261217T020000") << 2.0;
        QTest::newRow("22:00 to 11:30, running") << QByteArray("20261217T113000") << 11.5;
    }

    void eventFromTheDayBeforeIsInTheDay()
    {
        QFETCH(QByteArray, end);
        QFETCH(double, endHour);
        JVUser::shared().setValue(SettingsKey::v3AlwaysShowPastEvents, true);
        QVERIFY(m_fixture->write(
            QStringLiteral("personal/calendar/night.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\n"
            "UID:event-night\r\nDTSTAMP:20261201T090000Z\r\nSUMMARY:Night shift\r\n"
            "DTSTART:20261216T220000\r\nDTEND:" +
                end + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        m_session->refresh();
        open(ViewKind::Day);
        DayView *day = m_strip->dayView();
        QCOMPARE(m_strip->currentWidget(), day);
        const auto inDay = [](const QList<JVItem> &items) {
            return std::any_of(items.cbegin(), items.cend(), [](const JVItem &item) {
                return item.externalIdentifier.contains(QStringLiteral("event-night")) ||
                       item.title == QStringLiteral("Night shift");
            });
        };
        QVERIFY(inDay(JVData::shared().viewState().currentListAllItems()));
        QVERIFY(inDay(m_page->itemsArray()));
        bool drawn = false;
        for (const DayView::EventBar &bar : day->eventBars()) {
            if (qFuzzyIsNull(bar.span.start) && qFuzzyCompare(bar.span.end, endHour / 24))
                drawn = true;
        }
        QVERIFY2(drawn, qPrintable(QString::number(day->eventBars().size())));
    }
};

JV_TEST_MAIN(TestCalendarViews)
#include "tst_calendarviews.moc"
