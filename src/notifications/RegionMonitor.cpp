// SPDX-License-Identifier: GPL-3.0-or-later

#include "RegionMonitor.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QGeoCoordinate>
#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace jv {

namespace {

// Keeps circular regions with the side each was last seen on and turns position fixes into enter
// and exit signals. A fix comes through onPosition or straight into updatePosition, which compares
// it with each region, records changed sides, saves them and only then emits. The constructor
// loads the stored state, so the first fix after a restart is compared with the remembered side.
// The words returned here are the stored form of a side, shared by load and save; an unknown side
// is an empty text.
QString sideText(int side)
{
    return side == 1 ? QStringLiteral("inside") : side == 2 ? QStringLiteral("outside") : QString();
}

// The doubles are compared exactly, so the slightest change of centre or radius makes a different
// area. The entry and exit flags play no part.
bool sameArea(const MonitoredRegion &a, const MonitoredRegion &b)
{
    return a.latitude == b.latitude && a.longitude == b.longitude && a.radius == b.radius;
}

} // namespace

RegionMonitor::RegionMonitor(const QString &folder, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
{
    load();
}

void RegionMonitor::setRegions(const QList<MonitoredRegion> &regions)
{
    QHash<QString, Side> sides;
    QList<MonitoredRegion> kept = regions.mid(0, kRegionLimit);
    for (const MonitoredRegion &region : std::as_const(kept)) {
        for (const MonitoredRegion &old : std::as_const(m_regions)) {
            // Only regions carried over unchanged bring their side along. A new or moved region
            // has no entry, so its next clear fix sets the side without a signal.
            if (old.identifier == region.identifier && sameArea(old, region))
                sides.insert(region.identifier, m_sides.value(region.identifier, Side::Unknown));
        }
    }
    // Setting the same regions again leaves the file untouched.
    if (kept == m_regions && sides == m_sides)
        return;
    m_regions = kept;
    m_sides = sides;
    save();
}

void RegionMonitor::setSource(QGeoPositionInfoSource *source)
{
    // The old source must still exist here, since it is disconnected through its pointer. Without
    // this its fixes would go on arriving beside those of the new one.
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
                &RegionMonitor::onPosition);
        // Started after connecting, so no early fix is missed.
        m_source->startUpdates();
    }
}

void RegionMonitor::onPosition(const QGeoPositionInfo &info)
{
    if (!info.isValid())
        return;
    const double accuracy = info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)
                                ? info.attribute(QGeoPositionInfo::HorizontalAccuracy)
                                : 0.0;
    updatePosition(info.coordinate().latitude(), info.coordinate().longitude(), accuracy);
}

void RegionMonitor::updatePosition(double latitude, double longitude, double accuracy)
{
    const QGeoCoordinate here(latitude, longitude);
    if (!here.isValid())
        return;
    // A missing, negative, infinite or NaN accuracy becomes 0, which reduces the tests below to
    // the bare distance.
    const double margin = accuracy > 0.0 && std::isfinite(accuracy) ? accuracy : 0.0;
    bool changed = false;
    QStringList entered;
    QStringList exited;
    for (const MonitoredRegion &region : std::as_const(m_regions)) {
        const double distance = here.distanceTo(QGeoCoordinate(region.latitude, region.longitude));
        Side now = Side::Unknown;
        // With radius 100 and accuracy 30, a distance of 60 is inside (90) and 140 is outside
        // (110), while 90 is neither (120 and 60) and leaves the stored side alone.
        if (distance + margin <= region.radius)
            now = Side::Inside;
        else if (distance - margin > region.radius)
            now = Side::Outside;
        if (now == Side::Unknown)
            continue;
        const Side before = m_sides.value(region.identifier, Side::Unknown);
        if (before == now)
            continue;
        // The side is stored even when the region does not watch this direction; otherwise the
        // opposite crossing would later go unnoticed.
        m_sides.insert(region.identifier, now);
        changed = true;
        // The first known side is a starting point, not a crossing.
        if (before == Side::Unknown)
            continue;
        if (now == Side::Inside && region.notifyOnEntry)
            entered.append(region.identifier);
        else if (now == Side::Outside && region.notifyOnExit)
            exited.append(region.identifier);
    }
    // Saving comes before the signals, so the file already holds the new sides when the slots run.
    if (changed)
        save();
    // Emitted after the loop from separate lists, so a slot that calls setRegions cannot change
    // m_regions while it is being walked. Entries are reported before exits.
    for (const QString &identifier : std::as_const(entered))
        emit regionEntered(identifier);
    for (const QString &identifier : std::as_const(exited))
        emit regionExited(identifier);
}

void RegionMonitor::load()
{
    const std::optional<FileContent> content =
        AtomicFile::read(QDir(m_folder).filePath(QString::fromLatin1(kFileName)));
    if (!content)
        return;
    // Unreadable JSON turns into an empty object and then an empty array, so the monitor starts
    // without regions.
    const QJsonArray array =
        QJsonDocument::fromJson(content->data).object().value(QStringLiteral("regions")).toArray();
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        MonitoredRegion region;
        region.identifier = object.value(QStringLiteral("identifier")).toString();
        region.latitude = object.value(QStringLiteral("latitude")).toDouble();
        region.longitude = object.value(QStringLiteral("longitude")).toDouble();
        region.radius = object.value(QStringLiteral("radius")).toDouble();
        // A missing flag counts as watching that direction.
        region.notifyOnEntry = object.value(QStringLiteral("entry")).toBool(true);
        region.notifyOnExit = object.value(QStringLiteral("exit")).toBool(true);
        if (region.identifier.isEmpty() || m_regions.size() >= kRegionLimit)
            continue;
        m_regions.append(region);
        const QString side = object.value(QStringLiteral("side")).toString();
        // Any other text adds no entry, and lookups then yield Unknown.
        if (side == sideText(1))
            m_sides.insert(region.identifier, Side::Inside);
        else if (side == sideText(2))
            m_sides.insert(region.identifier, Side::Outside);
    }
}

void RegionMonitor::save() const
{
    QJsonArray array;
    for (const MonitoredRegion &region : m_regions) {
        const Side side = m_sides.value(region.identifier, Side::Unknown);
        array.append(QJsonObject{{QStringLiteral("identifier"), region.identifier},
                                 {QStringLiteral("latitude"), region.latitude},
                                 {QStringLiteral("longitude"), region.longitude},
                                 {QStringLiteral("radius"), region.radius},
                                 {QStringLiteral("entry"), region.notifyOnEntry},
                                 {QStringLiteral("exit"), region.notifyOnExit},
                                 {QStringLiteral("side"), sideText(side == Side::Inside    ? 1
                                                                   : side == Side::Outside ? 2
                                                                                           : 0)}});
    }
    // If the folder cannot be made, the state lives on in memory only.
    if (!Paths::ensureFolder(m_folder))
        return;
    const QString path = QDir(m_folder).filePath(QString::fromLatin1(kFileName));
    AtomicFile::write(path, QJsonDocument(QJsonObject{{QStringLiteral("regions"), array}}).toJson(),
                      FileStamp::of(path));
}

} // namespace jv
