// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace jv {

// One Smart Add rule of "v3SmartAddRules": a dictionary of texts ("type", "resultType", "word",
// optional "placeType", "result", "resultUnit"; numbers as decimal text). A working copy of a
// matched code rule also carries the matched text under "value", which is never stored.
enum class SmartAddRuleType { wordRule = 0, codeRule = 1, prefixRule = 2, reservedRule = 3 };

enum class SmartAddResultType {
    dueDate = 0,
    dueTime = 1,
    relativeDueDate = 2,
    lowPriority = 3,
    mediumPriority = 4,
    highPriority = 5,
    toList = 6,
    alertOn = 7,
    alertOff = 8,
    weekday = 9,
    tagToNotes = 10,
};

enum class SmartAddPlaceType { anywhere = 0, atStart = 1, atEnd = 2, inMiddle = 3 };

namespace SmartAddRule {

inline constexpr int kLastType = 3;
inline constexpr int kLastResultType = 10;
inline constexpr int kPresetCount = 18;

// A number stored as decimal text (or as a number); none when absent or no integer.
std::optional<int> number(const QVariantMap &rule, const char *key);

// The rule's kinds, each none when the value is absent, no integer or out of its range
// ("placeType" absent reads as anywhere).
std::optional<SmartAddRuleType> type(const QVariantMap &rule);
std::optional<SmartAddResultType> resultType(const QVariantMap &rule);
std::optional<SmartAddPlaceType> placeType(const QVariantMap &rule);

QString word(const QVariantMap &rule);

// The four date codes and the eight time codes, as "word" of a code rule holds them.
const QStringList &dateCodes();
const QStringList &timeCodes();

// Notations with words beside the digits, found by code rules the Text Snippets pane has no
// switch for (the pane keeps them as they are): a day and a month's name ("12 march",
// "12 mars") and with a full stop ("3. März"); the hour with "h" ("9h", "9h30") and with "Uhr"
// ("9 Uhr", "9:30 Uhr").
const QStringList &wordDateCodes();
const QStringList &wordTimeCodes();
// A code rule of one of those notations.
bool isWordNotationRule(const QVariantMap &rule);

// Built-in preset `index` (0 to 17; anything else gives preset 0), a fresh rule with only the
// keys the preset carries.
QVariantMap preset(int index);

// Rules the Text Snippets pane shows only through its switches: every code rule, and every rule
// of a priority, list or tag result.
bool isPresetKind(const QVariantMap &rule);

// A rule of the given fields; without a place the key stays absent.
QVariantMap make(SmartAddRuleType type, SmartAddResultType resultType, const QString &word,
                 std::optional<SmartAddPlaceType> place = std::nullopt);

// The weekday number (1 Sunday to 7 Saturday) of a weekday rule's "result"; any text but the
// seven three-letter codes counts as Sunday.
int weekdayNumber(const QString &result);

} // namespace SmartAddRule
} // namespace jv
