// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/todaywidget/TodayWidgetCommandLine.h"

#include "extensions/todaywidget/TodayWidgetSettings.h"
#include "extensions/todaywidget/TodayWidgetStore.h"
#include "extensions/todaywidget/TodayWidgetView.h"
#include "itemstore/JVDB.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <memory>

namespace jv::TodayWidgetCommandLine {

namespace {

// How long a headless run waits for the store's first answer.
constexpr int kFetchWaitMs = 120000;

} // namespace

// Reads the arguments from left to right and stops at the first unknown one, with the reason in
// `error`. Callers should test `error` before using the other fields, which may be only partly
// filled.
Request parse(const QStringList &arguments)
{
    Request request;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // An option that needs a value but comes last matches no branch and is reported as
        // unknown.
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QLatin1String("--print")) {
            request.print = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            request.help = true;
        } else if (argument == QLatin1String("--screenshot") && hasValue) {
            // Takes the next argument whatever it looks like, so "--screenshot --print" names a
            // file "--print" and does not turn printing on.
            request.screenshot = arguments.at(++i);
        } else if (argument == QLatin1String("--now") && hasValue) {
            request.now = arguments.at(++i);
        } else {
            request.error = QStringLiteral("unknown argument %1").arg(argument);
            return request;
        }
    }
    // Checked here because run parses the same text again without testing the result.
    if (!request.now.isEmpty() && !QDateTime::fromString(request.now, Qt::ISODate).isValid())
        request.error = QStringLiteral("unreadable --now %1").arg(request.now);
    return request;
}

QString usage()
{
    return QStringLiteral(
        "usage: jorvane-todaywidget [--print] [--screenshot FILE.png] [--now YYYY-MM-DDTHH:MM]\n"
        "  without options: the Today widget of the list chosen in Jorvane's widget settings\n"
        "  --print       write the widget's rows as text and end\n"
        "  --screenshot  draw the widget into FILE.png and end\n");
}

// Sets everything up and returns; the result arrives later through `exit`, so an event loop has to
// run. Status 0 is success, 1 an image that could not be written, 2 a store error and 3 no answer
// in time.
void run(const Request &request, std::function<void(const QByteArray &)> out,
         std::function<void(const QByteArray &)> err, std::function<void(int)> exit)
{
    // The clock is replaced before the view exists, so that dates read from then on use the given
    // moment.
    if (!request.now.isEmpty())
        Clock::install(
            std::make_shared<ManualClock>(QDateTime::fromString(request.now, Qt::ISODate)));
    auto *view = new TodayWidgetView;
    // Shared by the answer, the store error and the timeout: whichever comes first sets it, and
    // the others do nothing. It lives on the heap because these callbacks run after this function
    // has returned.
    auto finished = std::make_shared<bool>(false);
    const auto answer = [request, out, err, exit, view, finished] {
        if (*finished)
            return;
        *finished = true;
        view->refreshTodayList();
        int status = 0;
        if (request.print)
            out(view->model().printedLines().join(QLatin1Char('\n')).toUtf8() + '\n');
        if (!request.screenshot.isEmpty()) {
            view->show();
            QCoreApplication::processEvents();
            if (!view->grab().toImage().save(request.screenshot, "PNG")) {
                err("cannot write " + request.screenshot.toUtf8() + '\n');
                status = 1;
            }
        }
        view->deleteLater();
        exit(status);
    };
    // A stop signal counts only after a start has been seen, so an idle report before the fetch
    // does not produce an early, empty answer.
    auto fetching = std::make_shared<bool>(false);
    // Connected before the store is started, so a signal sent during the start is not missed.
    QObject::connect(&JVDB::shared(), &JVDB::syncIndicatorChanged, view,
                     [answer, fetching](bool running) {
                         if (running) {
                             *fetching = true;
                             return;
                         }
                         // The rows are recomputed on the turn after the publication.
                         if (*fetching)
                             QTimer::singleShot(0, [answer] { answer(); });
                     });
    TodayWidgetStore::start([err, exit, finished](const QString &error) {
        if (*finished)
            return;
        *finished = true;
        err("cannot read the calendar store: " + error.toUtf8() + '\n');
        exit(2);
    });
    // With no list chosen there is no fetch to wait for. The answer still runs on a later turn, so
    // that `exit` is not called from inside this function.
    if (!TodayWidgetSettings::shared().currentList()) {
        QTimer::singleShot(0, [answer] { answer(); });
        return;
    }
    // Tied to the view, so the timer's callback is dropped once the view is gone.
    QTimer::singleShot(kFetchWaitMs, view, [err, exit, finished] {
        if (*finished)
            return;
        *finished = true;
        err("the calendar store did not answer\n");
        exit(3);
    });
}

} // namespace jv::TodayWidgetCommandLine
