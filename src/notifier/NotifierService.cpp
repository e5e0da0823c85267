// SPDX-License-Identifier: GPL-3.0-or-later

#include "NotifierService.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/notices/LocalNotices.h"
#include "platform/notices/NoticeAnswers.h"

#include <QCborArray>
#include <QCborValue>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

namespace jv {

namespace {

Q_LOGGING_CATEGORY(lcNotifier, "jorvane.notifier")

// The socket of the running application's single instance, in the same private folder the
// application listens in (see the application's SingleInstance); empty without one.
QString instanceSocket()
{
    const QString base = Paths::privateRuntimeFolder();
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/jorvane/instance.socket");
}

} // namespace

NotifierService::NotifierService(const QString &folder, NoticeDelivery *delivery,
                                 RunningCheck running, Launcher launch, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_running(std::move(running))
    , m_launch(std::move(launch))
    , m_notices(std::make_unique<LocalNotices>(folder, delivery))
{
    // Asked again before every delivery: the application may have started since the last look.
    m_notices->setDeliveryGate([this] {
        if (m_running())
            return false;
        m_notices->reloadIfChanged();
        return true;
    });
    connect(m_notices.get(), &LocalNotices::responded, this, &NotifierService::answer);

    Paths::ensureFolder(folder);
    m_watcher.addPath(folder);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &NotifierService::check);
    m_tick.setInterval(kCheckIntervalMs);
    connect(&m_tick, &QTimer::timeout, this, &NotifierService::check);
    m_tick.start();
}

NotifierService::~NotifierService() = default;

void NotifierService::check()
{
    if (m_running())
        return;
    m_notices->reloadIfChanged();
    m_notices->checkDue();
}

void NotifierService::answer(const NoticeRequest &request, const QString &actionIdentifier)
{
    // The server tells only us of an answer to a notice we showed, also when the application
    // has started since: the answer is kept for whichever of the two runs.
    if (!NoticeAnswers::add(m_folder, {request, actionIdentifier, Clock::currentDateTime()})) {
        qCWarning(lcNotifier) << "the answer to" << request.identifier << "could not be kept";
        return;
    }
    if (m_running()) {
        if (!m_handOver())
            qCWarning(lcNotifier) << "jorvane did not take the answer now; it waits for its "
                                     "next start";
        return;
    }
    if (!m_launch())
        qCWarning(lcNotifier) << "jorvane could not be started; the answer waits for its start";
}

bool NotifierService::applicationRuns()
{
    const QString path = instanceSocket();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    const bool connected = socket.waitForConnected(500);
    socket.abort();
    return connected;
}

bool NotifierService::handAnswersToApplication()
{
    const QString path = instanceSocket();
    if (path.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(1000))
        return false;
    // The instance socket's message: a 32-bit length, then a CBOR array of the arguments; the
    // application answers one byte when it took them.
    QCborArray arguments;
    arguments.append(QStringLiteral("--notice-answers"));
    const QByteArray payload = arguments.toCborValue().toCbor();
    QByteArray message;
    QDataStream(&message, QIODevice::WriteOnly) << qint32(payload.size());
    message += payload;
    socket.write(message);
    if (!socket.waitForBytesWritten(2000) || !socket.waitForReadyRead(5000))
        return false;
    return socket.read(1) == QByteArray(1, 'A');
}

bool NotifierService::startApplication()
{
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("jorvane"));
    QString program = QFileInfo(beside).isExecutable()
                          ? beside
                          : QStandardPaths::findExecutable(QStringLiteral("jorvane"));
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, {});
}

} // namespace jv
