// SPDX-License-Identifier: GPL-3.0-or-later

// `jorvane-appintents`: the lists and calendars as entities and the focus filter's switch.

#include "extensions/appintents/AppIntentsCommandLine.h"
#include "model/AppConstants.h"
#include "platform/Defaults.h"
#include "platform/LocalZone.h"
#include "platform/Paths.h"
#include "platform/ProgramInfo.h"
#include "platform/QuietLogging.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstring>

int main(int argc, char *argv[])
{
    jv::QuietLogging::apply(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return *jv::ProgramInfo::answer(argc, argv, "jorvane-appintents", "");
    // Titles, notes and settings are the user's alone, whatever the umask.
    jv::Paths::keepNewFilesPrivate();
    jv::LocalZone::pin();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("jorvane-appintents"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The shared suite as stored: this program registers no defaults of its own.
    jv::Defaults &suite = jv::Defaults::suite(jv::AppConstants::appGroup());
    return jv::AppIntentsCommandLine::run(QCoreApplication::arguments().mid(1), suite, out, err);
}
