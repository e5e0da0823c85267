// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace jv {

// The choices both list editors share, apart from their widgets: the previously used colours
// ("prevColors") and sort orders ("prevSortOptions"), the sort and section-order items, the
// default view codes, the views that hide undated tasks and the task-display presets.
class ListEditorOptions
{
public:
    // --- previously used colours: newest first, no duplicates, 10 kept, 5 shown
    static constexpr int keptColors = 10;
    static constexpr int shownColors = 5;
    static QStringList withRecentColor(QStringList colors, const QString &color);
    static QStringList previousColors();
    static void recordPreviousColor(const QColor &color);

    // --- previously composed sort orders: newest first, no duplicates, 5 kept
    static constexpr int keptSortOptions = 5;
    static QList<QStringList> withRecentSortOption(QList<QStringList> options,
                                                   const QStringList &keys);
    static QList<QStringList> previousSortOptions();
    static void recordPreviousSortOption(const QStringList &keys);

    // --- the sort option pop-up: 0 Default, 1-4 presets, 5 Custom, then the previous orders
    static QStringList sortOptionTitles();
    static QStringList sortPreset(int index); // 1-4; empty otherwise
    static QString sortKeysDescription(const QStringList &keys);
    static int sortOptionIndex(const std::optional<QStringList> &sorts);
    // The tie-breaks named under the pop-up; none leaves the text as it is.
    static std::optional<QString> sortOptionDescription(int index,
                                                        const std::optional<QStringList> &sorts);
    // The titles of the section orders (codes 10, 11, ... in this order) the first sort key
    // allows.
    static QStringList sectionOrderItems(const std::optional<QStringList> &sorts,
                                         bool separateEvents);
    struct SectionOrderChoice
    {
        std::optional<int> index; // the item to select
        int code = 0;             // the section order kept
    };
    static SectionOrderChoice sectionOrderChoice(qsizetype itemCount, int code);

    // --- the default view pop-up: None, List, Day, Week, Month and the four boards
    static QStringList defaultViewTitles();
    static int defaultViewCode(int index); // -1 outside the items
    static int defaultViewIndex(int code); // 0 for an unknown code

    // --- undated tasks: which views (1 day, 2 week, 3 month) hide them
    static std::optional<QList<int>> hiddenFromShown(bool day, bool week, bool month);
    static std::array<bool, 3> shownFromHidden(const std::optional<QList<int>> &hidden);
    static int undatedOptionIndex(const std::optional<QList<int>> &hidden); // 0 All, 1, 2
    static QString undatedStatus(const std::optional<QList<int>> &hidden);

    // --- task-display presets ("userTaskDisplayOptions")
    static QStringList taskDisplayNames();
    // The "uuid" of the first preset of that name; none when no preset has it.
    static std::optional<QString> taskDisplayUuid(const QString &name);
    static std::optional<QString> taskDisplayName(const QString &uuid);
};

} // namespace jv
