// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

class QMediaPlayer;
class QVideoSink;

namespace jv {

// Reads a film's first frame and duration, or a sound file's duration, through Qt Multimedia,
// without sound output. The answer comes once, `finished`, also when the file cannot be read,
// no decoder is installed or nothing arrives within the time limit (then the frame is null and
// the duration not a number). Used by the detail pane's attachment strip and by the task rows'
// preview box, so it lives below both.
class AttachmentMediaProbe : public QObject
{
    Q_OBJECT

public:
    static constexpr int timeLimitMs = 5000;

    // Whether an attachment is a film (its name ends in "mov"), whose first frame stands for it.
    static bool isFilm(const QString &path);

    explicit AttachmentMediaProbe(QObject *parent = nullptr);
    ~AttachmentMediaProbe() override;

    void start(const QString &path, bool wantFrame);

signals:
    void finished(const QString &path, const QImage &frame, double seconds);

private:
    void finish();
    void maybeFinish();

    QString m_path;
    bool m_wantFrame = false;
    bool m_done = false;
    QImage m_frame;
    double m_seconds;
    QMediaPlayer *m_player = nullptr;
    QVideoSink *m_sink = nullptr;
};

} // namespace jv
