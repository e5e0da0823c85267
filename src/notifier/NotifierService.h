// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace jv {

class LocalNotices;
class NoticeDelivery;
struct NoticeRequest;

// The notifier: delivers the application's due notices from "notices.json" in the app-group
// folder while the application does not run. While it runs, the application delivers them and
// the notifier holds back. An answer to a notice the notifier showed (a click or a button;
// the notification server tells only the program that showed the notice) is added to the
// answers of the folder; a running application is told to take them at once, else the
// application is started, which handles them after its first fetch.
//
// Main thread only.
class NotifierService : public QObject
{
    Q_OBJECT

public:
    // Whether the application runs now.
    using RunningCheck = std::function<bool()>;
    // Starts the application; false when it cannot be started.
    using Launcher = std::function<bool()>;
    // Tells the running application to take the kept answers; false when it did not accept.
    using HandOver = std::function<bool()>;

    // How often the folder is looked at besides its changes.
    static constexpr int kCheckIntervalMs = 30 * 1000;

    NotifierService(const QString &folder, NoticeDelivery *delivery, RunningCheck running,
                    Launcher launch, QObject *parent = nullptr);
    ~NotifierService() override;

    // Reads the folder again and delivers what is due, unless the application runs.
    void check();
    LocalNotices &notices() { return *m_notices; }
    void setHandOver(HandOver handOver) { m_handOver = std::move(handOver); }

    // The running application answers on its instance socket in $XDG_RUNTIME_DIR/jorvane.
    static bool applicationRuns();
    // Starts `jorvane` from the notifier's own folder, else from the PATH; no shell.
    static bool startApplication();
    // Hands "--notice-answers" to the running application over its instance socket, as a
    // second start of the program hands its arguments.
    static bool handAnswersToApplication();

private:
    void answer(const NoticeRequest &request, const QString &actionIdentifier);

    QString m_folder;
    RunningCheck m_running;
    Launcher m_launch;
    HandOver m_handOver = &NotifierService::handAnswersToApplication;
    std::unique_ptr<LocalNotices> m_notices;
    QFileSystemWatcher m_watcher;
    QTimer m_tick;
};

} // namespace jv
