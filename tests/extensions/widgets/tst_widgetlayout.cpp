// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "extensions/widgets/ListWidgetProvider.h"
#include "extensions/widgets/ListWidgetView.h"
#include "extensions/widgets/WidgetBundle.h"
#include "extensions/widgets/data/WidgetLinks.h"
#include "extensions/widgets/data/WidgetTimeline.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

#include <QUrlQuery>

using namespace jv;

// A list widget's configuration decoded, its day's timeline, its links and its layout for the
// view, without a display.
class TestWidgetLayout : public QObject
{
    Q_OBJECT

    static JVItem task(const QString &id, qint64 due = 0)
    {
        // Title and identifier are the same string. The layout tests leave the due date at 0; the
        // timeline tests pass one in, since due times are what add entries there.
        JVItem item;
        item.identifier = id;
        item.title = id;
        item.isTask = true;
        item.dueDateInt = due;
        return item;
    }

    // Builds the input the layout tests share, with rows t0, t1 and so on in order. Callers change
    // single fields afterwards, so a new value here shifts the expected titles, links and row
    // counts of several tests at once.
    static ListWidgetView::Input input(ListWidgetSize size, const QSizeF &widget, int items)
    {
        ListWidgetView::Input in;
        in.size = size;
        in.widgetSize = widget;
        in.entry.theme = QStringLiteral("z");
        in.entry.themeDark = QStringLiteral("z");
        in.entry.mode = 2;
        in.entry.listTitle = QStringLiteral("Inbox");
        in.entry.currentListIdentifier = QStringLiteral("L-inbox");
        // This date is a Monday and is fixed, because the footer text "Mon, Mar 16", the month
        // title "MARCH" and the day number "16" are all compared with it.
        in.entry.date = QDateTime(QDate(2026, 3, 16), QTime(9, 0));
        // The calendar is off here so that the list fills the widget; calendarLayouts turns it on
        // for itself.
        in.entry.showCalendar = false;
        for (int i = 0; i < items; ++i)
            in.entry.itemsArray.append(task(QStringLiteral("t%1").arg(i)));
        // Each compact row 24 high.
        in.metrics.titleHeight = [](const QString &) { return 17.0; };
        // The heights are given by hand instead of measured from a font, so the number of rows
        // that fit is the same on each machine.
        in.metrics.lineHeight = 13;
        return in;
    }

