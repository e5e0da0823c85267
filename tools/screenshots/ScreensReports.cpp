// SPDX-License-Identifier: GPL-3.0-or-later

// The reports sheet by day (with the Today page's notes and a focus period), by week and by
// month, on tasks completed today and earlier in the week.

#include "ScreenFixture.h"
#include "ScreenSet.h"
#include "itemstore/JVData.h"
#include "pages/ReportsSheet.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Paths.h"
#include "rendering/ReportDayFile.h"

#include <QDir>
#include <QFile>

namespace {

using jv::screens::fetch;

// Writes completed tasks into a calendar folder of its own, adds a notes file and a focus file for
// today, and saves the reports sheet in three ranges. The order matters: the files are written
// first, fetch() runs next, and the sheet is built after that. Once the sheet is gone the files
// are removed and fetch() runs again. Days come from jv::Clock, so tasks, file names and the
// sheet's day must all be based on that clock.
const QString kFolder = QStringLiteral("screens-reports");

bool writeFile(const QString &path, const QByteArray &data)
{
    // QFile does not create missing folders. The result of mkpath() is not needed, since a folder
    // that could not be made shows up as a failed open().
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure, because the number of bytes written must match the data.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Writes one finished task. The time is the given hour at a quarter past, so daysAgo 1 and hour 7
// mean yesterday at 07:15. Further properties in more are appended as they are, so each has to
// begin with its own line break.
bool completed(const QString &folder, const QString &name, const QString &title, int daysAgo,
               int hour, const QString &more = QString())
{
    const QDateTime when(jv::Clock::today().addDays(-daysAgo), QTime(hour, 15));
    // The three-argument form of arg() replaces all the markers in one pass, so a percent sign
    // inside a title would not be taken for a marker.
    return jv::screens::writeIcsObject(
        folder, QStringLiteral("screens-reports-"), name, QStringLiteral("VTODO"),
        QStringLiteral("SUMMARY:%1\nSTATUS:COMPLETED\nCOMPLETED:%2%3")
            .arg(title, jv::screens::icsStamp(when), more));
}

bool writeFixture(const QString &root)
{
    const QString home = root + QStringLiteral("/home");
    const QString work = root + QStringLiteral("/work");
    bool ok = true;
    // Each folder is a calendar whose name and colour stand in two small files beside its tasks.
    for (const auto &[folder, name, colour] :
         {std::tuple{home, "Home", "#3B82F6"}, std::tuple{work, "Work", "#10B981"}}) {
        ok &= writeFile(folder + QStringLiteral("/displayname"), name);
        ok &= writeFile(folder + QStringLiteral("/color"), colour);
    }
    // Two kinds of line break meet here: the leading one starts a new property line in the file,
    // while the doubled backslash leaves a literal \n, the iCalendar escape for a break inside the
    // description.
    ok &= completed(home, QStringLiteral("plants"), QStringLiteral("Water the plants"), 0, 8,
                    QStringLiteral("\nDESCRIPTION:Use the rain water from the barrel.\\n"
                                   "[x] Kitchen\\n[ ] Balcony"));
    ok &= completed(work, QStringLiteral("slides"), QStringLiteral("Finish the slides"), 0, 11,
                    QStringLiteral("\nPRIORITY:1"));
    ok &= completed(work, QStringLiteral("mail"), QStringLiteral("Answer the mail"), 0, 14,
                    QStringLiteral("\nPRIORITY:5"));
    ok &= completed(home, QStringLiteral("bins"), QStringLiteral("Take out the bins"), 1, 7);
    ok &= completed(work, QStringLiteral("review"), QStringLiteral("Review the budget"), 2, 16);
    return ok;
}

bool reportsScreens(screenshots::Shooter &shooter)
{
    const QString root = jv::Paths::calendarStoreRoot() + QLatin1Char('/') + kFolder;
    if (!writeFixture(root))
        return false;
    fetch();
    const QString documents = jv::Paths::localDocumentsFolder();
    const QDate today = jv::Clock::today();
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    // The focus period starts at 09:00, which the _090000 in its file name repeats. Adding 5400
    // seconds ends it 90 minutes later, at 10:30.
    const qint64 start = jv::toReferenceSeconds(QDateTime(today, QTime(9, 0)));
    bool ok = writeFile(documents + QStringLiteral("/Today/") + day + QStringLiteral(".json"),
                        "{\"startNotes\":\"Slides first, then the garden.\","
                        "\"endNotes\":\"A good day: the slides are done.\"}");
    ok &= writeFile(
        documents + QStringLiteral("/Focus/") + day + QStringLiteral("_090000.json"),
        QStringLiteral("{\"startTime\":%1,\"endTime\":%2}").arg(start).arg(start + 5400).toUtf8());
    shooter.setTheme(0);
    {
        // The inner block destroys the sheet before the files it reports on are removed.
        jv::ReportsSheet sheet(jv::JVData::shared());
        sheet.selectRange(0);
        ok &= shooter.save(sheet, QStringLiteral("reports-day"));
        sheet.selectRange(1);
        ok &= shooter.save(sheet, QStringLiteral("reports-week"));
        sheet.selectRange(2);
        ok &= shooter.save(sheet, QStringLiteral("reports-month"));
        // Goes back to the first range, so the sheet is not left on the month when it closes.
        sheet.selectRange(0);
    }
    QDir(root).removeRecursively();
    QDir(documents + QStringLiteral("/Reports")).removeRecursively();
    // The paths are put together again from the same day string, so they must stay equal to the
    // ones written above or the sample files would remain.
    QFile::remove(documents + QStringLiteral("/Today/") + day + QStringLiteral(".json"));
    QFile::remove(documents + QStringLiteral("/Focus/") + day + QStringLiteral("_090000.json"));
    fetch();
    return ok;
}

} // namespace

JV_SCREEN_SET(reportsScreens);
