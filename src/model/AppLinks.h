// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <utility>

namespace jv::AppLinks {

// "jorvane3://ACTION?key=value&…" with every value encoded in full ("&", "=", "#", "+" and
// blanks too), so that no value can add query items or be taken apart by a reader; a key with
// an empty value keeps its "=", as the application's link handler reads it.
QUrl make(const QString &action, const QList<std::pair<QString, QString>> &values = {});

} // namespace jv::AppLinks
