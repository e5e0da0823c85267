// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QWidget;

namespace jv {

class ActivityAdvertiser;
class IntroWindow;
class SessionWatcher;
class SingleInstance;

// The application delegate: runs the launch sequence, opens and keeps the application's
// windows, follows screen sleep and wake, answers open requests handed over by a second
// instance and prepares termination. One instance, on the main thread; `instance()` finds it.
class AppDelegate : public QObject
{
    Q_OBJECT

public:
    AppDelegate();
    ~AppDelegate() override;

    // The delegate of the process, or nullptr.
    static AppDelegate *instance();

    // Before the launch: open requests of later instances reach `handleOpenRequest`.
    void willFinishLaunching(SingleInstance *instance);
    // The launch sequence (composition root, then twelve steps).
    void finishLaunching();
    // Arguments of the command line or of another instance: each "jorvane3" URL is answered.
    void handleOpenRequest(const QStringList &arguments);
    // Ends the program once every queued edit is in the calendar store: the Quit command, the
    // termination signals and closing the last window come here. What is typed in a field is
    // handed over first; the writes are waited for at most `kTerminationWaitMs`, and the event
    // loop ends only afterwards. A second request while waiting ends the program at once
    // (what is left stays in the record of left edits).
    void terminate();
    static constexpr int kTerminationWaitMs = 5000;
    // The session ends (logout, shutdown): every queued edit is written now.
    void commitSessionData();
    // After the event loop: window state, caches and counters are saved. The container files
    // for the extensions are handed to their writer, and waited for up to `kFileWriteWaitMs`
    // (what a loaded machine needs and more); what it has not written by then is written at
    // the next start.
    void prepareForTermination();
    static constexpr int kFileWriteWaitMs = 30000;
    // After `prepareForTermination`, once the event loop has returned `status`: every edit is
    // on disk and the settings are written, so what the threads still do is only for caches.
    // The store's reading and its index save get until `kProcessEndBudgetMs` after the quit
    // request; then the process ends without running the destructors, which would wait for
    // any reading or writing under way however long it takes (a hostile file, a huge vdir).
    [[noreturn]] void endProcess(int status);
    static constexpr int kProcessEndBudgetMs = 380;

    // --- screen sleep and wake
    void receiveDisplaySleep();
    void receiveDisplayWake();
    void resumeAfterWake();
    // Application activation and zone changes look at the date again.
    void applicationBecameActive();

    // --- windows
    QWidget *mainWindow() const;
    QWidget *introWindow() const;
    void openMainWindow();
    void openIntroWindow();
    void openIntroWindowFromMenu();
    void openAboutWindow();
    void openUpdateWindow();
    void openHelpWindow();
    // Brings forward every window titled with the product name; creates nothing.
    void openWindow();
    void bringProductWindowsToFront();
    void miniaturizeMainWindow();
    void reloadMainWindow();
    void selectListWithIdentifier(const QString &identifier);
    // Re-themes the open windows.
    void reapplyAppearance();

    // --- menu commands that need no window
    void openRefreshFromMenu();
    void showHelp();
    void openForum();
    void openYouTube();
    void openUserGuide();
    // The installed user guide ("jorvane/Jorvane_User_Guide.pdf" in the data folders), or empty.
    static QString userGuidePath();
    void sendFeedback();
    // The version text of the feedback mail: 764 and "1234" give "7.6.4(1234)".
    static QString feedbackVersionText(qint64 version, const QString &build);

private:
    // Asks the main loop to end, after the current pass.
    static void requestQuit();
    // The reuse rule: a visible window is brought forward (false); otherwise a new one is made
    // and shown (true when one was made).
    bool openReusable(QPointer<QWidget> &held, const QString &identifier,
                      const std::function<void(QWidget *)> &prepare = {});
    void applyLauncherIcon();

    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_introWindow;
    QPointer<QWidget> m_aboutWindow;
    QPointer<QWidget> m_updateWindow;
    QPointer<QWidget> m_helpWindow;
    SessionWatcher *m_sessionWatcher = nullptr;
    bool m_terminating = false;
    QElapsedTimer m_quitTimer; // from the quit request
    ActivityAdvertiser *m_handoff = nullptr;
};

} // namespace jv
