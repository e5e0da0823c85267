// The item store's refresh cycle on a vdir of 10,000 reminders and 2,000 events: the cold start
// to the first publication, a refresh that finds nothing new, and one file rewritten by another
// program to the next publication (through the store's watch and the change coalescing), with
// the peak memory of the process. Settings and caches go to a temporary folder.
//
//   bench_refresh [--keep]     (--keep leaves the generated vdir behind and prints its path)

#include "integration/CompositionRoot.h"
#include "itemstore/EKBridge.h"
#include "itemstore/ItemConversion.h"
#include "itemstore/ItemStoreInstances.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <sys/resource.h>

using namespace jv;

namespace {

constexpr int kReminders = 10000;
constexpr int kEvents = 2000;
constexpr int kReminderLists = 4;
constexpr int kEventCalendars = 2;

QByteArray two(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

QByteArray dayText(const QDate &date)
{
    return QByteArray::number(date.year()) + two(date.month()) + two(date.day());
}

// Spread over the year around today, so that the events fall into the fetched window.
QDate spreadDay(int index)
{
    return QDate::currentDate().addDays(-60 + index % 300);
}

QByteArray reminderText(int i, const QByteArray &title)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Jorvane//bench//EN\r\n"
                      "BEGIN:VTODO\r\n";
    text += "UID:bench-task-" + QByteArray::number(i) + "@example.org\r\n";
    text += "DTSTAMP:20260101T090000Z\r\nCREATED:20251201T081500Z\r\n"
            "LAST-MODIFIED:20260102T101500Z\r\n";
    text += "SUMMARY:" + title + "\r\n";
    text += "DESCRIPTION:Notes for task " + QByteArray::number(i) +
            "\\nsecond line of notes\\n[ ] a checklist line\\n[x] a done one\r\n";
    text += "PRIORITY:" + QByteArray::number(i % 10) + "\r\n";
    if (i % 5 == 0)
        text += "DUE;VALUE=DATE:" + dayText(spreadDay(i)) + "\r\n";
    else if (i % 5 != 1)
        text +=
            "DUE;TZID=Europe/Berlin:" + dayText(spreadDay(i)) + "T" + two(8 + i % 10) + "3000\r\n";
    if (i % 10 == 2)
        text += "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,WE\r\n";
    if (i % 7 == 3)
        text += "CATEGORIES:home,errand\r\n";
    if (i % 4 == 0)
        text += "STATUS:COMPLETED\r\nCOMPLETED:20260105T120000Z\r\nPERCENT-COMPLETE:100\r\n";
    else
        text += "STATUS:NEEDS-ACTION\r\n";
    if (i % 3 == 0)
        text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Reminder\r\n"
                "TRIGGER;RELATED=END:-PT15M\r\nEND:VALARM\r\n";
    text += "END:VTODO\r\nEND:VCALENDAR\r\n";
    return text;
}

QByteArray eventText(int i)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Jorvane//bench//EN\r\n"
                      "BEGIN:VEVENT\r\n";
    text += "UID:bench-event-" + QByteArray::number(i) + "@example.org\r\n";
    text += "DTSTAMP:20260101T090000Z\r\nCREATED:20251201T081500Z\r\n";
    text += "SUMMARY:Event number " + QByteArray::number(i) + "\r\n";
    text += "LOCATION:Room " + QByteArray::number(i % 17) + "\r\n";
    const QByteArray day = dayText(spreadDay(i * 3 / 2));
    const int hour = 8 + i % 9;
    text += "DTSTART;TZID=Europe/Berlin:" + day + "T" + two(hour) + "3000\r\n";
    text += "DTEND;TZID=Europe/Berlin:" + day + "T" + two(hour + 1) + "1500\r\n";
    if (i % 5 == 0) {
        switch (i % 3) {
        case 0:
            text += "RRULE:FREQ=WEEKLY;BYDAY=TU,TH\r\n";
            break;
        case 1:
            text += "RRULE:FREQ=DAILY;COUNT=30\r\n";
            break;
        default:
            text += "RRULE:FREQ=MONTHLY;BYMONTHDAY=15\r\n";
            break;
        }
    }
    if (i % 2 == 0)
        text += "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Event\r\n"
                "TRIGGER:-PT10M\r\nEND:VALARM\r\n";
    text += "END:VEVENT\r\nEND:VCALENDAR\r\n";
    return text;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

QString reminderPath(const QString &root, int i)
{
    return root + QStringLiteral("/bench/tasks-%1/task-%2.ics").arg(i % kReminderLists).arg(i);
}

bool buildVdir(const QString &root)
{
    const QString account = root + QStringLiteral("/bench");
    for (int list = 0; list < kReminderLists; ++list) {
        const QString folder = account + QStringLiteral("/tasks-%1").arg(list);
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/displayname"), "Tasks " + QByteArray::number(list));
        writeFile(folder + QStringLiteral("/color"), "#3A7BD5");
    }
    for (int calendar = 0; calendar < kEventCalendars; ++calendar) {
        const QString folder = account + QStringLiteral("/events-%1").arg(calendar);
        QDir().mkpath(folder);
        writeFile(folder + QStringLiteral("/displayname"),
                  "Calendar " + QByteArray::number(calendar));
        writeFile(folder + QStringLiteral("/.jorvane-collection"), "kind=event\n");
    }
    for (int i = 0; i < kReminders; ++i) {
        if (!writeFile(reminderPath(root, i),
                       reminderText(i, "Task number " + QByteArray::number(i))))
            return false;
    }
    for (int i = 0; i < kEvents; ++i) {
        const QString path =
            account + QStringLiteral("/events-%1/event-%2.ics").arg(i % kEventCalendars).arg(i);
        if (!writeFile(path, eventText(i)))
            return false;
    }
    return true;
}

double peakMegabytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Runs the event loop until the named notification (with the boolean user info, when given)
// is posted, or the timeout passes; the elapsed milliseconds, or -1.
qint64 waitFor(const QString &name, std::optional<bool> value, const std::function<void()> &start,
               int timeoutMs = 120000)
{
    QEventLoop loop;
    QElapsedTimer timer;
    bool seen = false;
    const auto id =
        NotificationCenter::defaultCenter().addObserver(name, nullptr, [&](const Notification &n) {
            if (value && n.userInfo.value(QStringLiteral("boolValue")).toBool() != *value)
                return;
            seen = true;
            loop.quit();
        });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    timer.start();
    start();
    if (!seen)
        loop.exec();
    NotificationCenter::defaultCenter().removeObserver(id);
    return seen ? timer.elapsed() : -1;
}

void prepareEnvironment(const QString &home)
{
    for (const char *folder : {"data", "config", "cache"})
        QDir(home).mkpath(QString::fromLatin1(folder));
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toUtf8());
    for (const char *name : {"JORVANE_CALENDAR_ROOT", "JORVANE_GROUP_DIR", "JORVANE_SYNC_DIR",
                             "JORVANE_CONFIG_DIR", "JORVANE_CACHE_DIR"})
        qunsetenv(name);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir temporary;
    prepareEnvironment(temporary.path() + QStringLiteral("/home"));
    QCoreApplication app(argc, argv);
    jv::integration::installServices();
    temporary.setAutoRemove(!app.arguments().contains(QStringLiteral("--keep")));
    QTextStream out(stdout);
    const QString root = temporary.path() + QStringLiteral("/calendars");

