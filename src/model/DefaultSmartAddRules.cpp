// SPDX-License-Identifier: GPL-3.0-or-later

#include "DefaultSmartAddRules.h"

#include "ModelUtils.h"

#include <QCoreApplication>

namespace jv {

namespace {

// The fields of a rule; an empty `placeType`, `result` or `resultUnit` stays absent.
struct RuleFields
{
    const char *type = nullptr;
    const char *resultType = nullptr;
    QString word = {};
    const char *placeType = nullptr;
    QString result = {};
    const char *resultUnit = nullptr;
};

QVariantMap rule(const RuleFields &fields)
{
    QVariantMap map{{QStringLiteral("type"), QString::fromLatin1(fields.type)},
                    {QStringLiteral("resultType"), QString::fromLatin1(fields.resultType)},
                    {QStringLiteral("word"), fields.word}};
    if (fields.placeType)
        map.insert(QStringLiteral("placeType"), QString::fromLatin1(fields.placeType));
    if (!fields.result.isEmpty())
        map.insert(QStringLiteral("result"), fields.result);
    if (fields.resultUnit)
        map.insert(QStringLiteral("resultUnit"), QString::fromLatin1(fields.resultUnit));
    return map;
}

QVariantMap weekdayRule(const QString &word, const char *day)
{
    return rule({.type = "0", .resultType = "9", .word = word, .result = QString::fromLatin1(day)});
}

} // namespace

QVariantMap hashTagSmartAddRule()
{
    return rule({.type = "2", .resultType = "10", .word = QStringLiteral("#")});
}

QVariantMap atTagSmartAddRule()
{
    return rule({.type = "2", .resultType = "10", .word = QStringLiteral("@")});
}

QVariantList defaultSmartAddRules()
{
    return {
        rule({.type = "0", .resultType = "3", .word = QStringLiteral("!"), .placeType = "1"}),
        rule({.type = "0", .resultType = "4", .word = QStringLiteral("!!"), .placeType = "1"}),
        rule({.type = "0", .resultType = "5", .word = QStringLiteral("!!!"), .placeType = "1"}),
        rule({.type = "1", .resultType = "0", .word = QStringLiteral("M/dd")}),
        rule({.type = "1", .resultType = "1", .word = QStringLiteral("hampm")}),
        rule({.type = "1", .resultType = "1", .word = QStringLiteral("h:mampm")}),
        rule({.type = "1", .resultType = "1", .word = QStringLiteral("hsampm")}),
        rule({.type = "1", .resultType = "1", .word = QStringLiteral("h:msampm")}),
        rule({.type = "2", .resultType = "6", .word = QStringLiteral("/")}),
        hashTagSmartAddRule(),
        atTagSmartAddRule(),
        rule({.type = "0",
              .resultType = "2",
              .word = QCoreApplication::translate("DefaultSmartAddRules", "Today"),
              .result = QStringLiteral("0"),
              .resultUnit = "Day"}),
        rule({.type = "0",
              .resultType = "2",
              .word = QCoreApplication::translate("DefaultSmartAddRules", "Tomorrow"),
              .result = QStringLiteral("+1"),
              .resultUnit = "Day"}),
        rule({.type = "0",
              .resultType = "2",
              .word = QCoreApplication::translate("DefaultSmartAddRules", "Next Week"),
              .result = QStringLiteral("+1"),
              .resultUnit = "Week"}),
        rule({.type = "0",
              .resultType = "1",
              .word = QStringLiteral("noon"),
              .result = QStringLiteral("12:00")}),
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
