// SPDX-License-Identifier: GPL-3.0-or-later

// `jorvane-todaywidget`: the Today widget of one chosen list, or its rows as text or a PNG.

#include "extensions/todaywidget/TodayWidgetCommandLine.h"
#include "extensions/todaywidget/TodayWidgetStore.h"
#include "extensions/todaywidget/TodayWidgetView.h"
#include "platform/LocalZone.h"
#include "platform/Paths.h"
#include "platform/ProgramInfo.h"
#include "platform/QuietLogging.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Runs the widget as a window or answers a headless request on the standard streams. The arguments
// are parsed before the QApplication exists, so usage and errors need no display and a headless
// run can still choose its platform. In the window run, the end of the event loop raises
// aboutToQuit, where ticks still in animation are written. Termination signals reach that same end
// through this pair of descriptors: the handler writes to one, and a notifier in the event loop
// reads the other.
int g_signalPipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions; write is one, while Qt's quit is
// not. The result is ignored because the handler could do nothing about a failure.
void onSignal(int number)
{
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

// SIGTERM, SIGINT and SIGHUP end the program through the event loop, so that the edits of a
// tick are written first.
void quitOnTerminationSignals()
{
    // Without the pair no handler is installed and the signals act as before. SOCK_CLOEXEC keeps
    // both ends out of programs started from here.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    // The notifier needs the application object, so this function runs after QApplication is
    // constructed. It is in place before the handlers, so the first signal already has a reader.
    auto *notifier =
        new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        // The byte has to be read, or the descriptor stays readable and the notifier fires again.
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Lets an interrupted call such as read resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int number : {SIGTERM, SIGINT, SIGHUP})
        sigaction(number, &action, nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    jv::QuietLogging::apply(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return *jv::ProgramInfo::answer(argc, argv, "jorvane-todaywidget", "");
    // Titles, notes and settings are the user's alone, whatever the umask.
    jv::Paths::keepNewFilesPrivate();
    jv::LocalZone::pin();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const jv::TodayWidgetCommandLine::Request request =
        jv::TodayWidgetCommandLine::parse(arguments);
    if (request.help || !request.error.isEmpty()) {
        if (!request.error.isEmpty())
            std::fprintf(stderr, "jorvane-todaywidget: %s\n\n", qPrintable(request.error));
        // Requested help goes to stdout with status 0; after a wrong argument the same text goes
        // to stderr with status 2. When both are set, help decides.
        std::fputs(qPrintable(jv::TodayWidgetCommandLine::usage()), request.help ? stdout : stderr);
        return request.help ? 0 : 2;
    }
    // A headless answer needs no desktop.
    if (request.headless() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so QT_QPA_PLATFORM must be set earlier; a
    // value already in the environment is kept.
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Jorvane Today"));
    QApplication::setDesktopFileName(QStringLiteral("jorvane-todaywidget"));
    if (request.headless()) {
        int status = 0;
        jv::TodayWidgetCommandLine::run(
            request,
            [](const QByteArray &text) {
                std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
                std::fflush(stdout);
            },
            [](const QByteArray &text) {
                std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
            },
            [&status](int code) {
                status = code;
                QCoreApplication::exit(code);
            });
        QApplication::exec();
        return status;
    }
    // start loads the settings before it returns, and the view's constructor reads its fonts from
    // them, so the view comes second.
    jv::TodayWidgetStore::start();
    jv::TodayWidgetView view;
    // The ticks reach the store before the program ends.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &view,
                     [&view] { view.handOverTicks(); });
    quitOnTerminationSignals();
    view.show();
    return QApplication::exec();
}
