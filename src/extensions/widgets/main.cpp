// SPDX-License-Identifier: GPL-3.0-or-later

// The `jorvane-widgets` program: the desktop widgets, or one headless answer (--dump-items,
// --perform, --dump-timeline, --dump-links, --render, --gallery); `--autostart` (the login
// entry) starts the host only when widgets are stored.

#include "extensions/widgets/WidgetCommandLine.h"
#include "extensions/widgets/WidgetHost.h"
#include "platform/LocalZone.h"
#include "platform/Paths.h"
#include "platform/ProgramInfo.h"
#include "platform/QuietLogging.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    jv::QuietLogging::apply(argc, argv);
    if (const std::optional<int> status = jv::ProgramInfo::answer(
            argc, argv, "jorvane-widgets",
            "usage: jorvane-widgets\n"
            "       jorvane-widgets --render KIND --family F [--config c.json] [--scheme dark] "
            "--out f.png\n"
            "       jorvane-widgets --dump-timeline|--dump-links KIND --family F [--config "
            "c.json]\n"
            "       jorvane-widgets --dump-items --list L --view 0-3\n"
            "       jorvane-widgets --gallery\n"
            "Without options: shows the configured desktop widgets (one host per user).\n"))
        return *status;
    // The widgets' settings and drawings are the user's alone, whatever the umask.
    jv::Paths::keepNewFilesPrivate();
    jv::LocalZone::pin();
    {
        QStringList early;
        for (int i = 1; i < argc; ++i)
            early.append(QString::fromLocal8Bit(argv[i]));
        // A headless drawing needs no desktop.
        if (jv::WidgetCommandLine::needsOffscreen(early) &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Jorvane Widgets"));
    const QStringList arguments = QApplication::arguments().mid(1);
    if (jv::WidgetCommandLine::isHeadless(arguments)) {
        int status = 0;
        jv::WidgetCommandLine::run(
            arguments,
            [](const QByteArray &text) {
                std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
                std::fflush(stdout);
            },
            [&status](int code) {
                status = code;
                QCoreApplication::exit(code);
            });
        QApplication::exec();
        return status;
    }
    // One host per user: a second one would draw every widget twice.
    jv::Paths::ensureFolder(jv::Paths::cacheFolder());
    QLockFile lock(jv::Paths::cacheFolder() + QStringLiteral("/widgets.lock"));
    if (!lock.tryLock(100)) {
        std::fputs("jorvane-widgets is already running\n", stderr);
        return 0;
    }
    // At login the host comes back only for the widgets the user kept; a user who never placed
    // one gets none.
    if (arguments.contains(QStringLiteral("--autostart")) && jv::WidgetConfigs::loadAll().isEmpty())
        return 0;
    QApplication::setQuitOnLastWindowClosed(false);
    jv::WidgetHost host(
        jv::WidgetOptionSource::process(QDir(QApplication::applicationDirPath())
                                            .filePath(QStringLiteral("jorvane-widgetintents"))));
    host.start();
    host.followStoreWhileAppIsAway();
    return QApplication::exec();
}
