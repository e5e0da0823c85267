// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QUrl>

class QSoundEffect;

namespace jv {

// Plays the program's own short sounds (resources/sounds, compiled in): the effects by number
// and the notice sounds by name. Playing returns at once; the sound plays on its own.
class SoundPlayer : public QObject
{
    Q_OBJECT

public:
    explicit SoundPlayer(QObject *parent = nullptr);

    // The bundled file of a sound name ("Check" or "Check.wav"); an empty URL for a name the
    // program does not carry.
    static QUrl soundUrl(const QString &name);

    // Plays effect `number` (0 "Notify" .. 9 "Hide"); any other number plays nothing.
    void soundEffect(int number);
    // Plays a sound by name and returns its id for `stopSound`; 0 when nothing plays (also
    // when the desktop has no sound server to play it on).
    int soundEffectWithFileName(const QString &name);
    void stopSound(int id);
    // Whether a sound server answers sound requests here: PULSE_SERVER names one, or the
    // session's PulseAudio (or PipeWire's PulseAudio) socket is there. Without one the audio
    // library would only print that it found none, once for every sound.
    static bool hasSoundServer();

private:
    QHash<int, QSoundEffect *> m_playing;
    int m_nextId = 1;
};

} // namespace jv
