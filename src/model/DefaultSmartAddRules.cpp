// SPDX-License-Identifier: GPL-3.0-or-later

#include "DefaultSmartAddRules.h"

#include "ModelUtils.h"

#include <QCoreApplication>

namespace jv {

namespace {

// A rule of the given fields; an empty `placeType`, `result` or `resultUnit` stays absent.
QVariantMap rule(const char *type, const char *resultType, const QString &word,
                 const char *placeType = nullptr, const QString &result = {},
                 const char *resultUnit = nullptr)
{
    QVariantMap map{{QStringLiteral("type"), QString::fromLatin1(type)},
                    {QStringLiteral("resultType"), QString::fromLatin1(resultType)},
                    {QStringLiteral("word"), word}};
    if (placeType)
        map.insert(QStringLiteral("placeType"), QString::fromLatin1(placeType));
    if (!result.isEmpty())
        map.insert(QStringLiteral("result"), result);
    if (resultUnit)
        map.insert(QStringLiteral("resultUnit"), QString::fromLatin1(resultUnit));
    return map;
}

QVariantMap weekdayRule(const QString &word, const char *day)
{
    return rule("0", "9", word, nullptr, QString::fromLatin1(day));
}

} // namespace

QVariantMap hashTagSmartAddRule()
{
    return rule("2", "10", QStringLiteral("#"));
}

QVariantMap atTagSmartAddRule()
{
    return rule("2", "10", QStringLiteral("@"));
}

QVariantList defaultSmartAddRules()
{
    return {
        rule("0", "3", QStringLiteral("!"), "1"),
        rule("0", "4", QStringLiteral("!!"), "1"),
        rule("0", "5", QStringLiteral("!!!"), "1"),
        rule("1", "0", QStringLiteral("M/dd")),
        rule("1", "1", QStringLiteral("hampm")),
        rule("1", "1", QStringLiteral("h:mampm")),
        rule("1", "1", QStringLiteral("hsampm")),
        rule("1", "1", QStringLiteral("h:msampm")),
        rule("2", "6", QStringLiteral("/")),
        hashTagSmartAddRule(),
        atTagSmartAddRule(),
        rule("0", "2", QCoreApplication::translate("DefaultSmartAddRules", "Today"), nullptr,
             QStringLiteral("0"), "Day"),
        rule("0", "2", QCoreApplication::translate("DefaultSmartAddRules", "Tomorrow"), nullptr,
             QStringLiteral("+1"), "Day"),
        rule("0", "2", QCoreApplication::translate("DefaultSmartAddRules", "Next Week"), nullptr,
             QStringLiteral("+1"), "Week"),
        rule("0", "1", QStringLiteral("noon"), nullptr, QStringLiteral("12:00")),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Sunday"), "sun"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Monday"), "mon"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Tuesday"), "tue"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Wednesday"), "wed"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Thursday"), "thu"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Friday"), "fri"),
        weekdayRule(QCoreApplication::translate("DefaultSmartAddRules", "Saturday"), "sat"),
    };
}

} // namespace jv
