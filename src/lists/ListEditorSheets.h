// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace jv {

// The two preference sheets the list editors open, composing a custom sort key order and a tag
// order. They belong to the preferences, which install them here; until then the editors offer
// neither ("Custom" falls back to the order shown before, the tag button is disabled).
class ListEditorSheets
{
public:
    // Reports the composed keys, or none when the user cancelled.
    using Answer = std::function<void(const std::optional<QStringList> &)>;
    using Sheet = std::function<void(QWidget *parent, const std::optional<QStringList> &start,
                                     const Answer &answer)>;

    static void setCustomSortOrderSheet(Sheet sheet);
    static void setTagOrderSheet(Sheet sheet);
    static const Sheet &customSortOrderSheet();
    static const Sheet &tagOrderSheet();
};

} // namespace jv
