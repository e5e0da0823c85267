// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundPlayer.h"

#include "NotificationSounds.h"

#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>

// Plays bundled sounds: a number becomes a name, the name a resource URL, and the URL a
// QSoundEffect kept in m_playing under its id until it ends or is stopped. This function stands
// outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initSoundResources()
{
    Q_INIT_RESOURCE(sounds);
}

namespace jv {

SoundPlayer::SoundPlayer(QObject *parent)
    : QObject(parent)
{
    initSoundResources();
}

QUrl SoundPlayer::soundUrl(const QString &name)
{
    QString file = name;
    if (!file.endsWith(QStringLiteral(".wav")))
        file += QStringLiteral(".wav");
    // A slash is refused, so a name cannot point outside the sounds folder. QFile takes the ":/"
    // form of the same resource that the URL names with "qrc:/".
    if (file.contains(u'/') || !QFile::exists(QStringLiteral(":/sounds/") + file))
        return {};
    return QUrl(QStringLiteral("qrc:/sounds/") + file);
}

void SoundPlayer::soundEffect(int number)
{
    const QString name = soundEffectName(number);
    if (!name.isEmpty())
        soundEffectWithFileName(name);
}

bool SoundPlayer::hasSoundServer()
{
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native"));
}

int SoundPlayer::soundEffectWithFileName(const QString &name)
{
    const QUrl url = soundUrl(name);
    if (url.isEmpty() || !hasSoundServer())
        return 0;
    auto *effect = new QSoundEffect(this);
    effect->setSource(url);
    const int id = m_nextId++;
    m_playing.insert(id, effect);
    // Not playing while still loading does not count as the end. Removing the id decides who
    // deletes the effect, so it happens once.
    connect(effect, &QSoundEffect::playingChanged, this, [this, id, effect] {
        if (!effect->isPlaying() && effect->status() != QSoundEffect::Loading &&
            m_playing.remove(id) > 0)
            effect->deleteLater();
    });
    effect->play();
    return id;
}

void SoundPlayer::stopSound(int id)
{
    // The id is taken out before stopping, so the playingChanged handler finds nothing left to
    // delete.
    QSoundEffect *effect = m_playing.take(id);
    if (!effect)
        return;
    effect->stop();
    effect->deleteLater();
}

} // namespace jv
