// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/SmartAddScanResult.h"
#include "platform/calstore/CalendarTypes.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jv {

// What one application of Smart Add to a text shares between the scan and the rule handler.
struct SmartAddState
{
    QString text;                           // cut shorter by every applied match
    QList<QVariantMap> recordedRules;       // word and code rules, in the order they matched
    std::optional<calstore::Calendar> list; // changed by a list word naming a known list
    QString notes;                          // notes words are appended
    bool done = false;                      // a scan found nothing
};

// Applying the Smart Add rules ("v3SmartAddRules") to a text from outside: the matched words
// are cut from the text and their effects recorded, until a scan finds nothing.
namespace SmartAddApplication {

using ListWithTitle = std::function<std::optional<calstore::Calendar>(const QString &title)>;

// The stored rules: the dictionaries of texts of "v3SmartAddRules" in the user's order; no
// rules when the setting holds anything else.
QList<QVariantMap> storedRules();

// One match reported by the scan: cuts `matched` out of the text (leaving one space when the
// word stood between two) and records its effect. With `found` false the state is done.
void applyRule(const SmartAddScanResult &scan, SmartAddState &state,
               const ListWithTitle &listWithTitle);

// Scans and applies until a scan finds nothing, or a pass does not shorten the text (a rule
// that cuts nothing would otherwise match again forever).
void run(SmartAddState &state, const QList<QVariantMap> &rules, const ListWithTitle &listWithTitle);

} // namespace SmartAddApplication
} // namespace jv
