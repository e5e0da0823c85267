// SPDX-License-Identifier: GPL-3.0-or-later

// `jorvane-share`: adds a shared address or text to a Jorvane list as a new task.

#include "extensions/share/ShareInput.h"
#include "extensions/share/ShareSheet.h"
#include "extensions/share/ShareStore.h"
#include "model/AppConstants.h"
#include "platform/Defaults.h"
#include "platform/LocalZone.h"
#include "platform/Paths.h"
#include "platform/ProgramInfo.h"
#include "platform/QuietLogging.h"
#include "platform/calstore/CalendarStore.h"

#include <QApplication>
#include <QTextStream>

#include <cstring>

int main(int argc, char *argv[])
{
    jv::QuietLogging::apply(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0)
        return *jv::ProgramInfo::answer(argc, argv, "jorvane-share", "");
    // Titles, notes and settings are the user's alone, whatever the umask.
    jv::Paths::keepNewFilesPrivate();
    jv::LocalZone::pin();
    // The command line is read before a display is needed, so --help works anywhere.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    jv::ShareInput shared = jv::ShareInputs::parse(arguments);
    jv::ShareInputs::readLocalTextFile(shared);
    if (shared.help || !shared.error.isEmpty()) {
        QTextStream stream(shared.help ? stdout : stderr);
        if (!shared.error.isEmpty())
            stream << "jorvane-share: " << shared.error << "\n\n";
        stream << jv::ShareInputs::usage();
        return shared.help ? 0 : 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Jorvane"));
    QApplication::setDesktopFileName(QStringLiteral("jorvane-share"));
    // Registers no defaults: the suite's stored values only.
    const jv::Defaults &suite = jv::Defaults::suite(jv::AppConstants::appGroup());
    jv::calstore::CalendarStore store(jv::ShareStore::options());
    jv::ShareSheet sheet(shared, store, suite);
    sheet.show();
    sheet.raise();
    sheet.activateWindow();
    QApplication::exec();
    return sheet.outcome();
}
