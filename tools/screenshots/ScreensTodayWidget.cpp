// SPDX-License-Identifier: GPL-3.0-or-later

// The Today widget as `jorvane-todaywidget --screenshot` draws it: the Inbox of its test
// fixture on 2026-03-10 at 10:00 (overdue, timed, prioritised and undated tasks, notes and
// subtasks), and an empty list with "No Items". The program runs on a copy of the fixture with
// the settings the application leaves (the lists, their collections' descriptions and
// "v3Widget"); its PNG is shown in a label and saved like every other screen.

#include "ScreenSet.h"
#include "itemstore/CalendarDescription.h"
#include "itemstore/ListKeyValues.h"
#include "model/AppConstants.h"
#include "model/List.h"
#include "model/ListDictionary.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/calstore/CalendarStore.h"

#include <QDirIterator>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>

namespace {

bool copyFolder(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    bool ok = QDir().mkpath(to);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        ok &= it.fileInfo().isDir() ? QDir().mkpath(target) : QFile::copy(path, target);
    }
    return ok;
}

// The lists of the store's reminder collections, "L-" plus the title in lower case, with
// "v3Widget" naming `chosen`.
void writeSuite(const QString &group, const QString &vdir, const QString &chosen)
{
    jv::Defaults suite(group + QLatin1Char('/') + jv::AppConstants::appGroup() +
                       QStringLiteral(".sqlite"));
    jv::calstore::CalendarStore::Options options;
    options.root = vdir;
    options.watch = false;
    jv::calstore::CalendarStore store(options);
    QList<jv::List> lists;
    QMap<QString, jv::CalendarDescription> descriptions;
    for (const jv::calstore::Calendar &calendar :
         store.calendars(jv::calstore::EntityType::Reminder)) {
        jv::List list;
        list.identifier = QStringLiteral("L-") + calendar.title.toLower();
        list.title = calendar.title;
        list.type = jv::ListType::Single;
        lists.append(list);
        descriptions.insert(*list.identifier, jv::CalendarDescriptions::of(calendar));
    }
    suite.setValue(QStringLiteral("jvListsData"), jv::listDictionary(lists));
    suite.setValue(QStringLiteral("jvConnectedLists"), jv::ListKeyValues::variantMap(descriptions));
    suite.setValue(jv::settingsKeyName(jv::SettingsKey::v3Widget),
                   QVariantMap{{QStringLiteral("listIdentifier"), chosen},
                               {QStringLiteral("currentView"), qint64(0)},
                               {QStringLiteral("moreDays"), qint64(0)},
                               {QStringLiteral("listColorDarkness"), qint64(2)}});
}

bool shootTodayWidget(screenshots::Shooter &shooter, const QString &chosen, const QString &name)
{
    QTemporaryDir home;
    const QString vdir = home.filePath(QStringLiteral("vdir"));
    const QString group = home.filePath(QStringLiteral("group"));
    if (!copyFolder(QStringLiteral(JV_TODAYWIDGET_VDIR), vdir) || !QDir().mkpath(group))
        return false;
    writeSuite(group, vdir, chosen);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JORVANE_CALENDAR_ROOT"), vdir);
    env.insert(QStringLiteral("JORVANE_GROUP_DIR"), group);
    env.insert(QStringLiteral("JORVANE_CONFIG_DIR"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("JORVANE_CACHE_DIR"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("JORVANE_SYNC_DIR"), home.filePath(QStringLiteral("cloud")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The fixture's times read the same on every machine.
    env.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    const QString png = home.filePath(QStringLiteral("today.png"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(JV_TODAYWIDGET_PROGRAM),
                  {QStringLiteral("--screenshot"), png, QStringLiteral("--now"),
                   QStringLiteral("2026-03-10T10:00:00")});
    if (!program.waitForFinished(120000) || program.exitCode() != 0)
        return false;
    const QPixmap pixmap(png);
    if (pixmap.isNull())
        return false;
    QLabel label;
    label.setPixmap(pixmap);
    label.setContentsMargins(0, 0, 0, 0);
    label.setFixedSize(pixmap.size());
    return shooter.save(label, name);
}

bool renderTodayWidget(screenshots::Shooter &shooter)
{
    bool ok = shootTodayWidget(shooter, QStringLiteral("L-inbox"), QStringLiteral("today-widget"));
    ok &= shootTodayWidget(shooter, QStringLiteral("L-empty"),
                           QStringLiteral("today-widget-no-items"));
    return ok;
}

} // namespace

JV_SCREEN_SET(renderTodayWidget);
