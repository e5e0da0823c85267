// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "extensions/widgets/data/WidgetItemTexts.h"
#include "extensions/widgets/data/WidgetRowFitting.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

using namespace jv;
using WidgetItemTexts::RowHeight;

Q_DECLARE_METATYPE(RowHeight)

// What a widget row says of an item and how much room it takes, and which items fit a column,
// with a fixed clock and fixed text heights, without a display.
class TestWidgetRows : public QObject
{
    Q_OBJECT

    // Monday 16 March 2026, 09:00.
    const QDate m_today{2026, 3, 16};

    qint64 at(int days, int hour, int minute = 0) const
    {
        return toReferenceSeconds(QDateTime(m_today.addDays(days), QTime(hour, minute)));
    }

    static JVItem task(const QString &title, qint64 due = 0)
    {
        JVItem item;
        item.identifier = title;
        item.title = title;
        item.isTask = true;
        item.dueDateInt = due;
        return item;
    }

    // A title is 17 high (the row 24), a "tall" title 60 (the row 67); a detail line 13 (15
    // with its spacing).
    static WidgetItemTexts::RowMetrics metrics()
    {
        WidgetItemTexts::RowMetrics m;
        m.titleHeight = [](const QString &title) {
            return title.startsWith(QLatin1String("tall")) ? 60.0 : 17.0;
        };
        m.lineHeight = 13;
        return m;
    }

