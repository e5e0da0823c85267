// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace jv::TodayWidgetCommandLine {

// What the arguments ask for: the window, the rows as text (`--print`), the window drawn into
// a PNG (`--screenshot FILE`), the usage, or an error. `--now 2026-03-10T10:00` sets the clock
// of a headless run.
struct Request
{
    bool print = false;
    QString screenshot;
    QString now;
    bool help = false;
    QString error;
    bool headless() const { return print || !screenshot.isEmpty(); }
};

Request parse(const QStringList &arguments);
QString usage();

// Runs a headless request once the first fetch of the chosen list ended (or at once when no
// list can be chosen): writes through `out` and ends through `exit`.
void run(const Request &request, std::function<void(const QByteArray &)> out,
         std::function<void(const QByteArray &)> err, std::function<void(int)> exit);

} // namespace jv::TodayWidgetCommandLine
