// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDBusConnection>
#include <QStringList>
#include <QTextStream>
#include <QVariantMap>

#include <optional>

namespace jv {

// `jorvane intent <verb> [--key value]...`: asks the running program (started by the bus when
// it does not run) for an intent over the session bus and prints the answer as JSON. Exit
// status 0 on success, 1 on failure or a refused request, 2 for a wrong command line.
namespace IntentCommandLine {

struct Request
{
    QString method;     // the bus method ("CreateTask", "ListOptions", ...)
    QVariantMap intent; // its parameters; empty for the option lists without any
    bool takesIntent = true;
};

// The bus request a command line stands for, or the text that says what is wrong with it.
struct Parsed
{
    std::optional<Request> request;
    QString error;
    bool help = false;
};
Parsed parse(const QStringList &arguments);

QString usage();

// The whole command: parse, call, print. `arguments` follow the word "intent".
int run(const QStringList &arguments, QTextStream &out, QTextStream &err,
        QDBusConnection bus = QDBusConnection::sessionBus(), const QString &serviceName = {});

// A value as it came over the bus, with nested dictionaries and arrays made plain.
QVariant plainValue(const QVariant &value);

} // namespace IntentCommandLine
} // namespace jv
