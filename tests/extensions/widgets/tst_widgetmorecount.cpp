// SPDX-License-Identifier: GPL-3.0-or-later

#include "WidgetHostDriver.h"
#include "testmain/TestMain.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace jv;

// The host's default medium list widget on a list longer than it can show: after ticks on its
// rows (clicks on the tasks' circles) the footer's "N More" counts the tasks it left out, as a
// fresh `jorvane-widgets --render` of the same widget counts them.
class TestWidgetMoreCount : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    // Declared after m_home, so it is destroyed first, while the temporary folder it was prepared
    // with still exists.
    test::WidgetHostDriver m_driver;

    // Each number is also the day of March a task is due on, written with two digits, so a value
    // above 31 would give invalid dates.
    static constexpr int kExtraTasks = 14;

    // What a drawing shows: its rows' identifiers in order and the number in "N More" (0
    // without the footer's count).
    struct Shown
    {
        // Identifiers when read from the live view, but titles when read from a fresh process's
        // log; titles() converts the former so that the two can be compared.
        QStringList rows;
        int more = 0;
    };

    // Walks nested maps and lists depth first. A map counts as a row only if it has both keys, and
    // its children are searched as well. Lists keep their order, while a QVariantMap is visited in
    // key order.
    static void collectRows(const QVariant &value, QStringList &rows)
    {
        if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            if (map.contains(QLatin1String("identifier")) && map.contains(QLatin1String("title")))
                rows.append(map.value(QLatin1String("identifier")).toString());
            for (const QVariant &child : map)
                collectRows(child, rows);
        } else if (value.typeId() == QMetaType::QVariantList) {
            for (const QVariant &child : value.toList())
                collectRows(child, rows);
        }
    }

    // Takes the first run of digits, so "12 More" gives 12; text without digits, or no text, gives
    // 0.
    static int moreNumber(const QString &text)
    {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("(\\d+)")).match(text);
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    // Reads the layout data rather than the drawn items. Missing keys become empty maps, which
    // yield no rows and a count of 0. Callers that wait call it again on each try, since the
    // result is a snapshot.
    static Shown shownIn(QQuickItem *root)
    {
        const QVariantMap layout = root->property("layout").toMap();
        Shown shown;
        collectRows(layout.value(QStringLiteral("columns")), shown.rows);
        collectRows(layout.value(QStringLiteral("side")), shown.rows);
        const QVariantMap footer = layout.value(QStringLiteral("footer")).toMap();
        shown.more = moreNumber(
            footer.value(QStringLiteral("more")).toMap().value(QStringLiteral("text")).toString());
        return shown;
    }

    // A fresh process draws the widget of that file: what its drawing's account says.
    std::optional<Shown> freshRender(const QString &configPath) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The rows and the count are parsed from this category's debug line on standard error, so
        // it has to be enabled for the child process.
        env.insert(QStringLiteral("QT_LOGGING_RULES"),
                   QStringLiteral("jorvane.widgets.shown.debug=true"));
        process.setProcessEnvironment(env);
        process.start(
            QStringLiteral(JV_BINARY_DIR "/bin/jorvane-widgets"),
            {QStringLiteral("--render"), QStringLiteral("com.lumbrook.jorvane.JVWidget.medium"),
             QStringLiteral("--family"), QStringLiteral("medium"), QStringLiteral("--config"),
             configPath, QStringLiteral("--out"), m_home.filePath(QStringLiteral("fresh.png"))});
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return std::nullopt;
        const QString err = QString::fromUtf8(process.readAllStandardError());
        // "widget headless shows LAYOUT: title | title; more N More"
        QString line;
        // The last matching line wins if the program logs several drawings.
        for (const QString &each : err.split(QLatin1Char('\n'))) {
            if (each.contains(QLatin1String("widget headless shows ")))
                line = each;
        }
        if (line.isEmpty())
            return std::nullopt;
        Shown shown;
        const qsizetype more = line.lastIndexOf(QLatin1String("; more "));
        if (more >= 0)
            shown.more = moreNumber(line.mid(more));
        // The search starts at " shows " because a log prefix may hold a ": " of its own. In
        // "widget headless shows L: Errand 02 | Errand 03; more 12 More" the colon is at 23 and ";
        // more " at 46, so 46 - 23 - 2 = 21 characters from 25 on are the titles. Without a count,
        // -1 takes the rest of the line.
        const qsizetype titles =
            line.indexOf(QLatin1String(": "), line.indexOf(QLatin1String(" shows ")));
        const QString rows = line.mid(titles + 2, more >= 0 ? more - titles - 2 : -1);
        shown.rows = rows.split(QStringLiteral(" | "), Qt::SkipEmptyParts);
        return shown;
    }

    // A row or title item that isn't found adds an empty string instead of being skipped, so the
    // result keeps one entry per identifier and a missing row shows up as a mismatch.
    static QStringList titles(QQuickItem *root, const QStringList &identifiers)
    {
        QStringList result;
        for (const QString &identifier : identifiers) {
            QQuickItem *row =
                test::WidgetHostDriver::item(root, QStringLiteral("row_") + identifier);
            QQuickItem *title =
                row ? test::WidgetHostDriver::item(row, QStringLiteral("rowTitle")) : nullptr;
            result.append(title ? title->property("text").toString() : QString());
        }
        return result;
    }

