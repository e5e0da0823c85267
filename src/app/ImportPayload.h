// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace jv {

// The items users share as "jorvane3" links: 1 widget theme, 2 quick action, 3 template,
// 4 smart list.
enum class ImportKind { WidgetTheme = 1, QuickAction = 2, Template = 3, SmartList = 4 };

// A shared item read from a link, or why it was refused (a text for the user).
struct ImportPayloadRead
{
    std::optional<QVariantMap> payload;
    QString error;
};

// One line of the confirmation: what a step does, and whether it deserves the user's attention
// (it deletes tasks, opens links or reads the current location).
struct ImportSummaryLine
{
    QString text;
    bool marked = false;
    int depth = 0; // 1 for the options of a choice step
};

struct ImportSummary
{
    QString kindTitle; // "Quick Action", ...
    QString title;     // the item's "title"; empty when it has none
    QList<ImportSummaryLine> lines;
};

// Reading and checking the payload of a shared item. A link can come from anyone, so nothing
// is taken on trust: the size, the encoding, the keys, the types and the counts are checked
// before anything is shown or stored.
namespace ImportPayload {

inline constexpr qsizetype kMaxPayloadBytes = 64 * 1024;
inline constexpr int kMaxSteps = 50;
inline constexpr int kMaxTextLength = 4000;
inline constexpr int kMaxArrayLength = 100;
inline constexpr int kMaxTemplateTasks = 100;

// `decodeSharedPayload`: base64 (standard or URL-safe alphabet, padding optional) of UTF-8 JSON
// holding an object. The kind's own rules are checked too.
ImportPayloadRead decode(const QString &data, ImportKind kind);
// The checks of a kind on an object already read.
QString validate(const QVariantMap &payload, ImportKind kind);

QString kindTitle(ImportKind kind);
// What the confirmation lists.
ImportSummary summary(const QVariantMap &payload, ImportKind kind);
// The words for one quick-action step, and whether it is marked.
ImportSummaryLine describeStep(const QVariantMap &step);

} // namespace ImportPayload
} // namespace jv
