// SPDX-License-Identifier: GPL-3.0-or-later

#include "RowThumbnails.h"

#include "PreviewContent.h"

#include "itemstore/JVData.h"
#include "platform/media/AttachmentMediaProbe.h"

#include <QMetaObject>

#include <cmath>

namespace jv {

namespace {

// The file a kept thumbnail was made from travels with the image.
const QString kPathKey = QStringLiteral("jorvane-path");

QString flightKey(const QString &identifier, const QString &path)
{
    return identifier + QLatin1Char('\n') + path;
}

} // namespace

RowThumbnails::Placement RowThumbnails::placement(const QSize &thumbnailSize, int boxWidth)
{
    const int w = thumbnailSize.width();
    if (w == thumbnailSize.height() && (w == 64 || w == 128 || w == 256 || w == 512))
        return {true, 110};
    return {false, std::max(0, boxWidth - 10)};
}

RowThumbnails::RowThumbnails(JVData &cacheOwner, QObject *parent)
    : QObject(parent)
    , m_cacheOwner(cacheOwner)
{
    m_pool.setMaxThreadCount(2);
}

RowThumbnails::~RowThumbnails()
{
    // The workers answer through queued calls to this object; none may outlive it.
    m_pool.clear();
    m_pool.waitForDone();
}

QImage RowThumbnails::cached(const QString &identifier, const QString &path) const
{
    const std::optional<QImage> image = m_cacheOwner.attachmentThumbnail(identifier);
    if (!image || image->text(kPathKey) != path)
        return {};
    return *image;
}

QImage RowThumbnails::decode(const QString &path, const QSize &size, qreal scale)
{
    const qreal factor = scale > 0 ? scale : 1.0;
    const QSize bounds(int(std::ceil(size.width() * factor)),
                       int(std::ceil(size.height() * factor)));
    QImage image = PreviewContent::readImage(path, bounds);
    if (!image.isNull())
        image.setDevicePixelRatio(factor);
    return image;
}

void RowThumbnails::request(const QString &identifier, const QString &path, const QSize &size,
                            qreal scale)
{
    if (identifier.isEmpty() || path.isEmpty() || !size.isValid())
        return;
    const QString key = flightKey(identifier, path);
    if (m_inFlight.contains(key))
        return;
    m_inFlight.insert(key);
    if (AttachmentMediaProbe::isFilm(path)) {
        const qreal factor = scale > 0 ? scale : 1.0;
        m_filmQueue.append(
            {identifier, path,
             QSize(int(std::ceil(size.width() * factor)), int(std::ceil(size.height() * factor))),
             factor});
        startFilmProbes();
        return;
    }
    m_pool.start([this, identifier, path, size, scale] {
        const QImage image = decode(path, size, scale);
        QMetaObject::invokeMethod(
            this,
            [this, identifier, path, image] {
                m_inFlight.remove(flightKey(identifier, path));
                deliver(identifier, path, image);
            },
            Qt::QueuedConnection);
    });
}

void RowThumbnails::startFilmProbes()
{
    while (m_filmProbes < maxFilmProbes && !m_filmQueue.isEmpty()) {
        const FilmRequest film = m_filmQueue.takeFirst();
        // The probe always answers once (a frame, or null within its time limit).
        auto *probe = new AttachmentMediaProbe(this);
        ++m_filmProbes;
        connect(probe, &AttachmentMediaProbe::finished, this,
                [this, probe, film](const QString &, const QImage &frame, double) {
                    // Gone from the running probes at once; deleted once its signal returned.
                    probe->setParent(nullptr);
                    probe->deleteLater();
                    --m_filmProbes;
                    m_inFlight.remove(flightKey(film.identifier, film.path));
                    QImage image = frame;
                    if (!image.isNull() && (image.width() > film.bounds.width() ||
                                            image.height() > film.bounds.height()))
                        image = image.scaled(film.bounds, Qt::KeepAspectRatio,
                                             Qt::SmoothTransformation);
                    if (!image.isNull())
                        image.setDevicePixelRatio(film.scale);
                    deliver(film.identifier, film.path, image);
                    // The next film starts from the event loop: a probe may answer while it is
                    // started, and a long queue must not nest calls.
                    QMetaObject::invokeMethod(this, &RowThumbnails::startFilmProbes,
                                              Qt::QueuedConnection);
                });
        probe->start(film.path, true);
    }
}

void RowThumbnails::deliver(const QString &identifier, const QString &path, const QImage &image)
{
    if (image.isNull())
        return;
    // A late answer for a row that shows another item (or another file) by now is dropped.
    if (!accept || !accept(identifier, path))
        return;
    QImage kept = image;
    kept.setText(kPathKey, path);
    m_cacheOwner.cachedAttachmentThumbnails().insert(identifier, kept);
    emit arrived(identifier);
}

} // namespace jv
