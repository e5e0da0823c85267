// SPDX-License-Identifier: GPL-3.0-or-later

// `jorvane-todaywidget`: the Today widget of one chosen list, or its rows as text or a PNG.

#include "extensions/todaywidget/TodayViewController.h"
#include "extensions/todaywidget/TodayWidgetCommandLine.h"
#include "extensions/todaywidget/TodayWidgetStore.h"
#include "platform/LocalZone.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    jv::LocalZone::pin();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const jv::TodayWidgetCommandLine::Request request =
        jv::TodayWidgetCommandLine::parse(arguments);
    if (request.help || !request.error.isEmpty()) {
        if (!request.error.isEmpty())
            std::fprintf(stderr, "jorvane-todaywidget: %s\n\n", qPrintable(request.error));
        std::fputs(qPrintable(jv::TodayWidgetCommandLine::usage()), request.help ? stdout : stderr);
        return request.help ? 0 : 2;
    }
    // A headless answer needs no desktop.
    if (request.headless() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Jorvane Today"));
    QApplication::setDesktopFileName(QStringLiteral("jorvane-todaywidget"));
    // The edits a tick queued reach the store before the program ends.
    QObject::connect(&app, &QCoreApplication::aboutToQuit,
                     [] { jv::TodayWidgetStore::finishEdits(); });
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
    jv::TodayWidgetStore::start();
    jv::TodayViewController view;
    view.show();
    return QApplication::exec();
}
