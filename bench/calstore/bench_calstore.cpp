// Builds a vdir of 10,000 reminders and 2,000 events in a temporary folder and measures the
// calendar store on it: the cold fetch of all reminders (nothing parsed yet; the files are in
// the page cache), a fetch after one file changed, the event expansion over three months, and
// the peak memory of the process; then one file of 100,000 events, listed cold (goal: 2 s).
//
//   bench_calstore [--keep]     (--keep leaves the generated vdir behind and prints its path)

#include "platform/calstore/CalendarStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>

using namespace jv::calstore;

namespace {

constexpr int kReminders = 10000;
constexpr int kEvents = 2000;
constexpr int kReminderLists = 4;
constexpr int kEventCalendars = 2;

QByteArray two(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

// 2026-MM-DD with the day spread over the year.
QByteArray dayOfYear(int index)
{
    const QDate date = QDate(2026, 1, 1).addDays(index % 365);
    return QByteArray::number(date.year()) + two(date.month()) + two(date.day());
}

QByteArray reminderText(int i)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Jorvane//bench//EN\r\n"
                      "BEGIN:VTODO\r\n";
    text += "UID:bench-task-" + QByteArray::number(i) + "@example.org\r\n";
    text += "DTSTAMP:20260101T090000Z\r\nCREATED:20251201T081500Z\r\n"
            "LAST-MODIFIED:20260102T101500Z\r\n";
    text += "SUMMARY:Task number " + QByteArray::number(i) + "\r\n";
    text += "DESCRIPTION:Notes for task " + QByteArray::number(i) +
            "\\nsecond line of notes\\n[ ] a checklist line\r\n";
    text += "PRIORITY:" + QByteArray::number(i % 10) + "\r\n";
    if (i % 5 == 0)
        text += "DUE;VALUE=DATE:" + dayOfYear(i) + "\r\n";
    else if (i % 5 != 1)
        text += "DUE;TZID=Europe/Berlin:" + dayOfYear(i) + "T" + two(8 + i % 10) + "3000\r\n";
    if (i % 10 == 2)
        text += "RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,WE\r\n";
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
    const QByteArray day = dayOfYear(i * 3 / 2);
    const int hour = 8 + i % 9;
    text += "DTSTART;TZID=Europe/Berlin:" + day + "T" + two(hour) + "3000\r\n";
    text += "DTEND;TZID=Europe/Berlin:" + day + "T" + two(hour + 1) + "1500\r\n";
    if (i % 5 == 0) {
        // A fifth repeat: weekly, daily for a while, or monthly.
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
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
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
    }
    for (int i = 0; i < kReminders; ++i) {
        const QString path = account + QStringLiteral("/tasks-%1/%2@bench.ics")
                                           .arg(i % kReminderLists)
                                           .arg(QString::number(i * 7919L, 16));
        if (!writeFile(path, reminderText(i)))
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

std::optional<QList<Reminder>> fetchAll(CalendarStore &store)
{
    std::optional<QList<Reminder>> result;
    QEventLoop loop;
    store.fetchReminders({}, [&](std::optional<QList<Reminder>> reminders) {
        result = std::move(reminders);
        loop.quit();
    });
    loop.exec();
    return result;
}

double peakMegabytes()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir temporary;
    temporary.setAutoRemove(!app.arguments().contains(QStringLiteral("--keep")));
    const QString root = temporary.path() + QStringLiteral("/calendars");

    QElapsedTimer timer;
    timer.start();
    if (!buildVdir(root)) {
        QTextStream(stderr) << "bench_calstore: cannot write the vdir" << Qt::endl;
        return 1;
    }
    out << "vdir built: " << kReminders << " reminders, " << kEvents << " events in "
        << timer.elapsed() << " ms (" << root << ")\n";
    const double baseline = peakMegabytes();

    CalendarStore::Options options;
    options.root = root;
    options.watch = false;
    CalendarStore store(options);

    timer.restart();
    const int calendarCount = int(store.calendars(EntityType::Reminder).size() +
                                  store.calendars(EntityType::Event).size());
    out << "calendars (cold, classifies every file): " << timer.elapsed() << " ms, "
        << calendarCount << " calendars\n";

    timer.restart();
    const auto cold = fetchAll(store);
    const qint64 coldMs = timer.elapsed();
    if (!cold || cold->size() != kReminders) {
        QTextStream(stderr) << "bench_calstore: cold fetch returned " << (cold ? cold->size() : -1)
                            << " reminders" << Qt::endl;
        return 1;
    }
    out << "cold fetch of all reminders: " << coldMs << " ms (" << cold->size() << " reminders, "
        << store.parseCount() << " files parsed; peak so far "
        << QString::number(peakMegabytes(), 'f', 1) << " MB)\n";

    timer.restart();
    fetchAll(store);
    out << "fetch again, nothing changed: " << timer.elapsed() << " ms\n";

    // Another program rewrites one task.
    const QString changed =
        root + QStringLiteral("/bench/tasks-1/%1@bench.ics").arg(QString::number(5L * 7919L, 16));
    writeFile(changed, reminderText(5).replace("Task number 5", "Task number five"));
    const quint64 parsedBefore = store.parseCount();
    timer.restart();
    const auto after = fetchAll(store);
    out << "fetch after one file changed: " << timer.elapsed() << " ms ("
        << store.parseCount() - parsedBefore << " file parsed)\n";
    if (!after || after->size() != kReminders)
        return 1;

    const QDateTime from(QDate(2026, 3, 1), QTime(0, 0));
    const QDateTime to = from.addMonths(3);
    timer.restart();
    const QList<Event> cold3 = store.events(from, to);
    out << "event expansion over three months (cold): " << timer.elapsed() << " ms ("
        << cold3.size() << " occurrences; peak so far " << QString::number(peakMegabytes(), 'f', 1)
        << " MB)\n";
    timer.restart();
    const QList<Event> warm3 = store.events(from, to);
    out << "event expansion over three months (parsed): " << timer.elapsed() << " ms ("
        << warm3.size() << " occurrences)\n";

    out << "peak memory (ru_maxrss): " << QString::number(peakMegabytes(), 'f', 1)
        << " MB (before opening the store: " << QString::number(baseline, 'f', 1) << " MB)\n";

    // One file with 100,000 events (a calendar export, or a hostile peer).
    const QString bigRoot = temporary.path() + QStringLiteral("/big");
    QDir().mkpath(bigRoot + QStringLiteral("/acc/cal"));
    QByteArray big = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Jorvane//bench//EN\r\n";
    constexpr int kBigEvents = 100000;
    for (int i = 0; i < kBigEvents; ++i) {
        QByteArray event = eventText(i);
        event = event.mid(event.indexOf("BEGIN:VEVENT"));
        event.chop(int(qstrlen("END:VCALENDAR\r\n")));
        big += event.replace("UID:", "UID:big-");
    }
    big += "END:VCALENDAR\r\n";
    writeFile(bigRoot + QStringLiteral("/acc/cal/all.ics"), big);
    CalendarStore::Options bigOptions;
    bigOptions.root = bigRoot;
    bigOptions.watch = false;
    CalendarStore bigStore(bigOptions);
    timer.restart();
    const QList<Event> bigList = bigStore.events(from, to);
    out << "one file of " << kBigEvents << " events (" << big.size() / 1024 / 1024
        << " MB), listed cold over three months: " << timer.elapsed() << " ms ("
        << bigList.size() << " occurrences)\n";
    return 0;
}
