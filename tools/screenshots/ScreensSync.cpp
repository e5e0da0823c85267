// SPDX-License-Identifier: GPL-3.0-or-later

// The preferences window's Sync tab: with a sync folder whose category files other computers
// wrote, and with no sync folder.

#include "ScreenSet.h"
#include "itemstore/JVData.h"
#include "preferences/PrefSyncPane.h"
#include "sync/PropertyListXml.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

// Renders the sync pane twice, first over a temporary folder filled with category property lists,
// then over a path where nothing exists. JORVANE_SYNC_DIR is the shared state that tells the two
// apart, so it is set before each pane is built and put back at the end. writeCategory fills the
// folder and leaves out the date key when it is given an invalid date.
void writeCategory(const QString &folder, const QString &name, const QString &device,
                   const QDateTime &date)
{
    QVariantMap content{{QStringLiteral("device"), device}};
    if (date.isValid())
        content.insert(QStringLiteral("date"), date);
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".plist"));
    if (file.open(QIODevice::WriteOnly))
        file.write(jv::PropertyListXml::write(content));
}

bool renderSync(screenshots::Shooter &shooter)
{
    bool ok = true;
    const QByteArray before = qgetenv("JORVANE_SYNC_DIR");
    {
        // Declared before the pane, so the folder is deleted only after the pane is destroyed.
        QTemporaryDir sync;
        const QString settings = sync.path() + QStringLiteral("/Documents/Settings");
        QDir().mkpath(settings);
        const QDateTime date(QDate(2026, 3, 27), QTime(18, 45), QTimeZone("Europe/Berlin"));
        writeCategory(settings, QStringLiteral("lists"), QStringLiteral("work-laptop"), date);
        writeCategory(settings, QStringLiteral("badge"), QStringLiteral("work-laptop"), date);
        writeCategory(settings, QStringLiteral("appearance"), QStringLiteral("desktop"),
                      date.addDays(-2));
        // The empty QDateTime is invalid, so this file names a device but has no date.
        writeCategory(settings, QStringLiteral("others"), QStringLiteral("desktop"), QDateTime());
        qputenv("JORVANE_SYNC_DIR", sync.path().toUtf8());
        jv::PrefSyncPane pane(jv::JVData::shared().viewState());
        pane.resize(560, 420);
        ok &= shooter.save(pane, QStringLiteral("preferences-sync"));
    }
    {
        QTemporaryDir none;
        // The temporary folder exists, but "missing" inside it is never created.
        qputenv("JORVANE_SYNC_DIR", (none.path() + QStringLiteral("/missing")).toUtf8());
        jv::PrefSyncPane pane(jv::JVData::shared().viewState());
        pane.resize(560, 420);
        ok &= shooter.save(pane, QStringLiteral("preferences-sync-no-folder"));
    }
    // qgetenv gives an empty array for an unset variable and for an empty one, so both end up
    // unset here.
    if (before.isEmpty())
        qunsetenv("JORVANE_SYNC_DIR");
    else
        qputenv("JORVANE_SYNC_DIR", before);
    return ok;
}

} // namespace

JV_SCREEN_SET(renderSync);