    // Walks layout → columns → rows by position. A missing key or an index past the end gives an
    // empty map instead of a crash, so a test that expects a text from a row that isn't there
    // fails in its comparison.
    static QVariantMap row(const QVariantMap &layout, int column, int index)
    {
        return layout.value(QStringLiteral("columns"))
            .toList()
            .value(column)
            .toMap()
            .value(QStringLiteral("rows"))
            .toList()
            .value(index)
            .toMap();
    }

private slots:
    // Qt Test pairs this with decode() by its name and runs decode() once for each row below. The
    // values of a row must follow the order and the types of the columns, as QFETCH looks them up
    // by name and type.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("intent");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("openView");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("showCalendar");
        // An empty configuration gives the defaults. Where a row has no "openView", the expected
        // openView equals the view: 1 and 1 here, 0 and 0 in the next row.
        QTest::newRow("nothing set") << QByteArray("{}") << 1 << 1 << 1 << true;
        // A view option that is there but lacks its identifier is not the same as no view option:
        // it decodes to 0, where a missing one decodes to 1.
        QTest::newRow("view option without identifier")
            << QByteArray(R"({"view": {"display": "x"}})") << 0 << 0 << 1 << true;
        // The letters don't map to numbers in one common way: "d" gives view 3, "e" gives openView
        // 10 and "c" gives mode 4. Each option therefore needs its own expected number.
        QTest::newRow("board by date") << QByteArray(R"({"view": {"identifier": "d"},
            "openView": {"identifier": "e"}, "mode": {"identifier": "c"}})")
                                       << 3 << 10 << 4 << true;
        // An unknown letter falls back to a number instead of failing. For the view it is the same
        // 1 as when nothing is set, but for the mode it is 3, where an absent mode gives 1.
        QTest::newRow("unknown letters") << QByteArray(R"({"view": {"identifier": "q"},
            "mode": {"identifier": "q"}, "showCalendar": false})")
                                         << 1 << 1 << 3 << false;
    }

    void decode()
    {
        QFETCH(QByteArray, intent);
        QFETCH(int, view);
        QFETCH(int, openView);
        QFETCH(int, mode);
        QFETCH(bool, showCalendar);
        WidgetConfig config;
        config.kind = QStringLiteral("com.lumbrook.jorvane.JVWidget.medium");
        config.intent = QJsonDocument::fromJson(intent).object();
        const ListWidgetConfiguration decoded = ListWidgetProvider::decode(config);
        QCOMPARE(decoded.view, view);
        QCOMPARE(decoded.openView, openView);
        QCOMPARE(decoded.mode, mode);
        QCOMPARE(decoded.showCalendar, showCalendar);
        // No row sets a theme, so this checks the default, which must come out whatever else the
        // intent holds.
        QCOMPARE(decoded.theme, QStringLiteral("z"));
    }

    // The small widget with the day header asks for no holidays; the medium one does.
    void smallDayHeaderDropsHolidays()
    {
        // The same intent is decoded twice and only the kind changes in between, so the difference
        // in the holiday can come from nothing but the kind.
        WidgetConfig config;
        config.kind = QStringLiteral("com.lumbrook.jorvane.JVWidget");
        config.intent = QJsonDocument::fromJson(R"({"calendarType": {"identifier": "a"},
            "holiday": {"identifier": "C-1"}, "special": {"identifier": "z"}})")
                            .object();
        QVERIFY(ListWidgetProvider::decode(config).holiday.isEmpty());
        config.kind = QStringLiteral("com.lumbrook.jorvane.JVWidget.medium");
        QCOMPARE(ListWidgetProvider::decode(config).holiday, QStringLiteral("C-1"));
        // The option "special" was given the identifier "z", and it must decode to an empty string
        // and not to the letter itself.
        QVERIFY(ListWidgetProvider::decode(config).special.isEmpty());
    }

    // Checks one evening by hand, from 23:00 to midnight: which changes get an entry, what each
    // entry shows and which one is current at a given time.
    void dayTimeline()
    {
        const QDate day(2026, 5, 1);
        const QDateTime now(day, QTime(23, 0));
        // Items store their times as numbers, so the wall-clock times of the test go through the
        // same conversion that the production headers provide.
        const auto at = [&day](int hour, int minute) {
            return toReferenceSeconds(QDateTime(day, QTime(hour, minute)));
        };
        ListWidgetEntry first;
        JVItem event;
        event.identifier = QStringLiteral("event");
        event.startDateInt = at(22, 0);
        event.dueDateInt = at(23, 30);
        // The items are out of time order on purpose of the check: "early" was due at 22:00,
        // before now, so it adds no entry, yet it still belongs to the list. The three others each
        // add one at 23:30.
        first.itemsArray = {task(QStringLiteral("late"), at(23, 30)),
                            task(QStringLiteral("early"), at(22, 0)), event,
                            task(QStringLiteral("same"), at(23, 30))};
        // Changes: "late", the event's end and "same", all at 23:30.
        Timeline<ListWidgetEntry> timeline = ListWidgetTimeline::build(first, now);
        // The checks below pick entries by position, which only works once they are in date order.
        timeline.sort();
        // Now, three changes at 23:30 (one per item due then, the event's end too), the empty
        // midnight entry.
        QCOMPARE(timeline.entries.size(), 5);
        // Changes at the same time are not merged. Entries 1, 2 and 3 all carry 23:30, and index 4
        // is the midnight one.
        QCOMPARE(timeline.entries.at(1).date, QDateTime(day, QTime(23, 30)));
        QCOMPARE(timeline.entries.at(2).date, QDateTime(day, QTime(23, 30)));
        // At 23:00 nothing has been left out: "early" is overdue but is a task, and the event
        // still has half an hour to run.
        QCOMPARE(ListWidgetTimeline::shownItems(timeline.entries.at(0)).size(), 4);
        // The event that ends at 23:30 is gone then; the tasks stay.
        QCOMPARE(ListWidgetTimeline::shownItems(timeline.entries.at(1)).size(), 3);
        QVERIFY(ListWidgetTimeline::shownItems(timeline.entries.last()).isEmpty());
        QCOMPARE(timeline.entries.last().date, QDateTime(day.addDays(1), QTime(0, 0)));
        // The timeline covers one day only, so it asks to be built again at the very time its
        // empty last entry takes over.
        QCOMPARE(timeline.reloadAfter, QDateTime(day.addDays(1), QTime(0, 0)));
        // The host shows the last entry not after now and changes at the next date.
        QCOMPARE(timeline.currentIndex(now), 0);
        // Among entries with equal dates the last one wins: at 23:45 the entries 1 to 3 have all
        // been reached, so the index is 3 and not 1.
        QCOMPARE(timeline.currentIndex(QDateTime(day, QTime(23, 45))), 3);
        QCOMPARE(timeline.nextChange(now), QDateTime(day, QTime(23, 30)));
        QCOMPARE(timeline.nextChange(QDateTime(day, QTime(23, 45))),
                 QDateTime(day.addDays(1), QTime(0, 0)));
        // At midnight the last entry is already current and nothing comes later, so the result
        // tests as false. Whoever schedules the next change must handle that case.
        QVERIFY(!timeline.nextChange(QDateTime(day.addDays(1), QTime(0, 0))));
    }

    // The later entries of the day hold the first entry's list, not a copy of what they show,
    // and show it without the events that ended by their time (at it included); tasks stay.
    void laterEntriesShareTheListAndLeaveOutEndedEvents_data()
    {
        QTest::addColumn<QString>("events"); // "id HH:mm" ends, "+1" ends tomorrow, ", " between
        QTest::addColumn<QString>("shown");  // each entry "HH:mm ids", sorted by date
        QTest::newRow("no events")
            << QString() << QStringLiteral("21:00 a b|21:30 a b|22:30 a b|00:00");
        // An event's end adds an entry of its own: 22:00 stands between the due times 21:30 and
        // 22:30, and "e" is gone from that entry on.
        QTest::newRow("ends between the tasks")
            << QStringLiteral("e 22:00")
            << QStringLiteral("21:00 e a b|21:30 e a b|22:00 a b|22:30 a b|00:00");
        // The event's end and the due time of "a" fall together, which gives two entries at 21:30.
        // Both leave "e" out, because an event that ends at exactly the entry's time counts as
        // ended.
        QTest::newRow("ends with a task")
            << QStringLiteral("e 21:30")
            << QStringLiteral("21:00 e a b|21:30 a b|21:30 a b|22:30 a b|00:00");
        // An end before 21:00 adds no entry. The first entry still shows the event, as the list
        // was handed over with it; it is left out from the next entry on.
        QTest::newRow("ended before now")
            << QStringLiteral("e 20:30") << QStringLiteral("21:00 e a b|21:30 a b|22:30 a b|00:00");
        // An end after midnight adds no entry either, and the event stays in each entry of the day
        // until the empty one at 00:00.
        QTest::newRow("ends tomorrow")
            << QStringLiteral("e +1")
            << QStringLiteral("21:00 e a b|21:30 e a b|22:30 e a b|00:00");
        // Two events with one end time give two entries at 22:00, and both entries already leave
        // out the two events.
        QTest::newRow("two end together")
            << QStringLiteral("e 22:00, f 22:00")
            << QStringLiteral("21:00 e f a b|21:30 e f a b|22:00 a b|22:00 a b|22:30 a b|00:00");
        // "f" stands after "e" in the list but ends first. Ended events must therefore be picked
        // out one by one, with the rest kept in order; cutting items off the front would drop "e"
        // at 22:00.
        QTest::newRow("one after the other")
            << QStringLiteral("e 23:00, f 22:00")
            << QStringLiteral(
                   "21:00 e f a b|21:30 e f a b|22:00 e a b|22:30 e a b|23:00 a b|00:00");
    }

    void laterEntriesShareTheListAndLeaveOutEndedEvents()
    {
        QFETCH(QString, events);
        QFETCH(QString, shown);
        const QDate day(2026, 5, 1);
        // Turns a time from the data rows into the number an item stores. "+1" stands for 01:00 on
        // the next day, which is past the last entry at midnight.
        const auto at = [&day](const QString &time) {
            if (time == QLatin1String("+1"))
                return toReferenceSeconds(QDateTime(day.addDays(1), QTime(1, 0)));
            return toReferenceSeconds(
                QDateTime(day, QTime::fromString(time, QStringLiteral("HH:mm"))));
        };
        ListWidgetEntry first;
        // SkipEmptyParts matters for the row without events: splitting an empty string would
        // otherwise give one empty part, and parts.at(1) below would be out of range.
        for (const QString &described : events.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            const QStringList parts = described.split(QLatin1Char(' '));
            JVItem event;
            event.identifier = parts.at(0);
            // Each event starts before the timeline does, and before the earliest end used, 20:30,
            // so its start is no change to be shown.
            event.startDateInt = at(QStringLiteral("20:00"));
            event.dueDateInt = at(parts.at(1));
            first.itemsArray.append(event);
        }
        // The tasks go in after the events, which is why the expected texts list "e" and "f"
        // before "a" and "b".
        first.itemsArray.append(task(QStringLiteral("a"), at(QStringLiteral("21:30"))));
        first.itemsArray.append(task(QStringLiteral("b"), at(QStringLiteral("22:30"))));
        Timeline<ListWidgetEntry> timeline =
            ListWidgetTimeline::build(first, QDateTime(day, QTime(21, 0)));
        timeline.sort();

        // The whole timeline becomes one string, so a single comparison covers the number of
        // entries, their order, their times and their items. The empty midnight entry comes out as
        // "00:00" alone.
        QStringList dumped;
        for (const ListWidgetEntry &entry : std::as_const(timeline.entries)) {
            QStringList line{entry.date.toString(QStringLiteral("HH:mm"))};
            for (const JVItem &item : ListWidgetTimeline::shownItems(entry))
                line.append(item.identifier);
            dumped.append(line.join(QLatin1Char(' ')));
        }
        QCOMPARE(dumped.join(QLatin1Char('|')), shown);
        // Every entry but the empty midnight one holds the very list it was built from.
        for (qsizetype i = 0; i + 1 < timeline.entries.size(); ++i) {
            // QList copies share one buffer until one of them is changed, so equal addresses show
            // that no entry got a list of its own. constData() is used because it reads the
            // address without detaching the list. The loop stops one short of the end to leave out
            // the midnight entry.
            QCOMPARE(timeline.entries.at(i).itemsArray.constData(), first.itemsArray.constData());
            QCOMPARE(timeline.entries.at(i).itemsArray.size(), first.itemsArray.size());
        }
        // With nothing ended by then, what an entry shows is that list itself.
        const QList<JVItem> halfPast = ListWidgetTimeline::shownItems(timeline.entries.at(1));
        // Entry 1 is the one at 21:30 in each data row. The check applies only where it shows the
        // full list, as with "e 22:00"; with "e 21:30" it shows two of three items, which takes a
        // new list.
        if (halfPast.size() == first.itemsArray.size())
            QCOMPARE(halfPast.constData(), first.itemsArray.constData());
    }

    void links()
    {
        // viewUrl writes the view number plus one, 10 becoming 11, while taskRowUrl below writes
        // the 2 it is given unchanged.
        QCOMPARE(WidgetLinks::viewUrl(QStringLiteral("L1"), 10).toString(QUrl::FullyEncoded),
                 QStringLiteral("jorvane3://view?identifier=L1&view=11"));
        // A hostile identifier stays one value.
        const QUrl row =
            WidgetLinks::taskRowUrl(QStringLiteral("x&view=9"), QStringLiteral("a b"), 2);
        const QUrlQuery query(row);
        // The "&" in the identifier has to be encoded in the link, or the value read back would
        // end at "x".
        QCOMPARE(query.queryItemValue(QStringLiteral("identifier"), QUrl::FullyDecoded),
                 QStringLiteral("x&view=9"));
        QCOMPARE(query.queryItemValue(QStringLiteral("listIdentifier"), QUrl::FullyDecoded),
                 QStringLiteral("a b"));
        // Asks for all values of "view" and not just the first, so a second one, "9", split off
        // from the identifier would show up in the list.
        QCOMPARE(query.allQueryItemValues(QStringLiteral("view")),
                 QStringList{QStringLiteral("2")});
        QCOMPARE(WidgetLinks::eventRowUrl(QStringLiteral("E1")).toString(QUrl::FullyEncoded),
                 QStringLiteral("jorvane3://widget?identifier=E1"));
        // A row's link button: web, mail and phone links only.
        JVItem item = task(QStringLiteral("t"));
        item.urlString = QStringLiteral("file:///etc/passwd");
        item.realNotes = QStringLiteral("see https://example.org/a and jorvane3://import?data=x "
                                        "or mailto:a@example.org");
        // Of the item's own URL and the three links in its notes, only the https one is expected.
        // A mail link is accepted when it is the item's own URL, as the next check shows.
        QCOMPARE(WidgetLinks::webLinks(item),
                 QList<QUrl>{QUrl(QStringLiteral("https://example.org/a"))});
        item.urlString = QStringLiteral("mailto:a@example.org");
        // The notes are emptied so that the one link expected can only come from urlString.
        item.realNotes.clear();
        QCOMPARE(WidgetLinks::webLinks(item),
                 QList<QUrl>{QUrl(QStringLiteral("mailto:a@example.org"))});
    }

    void mediumFooterCountsWhatIsLeftOver()
    {
        // Two columns of five rows (24 each in 136) hold ten of thirteen.
        const QVariantMap layout =
            ListWidgetView::layout(input(ListWidgetSize::medium, {360, 170}, 13));
        QCOMPARE(layout.value(QStringLiteral("layout")).toString(), QStringLiteral("twoColumns"));
        QCOMPARE(layout.value(QStringLiteral("columns")).toList().size(), 2);
        const QVariantMap footer = layout.value(QStringLiteral("footer")).toMap();
        QCOMPARE(footer.value(QStringLiteral("title")).toString(),
                 QStringLiteral("Mon, Mar 16 \u2022 Inbox"));
        // Thirteen items less the ten placed leave "3 More". Each column stops at five rows
        // because five take 120 of the 136 and a sixth would need 144.
        const QVariantMap more = footer.value(QStringLiteral("more")).toMap();
        QCOMPARE(more.value(QStringLiteral("text")).toString(), QStringLiteral("3 More"));
        QCOMPARE(more.value(QStringLiteral("dots")).toList().size(), 3);
        QCOMPARE(layout.value(QStringLiteral("link")).toString(),
                 QStringLiteral("jorvane3://view?identifier=L-inbox&view=2"));
        // Columns are filled one after the other, not row by row: the first holds t0 to t4, so the
        // second starts with t5.
        QCOMPARE(row(layout, 1, 0).value(QStringLiteral("url")).toString(),
                 QStringLiteral("jorvane3://widget?identifier=t5&listIdentifier=L-inbox&view=2"));

        // Everything placed: no count, and few items take the whole width in one column.
        const QVariantMap few =
            ListWidgetView::layout(input(ListWidgetSize::medium, {360, 170}, 3));
        // With nothing left over the key itself must be missing, not present with a count of 0.
        QVERIFY(!few.value(QStringLiteral("footer")).toMap().contains(QStringLiteral("more")));
        QCOMPARE(few.value(QStringLiteral("columns")).toList().size(), 1);
        // The single column gets the widget's width less 24: 360 − 24 = 336.
        QCOMPARE(few.value(QStringLiteral("columns"))
                     .toList()
                     .first()
                     .toMap()
                     .value(QStringLiteral("width")),
                 QVariant(336.0));
    }

    void calendarLayouts()
    {
        // The same input is laid out twice, and only calendarType changes: 0 puts a month beside
        // the list, 1 a day header. Both sit under "side" in the medium widget.
        ListWidgetView::Input medium = input(ListWidgetSize::medium, {360, 170}, 3);
        medium.entry.showCalendar = true;
        medium.entry.calendarType = 0;
        QVariantMap layout = ListWidgetView::layout(medium);
        QCOMPARE(layout.value(QStringLiteral("layout")).toString(), QStringLiteral("month"));
        const QVariantMap month =
            layout.value(QStringLiteral("side")).toMap().value(QStringLiteral("month")).toMap();
        QCOMPARE(month.value(QStringLiteral("width")).toDouble(), 158.0);
        QCOMPARE(month.value(QStringLiteral("showTitle")).toBool(), true);
        QCOMPARE(month.value(QStringLiteral("title")).toString(), QStringLiteral("MARCH"));
        // In the calendar layouts the footer names the list alone.
        QCOMPARE(layout.value(QStringLiteral("footer")).toMap().value(QStringLiteral("title")),
                 QVariant(QStringLiteral("Inbox")));
        medium.entry.calendarType = 1;
        layout = ListWidgetView::layout(medium);
        QCOMPARE(layout.value(QStringLiteral("layout")).toString(), QStringLiteral("day"));
        QCOMPARE(layout.value(QStringLiteral("side"))
                     .toMap()
                     .value(QStringLiteral("dayHeader"))
                     .toMap()
                     .value(QStringLiteral("day")),
                 QVariant(QStringLiteral("16")));

        // Nine rows of 24 need 216, more than the 170 of the widget, so some items are left over
        // even before the day header takes its part.
        ListWidgetView::Input small = input(ListWidgetSize::small, {170, 170}, 9);
        small.entry.showCalendar = true;
        small.entry.calendarType = 0;
        // In the small widget the month replaces the list instead of standing beside it.
        QCOMPARE(ListWidgetView::layout(small).value(QStringLiteral("layout")).toString(),
                 QStringLiteral("calendarOnly"));
        // With the day header the small widget keeps its list. Both "more" and "dayHeader" are
        // then keys of the layout itself, where the medium one has them under "footer" and "side".
        small.entry.calendarType = 1;
        layout = ListWidgetView::layout(small);
        QCOMPARE(layout.value(QStringLiteral("layout")).toString(), QStringLiteral("list"));
        QVERIFY(layout.contains(QStringLiteral("more")));
        QVERIFY(layout.contains(QStringLiteral("dayHeader")));
    }

    // An event's date line: the short text in the small widget and in two columns, the full
    // one in a one-column widget.
    void eventDateLines()
    {
        // Sets the clock to the holiday's first day for the length of this test, so that date
        // texts which depend on today don't vary with the day of the run.
        ScopedManualClock clock(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
        JVItem holiday;
        holiday.identifier = QStringLiteral("E1");
        holiday.title = QStringLiteral("Holiday");
        holiday.isAllDay = true;
        holiday.startDateInt = toReferenceSeconds(QDateTime(QDate(2026, 3, 16), QTime(0, 0)));
        holiday.dueDateInt = toReferenceSeconds(QDateTime(QDate(2026, 3, 18), QTime(0, 0)));
        const QString shortText = WidgetItemTexts::shortDateText(holiday, {});
        const QString fullText = WidgetItemTexts::dateText(holiday, {});
        // A guard for the loop below: if the two texts were equal, its cases would pass whichever
        // one the layout had chosen.
        QVERIFY(shortText != fullText);
        // The first case asks for one column and still expects the short text, so the small size
        // outweighs the column setting. The tuples must all have the same type to form one list.
        for (const auto &[size, oneColumn, expected] :
             {std::tuple{ListWidgetSize::small, true, shortText},
              std::tuple{ListWidgetSize::medium, false, shortText},
              std::tuple{ListWidgetSize::medium, true, fullText}}) {
            // All three cases use the same widget size in points, so only the size class and the
            // column setting can change the text.
            ListWidgetView::Input in = input(size, {360, 380}, 0);
            in.entry.mode = 1;
            in.entry.oneColumn = oneColumn;
            in.entry.itemsArray = {holiday};
            QCOMPARE(row(ListWidgetView::layout(in), 0, 0).value(QStringLiteral("dateLine")),
                     QVariant(expected));
        }
    }

    void rowMarkers()
    {
        ListWidgetView::Input in = input(ListWidgetSize::medium, {360, 170}, 2);
        in.settings.taskIcon = 1;
        // Marks the second of the two rows, t0 and t1, as being completed. Row 0 then shows the
        // unchecked image and row 1 the checked one, although neither item has been changed.
        in.completing = {QStringLiteral("t1")};
        QVariantMap layout = ListWidgetView::layout(in);
        QVariantMap first = row(layout, 0, 0);
        QCOMPARE(first.value(QStringLiteral("clickable")).toBool(), true);
        QCOMPARE(first.value(QStringLiteral("marker")).toMap().value(QStringLiteral("image")),
                 QVariant(QStringLiteral("CheckOffThickSmall")));
        // A completion under way shows its check on.
        QCOMPARE(row(layout, 0, 1)
                     .value(QStringLiteral("marker"))
                     .toMap()
                     .value(QStringLiteral("image")),
                 QVariant(QStringLiteral("CheckOnThickSmall")));
        // Without the check, or with "widgetAction" 1, a row is a link.
        in.settings.widgetAction = 1;
        first = row(ListWidgetView::layout(in), 0, 0);
        QCOMPARE(first.value(QStringLiteral("clickable")).toBool(), false);
        QCOMPARE(first.value(QStringLiteral("marker")).toMap().value(QStringLiteral("kind")),
                 QVariant(QStringLiteral("plain")));
        // The settings add up, as "in" is reused: widgetAction is still 1 here, and hiding the
        // icon turns the marker from "plain" into "bar".
        in.settings.hideTaskIcon = true;
        first = row(ListWidgetView::layout(in), 0, 0);
        QCOMPARE(first.value(QStringLiteral("marker")).toMap().value(QStringLiteral("kind")),
                 QVariant(QStringLiteral("bar")));
        QCOMPARE(first.value(QStringLiteral("indent")).toInt(), 10);
    }

    // The list of kinds and the mapping in WidgetConfigs are kept apart and must agree on the
    // intent class. A new kind has to be added to both, and the count here raised; the first and
    // last kinds also pin the order.
    void bundle()
    {
        const QList<WidgetKindInfo> &kinds = WidgetBundle::kinds();
        QCOMPARE(kinds.size(), 7);
        QCOMPARE(kinds.first().kind, QStringLiteral("com.lumbrook.jorvane.JVWidget"));
        QCOMPARE(kinds.last().kind, QStringLiteral("com.lumbrook.jorvane.JVWidget.extralarge"));
        for (const WidgetKindInfo &info : kinds)
            QCOMPARE(WidgetConfigs::intentClassForKind(info.kind), info.intentClass);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc file has to be included after the class
// definition; without it the test would not link.
JV_TEST_MAIN(TestWidgetLayout)
#include "tst_widgetlayout.moc"
