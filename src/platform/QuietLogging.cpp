// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/QuietLogging.h"

#include <QLoggingCategory>
#include <QString>

#include <cstring>

namespace jv::QuietLogging {

// Strips each "--verbose" from the arguments, then installs the quiet filter rules unless the user
// chose otherwise. The arguments are rewritten even when the rules are not.
void apply(int &argc, char **argv)
{
    bool verbose = false;
    int kept = 1;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--verbose") == 0) {
            verbose = true;
            continue;
        }
        argv[kept++] = argv[index];
    }
    // Keeps the list null-terminated: from argc 3 with one argument taken out, argv[2] becomes
    // null.
    if (kept < argc)
        argv[kept] = nullptr;
    argc = kept;
    if (verbose || !qEnvironmentVariableIsEmpty("QT_LOGGING_RULES") ||
        !qEnvironmentVariableIsEmpty("QT_LOGGING_CONF"))
        return;
    // Warnings and errors are not named, so they still appear.
    QLoggingCategory::setFilterRules(QStringLiteral("jv.*.debug=false\n"
                                                    "jv.*.info=false\n"
                                                    "jorvane.*.debug=false\n"
                                                    "jorvane.*.info=false\n"));
}

} // namespace jv::QuietLogging
