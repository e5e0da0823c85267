// SPDX-License-Identifier: GPL-3.0-or-later

#include "TerminationSignals.h"

#include "AppLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace jv {

namespace {

// The handler writes to end 1 and the event loop reads from end 0. They are global because a
// signal handler gets no context of its own; -1 in the first also means not installed yet.
int g_signalPipe[2] = {-1, -1};

// Only async-signal-safe calls here: the loop reads the byte.
void onSignal(int number)
{
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

void TerminationSignals::install(std::function<void()> whenSignalled)
{
    // A second call changes nothing, and its callback is dropped.
    if (g_signalPipe[0] >= 0)
        return;
    // The pair is made before any handler is set, so on failure the signals keep the effect they
    // had. The close-on-exec flag keeps both ends out of programs started from here.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        qCWarning(lcApp, "cannot watch for termination signals");
        return;
    }
    auto *notifier =
        new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [whenSignalled = std::move(whenSignalled)] {
                         char byte = 0;
                         // One byte is taken per activation. If a second signal has come
                         // meanwhile, its byte keeps the socket readable and the notifier fires
                         // again.
                         if (::read(g_signalPipe[0], &byte, 1) == 1)
                             qCInfo(lcApp, "signal %d: quitting", int(byte));
                         if (whenSignalled)
                             whenSignalled();
                         else
                             QCoreApplication::quit();
                     });
    // Set last, when the write end and its reader both exist. SA_RESTART lets system calls that a
    // signal interrupts resume where the system supports it, instead of failing with EINTR.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
}

} // namespace jv
