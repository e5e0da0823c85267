// SPDX-License-Identifier: GPL-3.0-or-later

#include "storewriter/SmartAddApplication.h"

#include "itemstore/SmartAddServices.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"

namespace jv::SmartAddApplication {

namespace {

// The rule's number, stored as decimal text.
std::optional<int> ruleInteger(const QVariantMap &rule, const char *key)
{
    // A missing key or text that is not a decimal number gives no value. The callers turn that
    // into -1, which matches no rule type or result type, so such a rule does nothing.
    bool ok = false;
    const int number = rule.value(QString::fromLatin1(key)).toString().toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Cuts the first occurrence of `matched` out of the text; false when it does not occur.
bool cut(QString &text, const QString &matched, const QString &replacement,
         Qt::CaseSensitivity sensitivity)
{
    // indexOf finds an empty pattern at position 0, so the separate test for emptiness is what
    // keeps an empty match from counting as a cut.
    const qsizetype at = text.indexOf(matched, 0, sensitivity);
    if (at < 0 || matched.isEmpty())
        return false;
    text.replace(at, matched.size(), replacement);
    return true;
}

bool isSpaceOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Narrower than QString::trimmed, which would also strip line feeds and other white space.
QString trimmedSpacesAndTabs(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpaceOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

QList<QVariantMap> storedRules()
{
    const std::optional<QList<QVariantMap>> rules =
        SettingsValue::mapList(JVUser::shared().object(SettingsKey::v3SmartAddRules));
    if (!rules)
        return {};
    for (const QVariantMap &rule : *rules) {
        // One value that is not text rejects the whole list, not just its rule, so callers get
        // either every stored rule or none.
        for (auto it = rule.cbegin(); it != rule.cend(); ++it) {
            if (!SettingsValue::isText(it.value()))
                return {};
        }
    }
    return *rules;
}

void applyRule(const SmartAddScanResult &scan, SmartAddState &state,
               const ListWithTitle &listWithTitle)
{
    const QString &matched = scan.matched;
    const QVariantMap &rule = scan.rule;
    const bool keepSpace = scan.keepSpace;
    const QString &value = scan.value;
    const bool found = scan.found;
    // A scan without a find is the normal end of the work: it sets the flag that stops the loop in
    // run.
    if (!found) {
        state.done = true;
        return;
    }
    // A word cut from between two spaces leaves one behind, so its neighbours do not run together.
    const QString replacement = keepSpace ? QStringLiteral(" ") : QString();
    switch (ruleInteger(rule, "type").value_or(-1)) {
    case 0:
        cut(state.text, matched, replacement, Qt::CaseInsensitive);
        state.recordedRules.append(rule);
        return;
    case 1: {
        // The rule is copied because the scan's own is read-only; the record then carries the
        // value found along with the rule's fields.
        QVariantMap recorded = rule;
        recorded.insert(QStringLiteral("value"), value);
        cut(state.text, matched, replacement, Qt::CaseSensitive);
        state.recordedRules.append(recorded);
        return;
    }
    case 2: {
        const int resultType = ruleInteger(rule, "resultType").value_or(-1);
        // Checked before the cut, so a rule with another result type leaves the text whole, and
        // run then stops because nothing got shorter.
        if (resultType != 6 && resultType != 10)
            return;
        if (!cut(state.text, matched, replacement, Qt::CaseSensitive))
            return;
        if (resultType == 10) {
            const QString word = trimmedSpacesAndTabs(matched);
            state.notes = state.notes.isEmpty() ? word : state.notes + QLatin1Char(' ') + word;
        } else if (listWithTitle) {
            // The first character of the value is dropped before the lookup, so "/Home" asks for
            // "Home". If no list has that title, the word is already cut and the earlier list
            // stays.
            if (const std::optional<calstore::Calendar> list = listWithTitle(value.mid(1)))
                state.list = list;
        }
        return;
    }
    default:
        return;
    }
}

// Applies one find per pass and scans the shortened text again. Going on only while the text
// shrinks bounds the number of passes by its length.
void run(SmartAddState &state, const QList<QVariantMap> &rules, const ListWithTitle &listWithTitle)
{
    SmartAddServices &smartAdd = SmartAddServices::shared();
    while (!state.done) {
        const QString before = state.text;
        const qsizetype recorded = state.recordedRules.size();
        // The callback changes the state by reference and the check below reads the result, so
        // this relies on the callback having run before the scan returns.
        smartAdd.smartAddScan(state.text, true, rules,
                              [&](const QString &cutText, const QVariantMap &rule,
                                  bool betweenSpaces, const QString &value, bool found) {
                                  applyRule({.matched = cutText,
                                             .rule = rule,
                                             .keepSpace = betweenSpaces,
                                             .value = value,
                                             .found = found},
                                            state, listWithTitle);
                              });
        // A scan that did not shorten the text found no word (a rule without one) and would
        // find the same again: its rule is not applied, and the scanning ends.
        if (!state.done && state.text.size() >= before.size()) {
            // Drops only what this pass recorded; with 2 rules noted before it and 3 after, the
            // list goes back to 2.
            state.recordedRules.resize(recorded);
            break;
        }
    }
}

} // namespace jv::SmartAddApplication
