// SPDX-License-Identifier: GPL-3.0-or-later

// The `jorvane-widgetintents` program: answers the widgets' configuration questions from the
// shared settings suite, which it only reads.

#include "extensions/widgetintents/WidgetIntentsCommand.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "platform/ProgramInfo.h"
#include "platform/QuietLogging.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    jv::QuietLogging::apply(argc, argv);
    if (const std::optional<int> status = jv::ProgramInfo::answer(
            argc, argv, "jorvane-widgetintents",
            "usage: jorvane-widgetintents options|default CLASS PARAMETER\n"
            "Answers a widget's configuration question: the options of PARAMETER, or its\n"
            "default, as JSON on standard output.\n"))
        return *status;
    // Titles, notes and settings are the user's alone, whatever the umask.
    jv::Paths::keepNewFilesPrivate();
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    QByteArray out;
    QByteArray err;
    // Malformed lines are refused before the suite is opened.
    const bool wellFormed = arguments.size() == 3;
    const jv::Defaults *suite = wellFormed ? &jv::JVUser::shared().defaults() : nullptr;
    const int status = jv::WidgetIntentsCommand::run(arguments, suite, &out, &err);
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
    return status;
}
