// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>
#include <QTextStream>

namespace jv {

class Defaults;

// `jorvane-appintents`: the lists and calendars as entities and the focus filter's switch.
//   entities lists|calendars       every entity, as JSON
//   resolve ID...                  the lists and calendars with these identifiers
//   focus set [--lists A,B] [--calendars C]
//   focus off
//   focus status
// Exit status 0 on success, 1 when the suite could not be written, 2 for a wrong command line.
namespace AppIntentsCommandLine {

int run(const QStringList &arguments, Defaults &suite, QTextStream &out, QTextStream &err);
QString usage();

} // namespace AppIntentsCommandLine
} // namespace jv