    QElapsedTimer timer;
    timer.start();
    if (!buildVdir(root)) {
        QTextStream(stderr) << "bench_refresh: cannot write the vdir" << Qt::endl;
        return 1;
    }
    out << "vdir built: " << kReminders << " reminders, " << kEvents << " events in "
        << timer.elapsed() << " ms (" << root << ")\n";
    const double baseline = peakMegabytes();

    calstore::CalendarStore::Options options;
    options.root = root;
    options.trashFolder = temporary.path() + QStringLiteral("/trash");
    options.watch = true;
    EKBridge::setStoreOptions(options);
    JVUser::shared().registerDefaults();
    JVData::shared().setup();
    JVDB &store = JVDB::shared();

    const qint64 cold = waitFor(QStringLiteral("FetchFinishedNotification"), std::nullopt,
                                [&store] { store.refreshData(); });
    if (cold < 0 || store.tasksArray.size() != kReminders) {
        QTextStream(stderr) << "bench_refresh: the first publication did not come ("
                            << store.tasksArray.size() << " tasks)" << Qt::endl;
        return 1;
    }
    // Let the cycle end (recount, due-date check) before the next step.
    waitFor(
        QStringLiteral("SyncIndicatorNotification"), false, [] {}, 2000);
    out << "cold start to the first publication: " << cold << " ms (" << store.tasksArray.size()
        << " tasks, " << store.eventsArray.size() << " events; peak so far "
        << QString::number(peakMegabytes(), 'f', 1) << " MB)\n";

