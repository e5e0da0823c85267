// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

#include <functional>

namespace jv {

class JVData;

// The thumbnails of the task rows' attachment previews. A picture is decoded on a worker thread
// through QImageReader with an allocation limit (a file that claims a huge size is refused before
// anything is decoded), at most the requested size; the answer comes back on the main thread,
// where `accept` decides whether a row still shows that item with that file. Only then is the
// thumbnail kept in the `cachedAttachmentThumbnails` of the `JVData` handed in, under the item's
// identifier, so that a row scrolled back into view shows it at once, and `arrived` is emitted. A
// film's thumbnail is its first frame, read by the media probe on the main thread, at most two
// films at a time.
class RowThumbnails : public QObject
{
    Q_OBJECT

public:
    // Where the thumbnail stands in the preview box: fitted whole into a square area 110 wide
    // (icon-sized square pictures), or filling the box less 10 pixels, keeping its aspect.
    struct Placement
    {
        bool center = false;
        int width = 0;
        friend bool operator==(const Placement &, const Placement &) = default;
    };
    static Placement placement(const QSize &thumbnailSize, int boxWidth);

    explicit RowThumbnails(JVData &cacheOwner, QObject *parent = nullptr);
    ~RowThumbnails() override;

    // The kept thumbnail of the item when it was made from `path`; null otherwise.
    QImage cached(const QString &identifier, const QString &path) const;
    // Reads the picture at `path` no larger than `size` points at `scale` (any thread); null
    // when the file is missing, no picture, or too large to decode.
    static QImage decode(const QString &path, const QSize &size, qreal scale);

    static constexpr int maxFilmProbes = 2;

    // Starts a decode for the item's file unless one for the same file is under way.
    void request(const QString &identifier, const QString &path, const QSize &size, qreal scale);
    // A decoded thumbnail arrives (main thread): kept and announced when `accept` takes it,
    // dropped otherwise. A null image changes nothing.
    void deliver(const QString &identifier, const QString &path, const QImage &image);
    // Waits for the decodes under way (tests, shutdown).
    bool waitForDone(int msecs = -1) { return m_pool.waitForDone(msecs); }
    int pending() const { return int(m_inFlight.size()); }
    // Films waiting for one of the `maxFilmProbes` probes.
    int queuedFilms() const { return int(m_filmQueue.size()); }

    // Whether a row still shows the item with that file as its preview.
    std::function<bool(const QString &identifier, const QString &path)> accept;

signals:
    void arrived(const QString &identifier);

private:
    struct FilmRequest
    {
        QString identifier;
        QString path;
        QSize bounds; // in pixels
        qreal scale = 1.0;
    };
    void startFilmProbes();

    JVData &m_cacheOwner;

    QThreadPool m_pool;
    QSet<QString> m_inFlight; // identifier + '\n' + path
    QList<FilmRequest> m_filmQueue;
    int m_filmProbes = 0;
};

} // namespace jv
