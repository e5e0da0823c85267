// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace jv::QuietLogging {

// Quiet by default, in every program of ours: unless the user asked for them (the "--verbose"
// argument, which this takes out of argv, or rules of their own in QT_LOGGING_RULES or
// QT_LOGGING_CONF), the programs' own debug and informational lines are off. What a program
// prints on its standard error is then what a user can act on, and never the titles or notes
// of the tasks it shows. Runs before the application object is made.
void apply(int &argc, char **argv);

} // namespace jv::QuietLogging
