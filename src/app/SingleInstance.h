// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

namespace jv {

// One running program per user. The first instance takes a lock file and listens on a local
// socket in $XDG_RUNTIME_DIR/jorvane (a folder and socket only the user can open); a later one
// finds the lock taken, hands its arguments to the running instance over the socket and ends.
// A lock left by a crashed process is taken over.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    enum class Role {
        Primary,   // this process runs the program and listens
        Forwarded, // the running instance took the arguments
        Failed,    // neither: no lock and no answer (see errorString())
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Takes the lock and listens, or forwards `arguments` to the running instance.
    Role start(const QStringList &arguments);
    QString errorString() const { return m_error; }

    // $XDG_RUNTIME_DIR/jorvane (or Qt's runtime folder when the variable is unset).
    static QString runtimeFolder();
    static QString lockFilePath();
    static QString socketPath();

signals:
    // The arguments another instance handed over.
    void argumentsReceived(const QStringList &arguments);

private:
    bool listen();
    bool forward(const QStringList &arguments);
    void readConnection();
    void readMessage(QLocalSocket *socket);

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    // The connections of other instances, until each ends.
    QList<QLocalSocket *> m_connections;
    QString m_error;
};

} // namespace jv