    const qint64 unchanged = waitFor(QStringLiteral("SyncIndicatorNotification"), false,
                                     [&store] { store.refreshData(); });
    out << "refresh with nothing new (no publication): " << unchanged << " ms\n";

    // Another program rewrites one task; the store's watch and the change coalescing start the
    // refresh.
    const int changed = 5;
    const qint64 outside = waitFor(QStringLiteral("FetchFinishedNotification"), std::nullopt, [&] {
        writeFile(reminderPath(root, changed), reminderText(changed, "Task number five"));
    });
    bool seen = false;
    for (const JVItem &task : std::as_const(store.tasksArray))
        seen = seen || task.title == QLatin1String("Task number five");
    if (outside < 0 || !seen) {
        QTextStream(stderr) << "bench_refresh: the outside change was not published" << Qt::endl;
        return 1;
    }
    out << "one file rewritten to the next publication: " << outside
        << " ms (including the store's change debounce)\n";

    // The same change made directly followed by a refresh request, without the watch delay.
    waitFor(
        QStringLiteral("SyncIndicatorNotification"), false, [] {}, 3000);
    writeFile(reminderPath(root, changed), reminderText(changed, "Task number 5"));
    store.resetEventStore();
    const qint64 direct = waitFor(QStringLiteral("FetchFinishedNotification"), std::nullopt,
                                  [&store] { store.refreshData(); });
    out << "one file rewritten, refresh asked at once, to the publication: " << direct << " ms\n";

    out << "peak memory (ru_maxrss): " << QString::number(peakMegabytes(), 'f', 1)
        << " MB (before opening the store: " << QString::number(baseline, 'f', 1) << " MB)\n";

    // Where a refresh spends its time: the store's two queries (they run side by side), and
    // the conversion and comparison on the work queue.
    waitFor(
        QStringLiteral("SyncIndicatorNotification"), false, [] {}, 3000);
    calstore::CalendarStore *connection = EKBridge::shared().eventStore();
    timer.restart();
    {
        QEventLoop loop;
        connection->fetchReminders({}, [&loop](auto) { loop.quit(); });
        loop.exec();
    }
    const qint64 reminderQuery = timer.elapsed();
    const QDateTime centre = *store.standardEventsDate;
    timer.restart();
    const QList<calstore::Event> events =
        connection->events(centre.addMonths(-3), centre.addMonths(9));
    const qint64 eventQuery = timer.elapsed();
    ItemConversionContext context = ItemConversionContext::withCurrentSettings();
    context.setCalendars(store.getAllRemindersLists().value_or(QList<calstore::Calendar>()));
    context.setCalendars(store.getAllEventCalendars().value_or(QList<calstore::Calendar>()));
    context.calendarIdentifiers = store.calendarIdentifiers;
    timer.restart();
    const QList<JVItem> tasks = ItemConversion::itemsFromReminders(store.remindersArray, context);
    const qint64 reminderConversion = timer.elapsed();
    timer.restart();
    const QList<JVItem> eventItems = ItemConversion::itemsFromEvents(events, context);
    const qint64 eventConversion = timer.elapsed();
    timer.restart();
    const bool same = tasks == store.tasksArray && eventItems == store.eventsArray;
    const qint64 comparison = timer.elapsed();
    out << "  parts: reminder query " << reminderQuery << " ms, event query (" << events.size()
        << " occurrences) " << eventQuery << " ms, converting reminders " << reminderConversion
        << " ms, converting events " << eventConversion << " ms, comparing " << comparison << " ms"
        << (same ? "" : " (arrays differ)") << "\n";

    waitFor(
        QStringLiteral("SyncIndicatorNotification"), false, [] {}, 3000);
    ItemStoreInstances::reset();
    return 0;
}
