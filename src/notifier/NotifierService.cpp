// SPDX-License-Identifier: GPL-3.0-or-later

#include "NotifierService.h"

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/notices/LocalNotices.h"
#include "platform/notices/NoticeAnswers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

namespace jv {

namespace {

Q_LOGGING_CATEGORY(lcNotifier, "jorvane.notifier")

// The socket of the running application's single instance (see the application's
// SingleInstance).
QString instanceSocket()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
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
    // The running application took these notices over when it read the folder and answers
    // them itself.
    if (m_running())
        return;
    if (!NoticeAnswers::add(m_folder, {request, actionIdentifier, Clock::currentDateTime()})) {
        qCWarning(lcNotifier) << "the answer to" << request.identifier << "could not be kept";
        return;
    }
    if (!m_launch())
        qCWarning(lcNotifier) << "jorvane could not be started; the answer waits for its start";
}

bool NotifierService::applicationRuns()
{
    QLocalSocket socket;
    socket.connectToServer(instanceSocket());
    const bool connected = socket.waitForConnected(500);
    socket.abort();
    return connected;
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
