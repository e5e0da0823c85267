// SPDX-License-Identifier: GPL-3.0-or-later

// The `jorvane` program: one instance per user; a later start hands its arguments over.

#include "app/AppDelegate.h"
#include "app/AppLog.h"
#include "app/LaunchTimer.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/VersionText.h"
#include "intents/IntentCommandLine.h"
#include "platform/LocalZone.h"
#include "platform/MemoryTuning.h"
#include "platform/Paths.h"
#include "platform/ProgramInfo.h"
#include "platform/QuietLogging.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>

#include <cstring>

#include <memory>

namespace {

constexpr char kUsage[] =
    "usage: jorvane [jorvane3://URL | --add-text TEXT | --add-selection]\n"
    "       jorvane intent COMMAND ...   (jorvane intent --help names the commands)\n"
    "Starts Jorvane, or hands the request to the Jorvane already running:\n"
    "  jorvane3://URL    opens or does what the link says (jorvane3://add?title=Milk)\n"
    "  --add-text TEXT   makes a task of TEXT\n"
    "  --add-selection   makes a task of the text selected on the desktop\n"
    "  --help, --version this text, the version\n";

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = jv::ProgramInfo::answer(argc, argv, "jorvane", kUsage))
        return *status;
    // Titles, notes and settings are the user's alone, whatever the umask.
    jv::Paths::keepNewFilesPrivate();
    // `jorvane intent ...` is a client of the running program: no window, no display needed.
    if (argc > 1 && std::strcmp(argv[1], "intent") == 0) {
        QCoreApplication client(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return jv::IntentCommandLine::run(QCoreApplication::arguments().mid(2), out, err);
    }
    jv::QuietLogging::apply(argc, argv);
    jv::LaunchTimer::start();
    jv::MemoryTuning::applyForLargeArrays();
    jv::LocalZone::pin();
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(jv::VersionText::program());
    // Window and dialog titles read "Jorvane", not the executable's name.
    QApplication::setApplicationDisplayName(QStringLiteral("Jorvane"));
    QApplication::setDesktopFileName(QStringLiteral("jorvane"));

    const QStringList arguments = QApplication::arguments().mid(1);
    auto instance = std::make_unique<jv::SingleInstance>();
    switch (instance->start(arguments)) {
    case jv::SingleInstance::Role::Forwarded:
        return 0;
    case jv::SingleInstance::Role::Failed:
        qCCritical(lcApp, "jorvane: %s", qPrintable(instance->errorString()));
        return 1;
    case jv::SingleInstance::Role::Primary:
        break;
    }
    jv::AppDelegate delegate;
    // Every way of ending the program writes the queued edits before the event loop ends.
    jv::TerminationSignals::install([&delegate] { delegate.terminate(); });
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &delegate,
                     [&delegate] { delegate.terminate(); });
    delegate.willFinishLaunching(instance.get());
    delegate.finishLaunching();
    delegate.handleOpenRequest(arguments);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate] { delegate.prepareForTermination(); });
    const int status = QApplication::exec();
    // The socket and the lock go before the process ends, so a later start finds neither.
    instance.reset();
    delegate.endProcess(status);
}
