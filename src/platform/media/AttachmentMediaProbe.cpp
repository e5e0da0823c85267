// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/media/AttachmentMediaProbe.h"

#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>
#include <limits>

namespace jv {

// Opens a media file just far enough to learn its duration and, if wanted, a picture, then reports
// through `finished`. start connects the player's signals and a time limit; the signals fill
// m_seconds and m_frame in either order, and maybeFinish ends the probe once everything wanted is
// there. Errors and the time limit go straight to finish, where m_done lets only the first call
// through. Nothing resets that state, so an object serves a single start.
bool AttachmentMediaProbe::isFilm(const QString &path)
{
    return path.endsWith(QStringLiteral("mov"), Qt::CaseInsensitive);
}

AttachmentMediaProbe::AttachmentMediaProbe(QObject *parent)
    : QObject(parent)
    , m_seconds(std::numeric_limits<double>::quiet_NaN())
{}

AttachmentMediaProbe::~AttachmentMediaProbe()
{
    if (m_player)
        m_player->stop();
}

void AttachmentMediaProbe::start(const QString &path, bool wantFrame)
{
    // Qt's GStreamer player crashes when GStreamer's playback elements are not installed; the
    // FFmpeg backend ships in the same package and needs nothing more. A backend the user
    // chose stays. This must happen before the first player is made.
    static const bool backendChosen = [] {
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        return true;
    }();
    (void)backendChosen;
    m_path = path;
    m_wantFrame = wantFrame;
    m_player = new QMediaPlayer(this);
    if (wantFrame) {
        m_sink = new QVideoSink(this);
        m_player->setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            // Only the first valid picture is kept; later frames are ignored.
            if (!m_frame.isNull() || !frame.isValid())
                return;
            m_frame = frame.toImage();
            m_player->pause();
            maybeFinish();
        });
    }
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) {
        if (ms > 0) {
            m_seconds = double(ms) / 1000.0;
            maybeFinish();
        }
    });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                // Frames arrive only during playback, so a film has to be played. For a duration
                // alone, loading is enough.
                if (status == QMediaPlayer::InvalidMedia)
                    finish();
                else if (status == QMediaPlayer::LoadedMedia && m_wantFrame)
                    m_player->play();
                else if (status == QMediaPlayer::LoadedMedia)
                    maybeFinish();
            });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] { finish(); });
    // This still fires after an earlier finish, and m_done then stops it.
    QTimer::singleShot(timeLimitMs, this, [this] { finish(); });
    // The source comes last, so that no signal is emitted before its handler is connected.
    m_player->setSource(QUrl::fromLocalFile(path));
}

void AttachmentMediaProbe::maybeFinish()
{
    const bool haveDuration = !std::isnan(m_seconds);
    if (haveDuration && (!m_wantFrame || !m_frame.isNull()))
        finish();
}

void AttachmentMediaProbe::finish()
{
    if (m_done)
        return;
    // Set before stop(), whose signals can lead back here.
    m_done = true;
    if (m_player)
        m_player->stop();
    emit finished(m_path, m_frame, m_seconds);
}

} // namespace jv
