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
    // Plays a sound by name and returns its id for `stopSound`; 0 when nothing plays.
    int soundEffectWithFileName(const QString &name);
    void stopSound(int id);

private:
    QHash<int, QSoundEffect *> m_playing;
    int m_nextId = 1;
};

} // namespace jv
