// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// Rule dictionaries are read leniently, never rejected: a Boolean counts only when it holds
// true, an integer or a text only when it has that kind; anything else reads as absent.
namespace jv::RuleValue {

bool flag(const QVariantMap &rule, const char *key);
std::optional<qint64> integer(const QVariantMap &rule, const char *key);
std::optional<QString> text(const QVariantMap &rule, const char *key);
// A plain number (integer or floating point, not a Boolean), as the saved locations hold them.
std::optional<double> number(const QVariant &value);

// The period of a scheduled rule ("type" 1), the same for tasks and events: the last of
// "today", "tomorrow", "ndays" (not 0), "nweeks" and "overdue" that is set wins.
enum class Period { None, Today, Tomorrow, Days, Weeks, Overdue };
struct ScheduledPeriod
{
    Period period = Period::None;
    qint64 count = 0; // the days or weeks
};
ScheduledPeriod scheduledPeriod(const QVariantMap &rule);

} // namespace jv::RuleValue