    static WidgetRowFitting::Context context(int mode)
    {
        WidgetRowFitting::Context c;
        c.mode = mode;
        c.locale = QStringLiteral("en_US");
        c.metrics = metrics();
        c.color = [](const JVItem &item) {
            return item.calendarJVIdentifier.isEmpty() ? WidgetRowFitting::noListColor()
                                                       : QColor(Qt::green);
        };
        return c;
    }

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dueToday");
        QTest::addColumn<QString>("dueTomorrow");
        QTest::addColumn<QString>("allDayEvent");
        QTest::addColumn<QString>("allDayEventShort");
        QTest::addColumn<QString>("timedEvent");
        QTest::newRow("en_US") << "en_US"
                               << "3:00 PM"
                               << "Tomorrow, 3:00 PM"
                               << "Today ~ 3/18/26"
                               << "Today ~"
                               << "10:00 AM ~ 11:30 AM";
        QTest::newRow("de_DE") << "de_DE"
                               << "15:00"
                               << "Morgen, 15:00"
                               << "Heute ~ Übermorgen"
                               << "Heute ~"
                               << "10:00 ~ 11:30";
    }

    void texts()
    {
        QFETCH(QString, locale);
        QFETCH(QString, dueToday);
        QFETCH(QString, dueTomorrow);
        QFETCH(QString, allDayEvent);
        QFETCH(QString, allDayEventShort);
        QFETCH(QString, timedEvent);
        ScopedManualClock clock(QDateTime(m_today, QTime(9, 0)));

        // Due at a time today: the time only; tomorrow: the day and the time.
        QCOMPARE(WidgetItemTexts::dateText(task(QStringLiteral("a"), at(0, 15)), locale), dueToday);
        QCOMPARE(WidgetItemTexts::dateText(task(QStringLiteral("b"), at(1, 15)), locale),
                 dueTomorrow);

        // The counter: alone without a due date, after a space in the due form.
        JVItem counted = task(QStringLiteral("c"));
        counted.subtasks = {Subtask(QStringLiteral("one"), true),
                            Subtask(QStringLiteral("two"), true),
                            Subtask(QStringLiteral("three"), false)};
        QCOMPARE(WidgetItemTexts::dateSubtaskText(counted, locale), QStringLiteral("(2/3)"));
        QCOMPARE(WidgetItemTexts::dueDateSubtaskText(counted, locale), QStringLiteral(" (2/3)"));

        // An all-day event Monday to Wednesday: both days, or the first and " ~".
        JVItem holiday;
        holiday.isAllDay = true;
        holiday.startDateInt = at(0, 0);
        holiday.dueDateInt = at(2, 0);
        QCOMPARE(WidgetItemTexts::dateText(holiday, locale), allDayEvent);
        QCOMPARE(WidgetItemTexts::shortDateText(holiday, locale), allDayEventShort);

        JVItem meeting;
        meeting.startDateInt = at(0, 10);
        meeting.dueDateInt = at(0, 11, 30);
        QCOMPARE(WidgetItemTexts::dateText(meeting, locale), timedEvent);

        // An all-day task due today: no short text, the day in the full one.
        JVItem allDay = task(QStringLiteral("d"), at(0, 0));
        allDay.isAllDay = true;
        QVERIFY(WidgetItemTexts::shortDateText(allDay, locale).isEmpty());
        QVERIFY(!WidgetItemTexts::dateText(allDay, locale).isEmpty());
        QVERIFY(WidgetItemTexts::dateText(task(QStringLiteral("e")), locale).isEmpty());
    }

    void substrings()
    {
        JVItem item = task(QStringLiteral("Trip"));
        item.subtasks = {Subtask(QStringLiteral("Passport"), true),
                         Subtask(QStringLiteral("Tickets"), false)};
        item.realNotes = QStringLiteral("Gate B");
        QCOMPARE(WidgetItemTexts::substrings(item),
                 (QStringList{QStringLiteral("\u26AC Tickets"), QStringLiteral("Gate B")}));
        JVItem event;
        event.locationTitle = QStringLiteral("Room 4\nSecond floor");
        QCOMPARE(WidgetItemTexts::substrings(event),
                 QStringList{QStringLiteral("Room 4 Second floor")});
    }

    void rowHeight_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("fitToSpace");
        QTest::addColumn<int>("nextLines");
        QTest::addColumn<int>("rowIndex");
        QTest::addColumn<bool>("allowance");
        QTest::addColumn<int>("subtasks");
        QTest::addColumn<qreal>("available");
        QTest::addColumn<RowHeight>("expected");
        // Compact: the title alone whatever the room.
        QTest::newRow("compact") << 2 << true << 1 << 0 << false << 3 << 500.0
                                 << RowHeight{24, false, 0};
        // Default without the fitting: the first detail line even without room.
        QTest::newRow("default, no room")
            << 1 << false << 1 << 3 << false << 2 << 10.0 << RowHeight{39, false, 1};
        QTest::newRow("default, fitted, no room")
            << 1 << true << 1 << 3 << false << 2 << 10.0 << RowHeight{24, false, 0};
        // Full: the first row is trimmed to the room, a later one claims all its lines.
        QTest::newRow("full, first row")
            << 3 << false << 1 << 0 << false << 4 << 60.0 << RowHeight{54, false, 2};
        QTest::newRow("full, later row")
            << 3 << false << 1 << 2 << false << 4 << 60.0 << RowHeight{84, false, 4};
        QTest::newRow("full, later row without room")
            << 3 << false << 1 << 2 << false << 4 << 30.0 << RowHeight{84, false, 4};
        // The small widget's last row may use 15 points more.
        QTest::newRow("last row, allowance")
            << 1 << true << -1 << 1 << true << 3 << 60.0 << RowHeight{69, false, 3};
        QTest::newRow("last row, no allowance")
            << 1 << true << -1 << 1 << false << 3 << 60.0 << RowHeight{54, false, 2};
        // Room left for the next row: one detail line.
        QTest::newRow("room for the next row")
            << 1 << false << 2 << 0 << false << 3 << 200.0 << RowHeight{39, false, 1};
    }

    void rowHeight()
    {
        QFETCH(int, mode);
        QFETCH(bool, fitToSpace);
        QFETCH(int, nextLines);
        QFETCH(int, rowIndex);
        QFETCH(bool, allowance);
        QFETCH(int, subtasks);
        QFETCH(qreal, available);
        QFETCH(RowHeight, expected);
        JVItem item = task(QStringLiteral("Row"));
        for (int i = 0; i < subtasks; ++i)
            item.subtasks.append(Subtask(QString::number(i), false));
        const RowHeight got = WidgetItemTexts::rowHeight(item,
                                                         {.mode = mode,
                                                          .fitToSpace = fitToSpace,
                                                          .nextLines = nextLines,
                                                          .rowIndex = rowIndex,
                                                          .lastRowAllowance = allowance,
                                                          .locale = {},
                                                          .available = available},
                                                         metrics());
        QCOMPARE(got.height, expected.height);
        QCOMPARE(got.showsDate, expected.showsDate);
        QCOMPARE(got.lines, expected.lines);
    }

    // The small widget's last row stands below the room left + 15, or below 25 in any case.
    void smallLastRow_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qreal>("available");
        QTest::addColumn<bool>("placed");
        QTest::newRow("below the room + 15") << "tall" << 53.0 << true;
        QTest::newRow("at the room + 15") << "tall" << 52.0 << false;
        QTest::newRow("below 25 without room") << "short" << 0.0 << true;
        QTest::newRow("25 or more without room") << "tall" << 0.0 << false;
    }

    void smallLastRow()
    {
        QFETCH(QString, title);
        QFETCH(qreal, available);
        QFETCH(bool, placed);
        const WidgetRowFit small =
            WidgetRowFitting::fitSmallWidgetRows({task(title)}, context(2), available);
        QCOMPARE(small.itemsArray.size(), placed ? 1 : 0);
        QCOMPARE(small.moreCount, placed ? 0 : 1);
        // The medium widget's fitting has no such allowance.
        const WidgetRowFit medium =
            WidgetRowFitting::fitWidgetRows({task(title)}, context(2), available);
        QCOMPARE(medium.itemsArray.size(), 0);
    }

    void twoColumnsNeverReturnToTheFirst()
    {
        const QList<JVItem> items{task(QStringLiteral("short 1")), task(QStringLiteral("tall 1")),
                                  task(QStringLiteral("tall 2")), task(QStringLiteral("short 2")),
                                  task(QStringLiteral("tall 3"))};
        // First column: 24 + 67 of 100; "tall 2" goes right (67 of 100), "short 2" after it
        // (24 of 33), and "tall 3" fits neither.
        const WidgetColumnsRowFit fit =
            WidgetRowFitting::fitWidgetRowsTwoColumns(items, false, context(2), 100, 0);
        QCOMPARE(fit.first.itemsArray.size(), 2);
        QCOMPARE(fit.second.itemsArray.size(), 2);
        QCOMPARE(fit.second.itemsArray.first().title, QStringLiteral("tall 2"));
        QCOMPARE(fit.moreCount, 1);

        // A short item after the switch stays right even when the first column has room.
        const QList<JVItem> roomy{task(QStringLiteral("tall 1")), task(QStringLiteral("tall 2")),
                                  task(QStringLiteral("short"))};
        const WidgetColumnsRowFit second =
            WidgetRowFitting::fitWidgetRowsTwoColumns(roomy, false, context(2), 110, 0);
        QCOMPARE(second.first.itemsArray.size(), 1);
        QCOMPARE(second.second.itemsArray.size(), 2);
        // With the reserve on, the second column starts shorter.
        const WidgetColumnsRowFit reserved =
            WidgetRowFitting::fitWidgetRowsTwoColumns(roomy, true, context(2), 110, 48);
        QCOMPARE(reserved.second.itemsArray.size(), 0);
        QCOMPARE(reserved.moreCount, 2);
    }

    void leftOverItems()
    {
        QList<JVItem> items{task(QStringLiteral("tall first"))};
        for (int i = 0; i < 5; ++i) {
            JVItem item = task(QStringLiteral("left %1").arg(i));
            item.calendarJVIdentifier = i == 0 ? QString() : QStringLiteral("L-green");
            items.append(item);
        }
        JVItem future = task(QStringLiteral("future"));
        future.isFutureRecurring = true;
        items.insert(1, future);
        const WidgetRowFit fit = WidgetRowFitting::fitWidgetRows(items, context(2), 70);
        QCOMPARE(fit.itemsArray.size(), 1);
        // Five left over (the future occurrence not counted), the first three colours; a task
        // without a list takes (0.153, 0.271, 0.373).
        QCOMPARE(fit.moreCount, 5);
        QCOMPARE(fit.moreItemColors.size(), 3);
        QCOMPARE(fit.moreItemColors.at(0), QColor::fromRgbF(0.153f, 0.271f, 0.373f));
        QCOMPARE(fit.moreItemColors.at(1), QColor(Qt::green));
        // Nothing left over: no count, no colours.
        const WidgetRowFit all = WidgetRowFitting::fitWidgetRows(items.mid(0, 1), context(2), 70);
        QCOMPARE(all.moreCount, 0);
        QVERIFY(all.moreItemColors.isEmpty());
        QVERIFY(WidgetRowFitting::fitSmallWidgetRows({}, context(1), 100).itemsArray.isEmpty());
    }
};

JV_TEST_MAIN(TestWidgetRows)
#include "tst_widgetrows.moc"