private slots:
    void initTestCase()
    {
        // More open tasks due than the medium widget shows.
        QMap<QString, QByteArray> extra;
        // For i = 3 this makes extra-03.ics with UID task-extra-03, due 20260303. Odd numbers
        // repeat weekly and even ones don't, so both sorts are in the list. The UID prefix is what
        // the test later picks its tasks by.
        for (int i = 1; i <= kExtraTasks; ++i) {
            const QByteArray n = QByteArray::number(i).rightJustified(2, '0');
            extra.insert(QStringLiteral("home/inbox/extra-%1.ics").arg(QString::fromLatin1(n)),
                         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Jorvane//fixture//EN\r\n"
                         "BEGIN:VTODO\r\nUID:task-extra-" +
                             n + "\r\nDTSTAMP:20260301T080000Z\r\nSUMMARY:Errand " + n +
                             "\r\nDUE;VALUE=DATE:202603" + n +
                             (i % 2 ? QByteArray("\r\nRRULE:FREQ=WEEKLY") : QByteArray()) +
                             "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
        }
        // Events of today that go on into tomorrow (none ends while the test runs): one at a
        // time of day, one all day. The list the widget shows ("All Lists") shows calendars.
        const QDate today = QDate::currentDate();
        // The uid serves as file name, UID and summary. The times must end with a line break,
        // because END:VEVENT is appended directly after them.
        const auto event = [&extra](const char *uid, const QByteArray &times) {
            extra.insert(QStringLiteral("home/calendar/%1.ics").arg(QString::fromLatin1(uid)),
                         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Jorvane//fixture//EN\r\n"
                         "BEGIN:VEVENT\r\nUID:" +
                             QByteArray(uid) + "\r\nDTSTAMP:20260301T080000Z\r\nSUMMARY:" + uid +
                             "\r\n" + times + "END:VEVENT\r\nEND:VCALENDAR\r\n");
        };
        // Both events count from the one date read above, so they agree even if midnight passes in
        // between.
        const auto dayText = [&today](int days) {
            return today.addDays(days).toString(QStringLiteral("yyyyMMdd")).toLatin1();
        };
        event("event-timed",
              "DTSTART:" + dayText(0) + "T000100\r\nDTEND:" + dayText(1) + "T120000\r\n");
        // An all-day DTEND is exclusive: from day 0 to day 2 covers today and tomorrow.
        event("event-allday",
              "DTSTART;VALUE=DATE:" + dayText(0) + "\r\nDTEND;VALUE=DATE:" + dayText(2) + "\r\n");
        QVERIFY(m_driver.prepare(m_home.path(), extra, test::WidgetHostDriver::Refresh::byProgram));
    }

    void theMoreCountFollowsTicks_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::newRow("one tick") << 1;
        QTest::newRow("two ticks") << 2;
    }

    // Compares the host with a fresh process before the first tick and after the last; between
    // them, each tick must lower rows plus "N More" by exactly one.
    void theMoreCountFollowsTicks()
    {
        QFETCH(int, ticks);
        // The data rows share one home, and a configuration left by an earlier one would keep the
        // host from making its default widget.
        for (const WidgetConfig &old : WidgetConfigs::loadAll())
            WidgetConfigs::remove(old.id);
        // The widget the host makes when there is none: the default medium list widget.
        WidgetHost host({});
        // The spy is attached before start() so that a signal sent during the start is not missed.
        QSignalSpy reloaded(&host, &WidgetHost::reloaded);
        host.start();
        QTRY_VERIFY_WITH_TIMEOUT(!reloaded.isEmpty(), 20000);
        const QList<WidgetConfig> configs = WidgetConfigs::loadAll();
        QCOMPARE(configs.size(), 1);
        const QString configPath = WidgetConfigs::folder() + QLatin1Char('/') + configs.first().id +
                                   QStringLiteral(".json");
        QVERIFY(QFileInfo::exists(configPath));
        WidgetWindow *window = host.window(configs.first().id);
        QVERIFY(window);
        QQuickItem *root = window->rootObject();
        // The list has to overflow, or there would be no count to follow.
        QTRY_VERIFY_WITH_TIMEOUT(shownIn(root).more > 0, 20000);
        const Shown before = shownIn(root);
        // For instance, 5 rows and 11 more make 16; after one tick the sum must be 15, however it
        // is split between rows and count.
        const qsizetype total = before.rows.size() + before.more;
        {
            // Agreement before any tick means that a difference at the end comes from the ticks.
            const std::optional<Shown> fresh = freshRender(configPath);
            QVERIFY(fresh);
            QCOMPARE(fresh->more, before.more);
        }

        QStringList ticked;
        for (int i = 0; i < ticks; ++i) {
            // The first open task the widget shows.
            QString identifier;
            // The prefix leaves out the events and any other tasks, which the layout may list
            // among its rows.
            for (const QString &row : shownIn(root).rows) {
                if (row.startsWith(QLatin1String("task-extra-")) && !ticked.contains(row))
                    identifier = row;
                if (!identifier.isEmpty())
                    break;
            }
            QVERIFY(!identifier.isEmpty());
            QVERIFY(!window->render().isNull());
            QQuickItem *row = m_driver.item(root, QStringLiteral("row_") + identifier);
            QVERIFY(row);
            // Read before the click, since the row leaves the view once the task is done, and
            // completion is looked up by title.
            const QString title =
                m_driver.item(row, QStringLiteral("rowTitle"))->property("text").toString();
            ticked.append(identifier);
            m_driver.click(window, m_driver.item(row, QStringLiteral("rowClick")));
            // First the completion must be recorded, then the row must go; only then is the sum
            // checked.
            QTRY_VERIFY_WITH_TIMEOUT(m_driver.completedSummaries().contains(title), 60000);
            QTRY_VERIFY_WITH_TIMEOUT(!shownIn(root).rows.contains(identifier), 60000);
            // Every open task is either a row or counted in "N More".
            QTRY_COMPARE_WITH_TIMEOUT(shownIn(root).rows.size() + shownIn(root).more,
                                      total - (i + 1), 60000);
        }
        const Shown after = shownIn(root);
        const std::optional<Shown> fresh = freshRender(configPath);
        QVERIFY(fresh);
        QCOMPARE(after.more, fresh->more);
        // Compares the order as well as the titles, so equal counts over different rows still
        // fail.
        QCOMPARE(titles(root, after.rows), fresh->rows);
        // The shared manager outlives this function's host, so it is reset before the next data
        // row.
        JVWidgetManager::shared().reset();
    }
};

JV_TEST_MAIN(TestWidgetMoreCount)
#include "tst_widgetmorecount.moc"
