// SPDX-License-Identifier: GPL-3.0-or-later

// The `jorvane-widgets` program: the desktop widgets, or one headless answer (--dump-items,
// --perform).

#include "extensions/widgets/WidgetCommandLine.h"
#include "extensions/widgets/WidgetHost.h"
#include "platform/LocalZone.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    jv::LocalZone::pin();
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
    QApplication::setQuitOnLastWindowClosed(false);
    jv::WidgetHost host(
        jv::WidgetOptionSource::process(QDir(QApplication::applicationDirPath())
                                            .filePath(QStringLiteral("jorvane-widgetintents"))));
    host.start();
    return QApplication::exec();
}
