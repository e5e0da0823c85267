// SPDX-License-Identifier: GPL-3.0-or-later

#include "SingleInstance.h"

#include "AppLog.h"

#include "platform/Paths.h"

#include <QCborArray>
#include <QCborValue>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace jv {

namespace {

// A message is a 32-bit length and a CBOR array of texts; the answer is one byte.
constexpr qint32 kMaxMessage = 1 << 20;
constexpr char kAccepted = 'A';

} // namespace

SingleInstance::SingleInstance(QObject *parent)
    : QObject(parent)
{}

SingleInstance::~SingleInstance()
{
    // The connections go first, while this object is whole: none of their signals reaches it
    // or a socket that is gone.
    for (QLocalSocket *socket : std::as_const(m_connections)) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
    m_connections.clear();
    if (m_server)
        m_server->close();
}

QString SingleInstance::runtimeFolder()
{
    // Without a runtime folder of the session a private folder in the user's own cache: a
    // shared /tmp name could be made first by another user.
    const QString base = Paths::privateRuntimeFolder();
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/jorvane");
}

QString SingleInstance::lockFilePath()
{
    return runtimeFolder() + QStringLiteral("/instance.lock");
}

QString SingleInstance::socketPath()
{
    return runtimeFolder() + QStringLiteral("/instance.socket");
}

SingleInstance::Role SingleInstance::start(const QStringList &arguments)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot create the folder %1").arg(folder);
        return Role::Failed;
    }
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The running instance may be between taking the lock and listening: try for a while.
    const QDeadlineTimer deadline(5000);
    do {
        m_lock = std::make_unique<QLockFile>(lockFilePath());
        // A lock whose process is gone (or runs another program) counts as stale and is
        // removed by tryLock(); the program keeps its executable's name as application name, so
        // a live instance's lock is never taken for stale. Age alone never makes it stale.
        m_lock->setStaleLockTime(0);
        if (m_lock->tryLock(100))
            return listen() ? Role::Primary : Role::Failed;
        m_lock.reset();
        if (forward(arguments))
            return Role::Forwarded;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    m_error = QStringLiteral("another instance holds %1 and does not answer").arg(lockFilePath());
    return Role::Failed;
}

bool SingleInstance::listen()
{
    // We hold the lock, so a socket file left behind is from a process that is gone.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath())) {
        m_error =
            QStringLiteral("cannot listen on %1: %2").arg(socketPath(), m_server->errorString());
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readConnection);
    return true;
}

bool SingleInstance::forward(const QStringList &arguments)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(1000))
        return false;
    QCborArray array;
    for (const QString &argument : arguments)
        array.append(argument);
    const QByteArray payload = array.toCborValue().toCbor();
    QByteArray message;
    QDataStream(&message, QIODevice::WriteOnly) << qint32(payload.size());
    message += payload;
    socket.write(message);
    if (!socket.waitForBytesWritten(2000))
        return false;
    if (!socket.waitForReadyRead(5000))
        return false;
    return socket.read(1) == QByteArray(1, kAccepted);
}

void SingleInstance::readConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        // Ours from here until its connection ends: deleted only from the event loop, never
        // while one of its own signals is being delivered.
        socket->setParent(this);
        m_connections.append(socket);
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            if (m_connections.removeOne(socket))
                socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
    }
}

void SingleInstance::readMessage(QLocalSocket *socket)
{
    const QByteArray buffered = socket->peek(4);
    if (buffered.size() < 4)
        return;
    qint32 length = 0;
    QDataStream(buffered) >> length;
    if (length < 0 || length > kMaxMessage) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + length)
        return;
    socket->read(4);
    const QCborValue value = QCborValue::fromCbor(socket->read(length));
    QStringList arguments;
    const QCborArray array = value.toArray();
    for (const QCborValue &element : array) {
        if (element.isString())
            arguments << element.toString();
    }
    socket->write(QByteArray(1, kAccepted));
    socket->flush();
    qCInfo(lcApp, "another instance handed over %lld arguments", qlonglong(arguments.size()));
    // Handled from the event loop, not inside the socket's signal: what a request opens may
    // run an event loop of its own, in which the other instance ends and its socket goes.
    QMetaObject::invokeMethod(
        this, [this, arguments] { emit argumentsReceived(arguments); }, Qt::QueuedConnection);
}

} // namespace jv
