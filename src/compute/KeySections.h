// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ComputeTypes.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace jv {

class KeptSorts;
class List;

// The sections of a list whose first sort key is not a date key: by priority band, by
// reminder list, by tag, or one untitled section from which calendar events and completed
// tasks may be split off. `sortedSectionsWithDate` stays empty. Reads the settings and the
// item store's list and tag order at each call, keeps nothing.
//
// The `...Refs` forms work on references to items the caller keeps unchanged meanwhile.
class KeySections
{
public:
    static Sections prioritySections(const QList<JVItem> &items, const List &list, int view,
                                     const std::optional<QDateTime> &currentDate);
    static Sections listOrderSections(const QList<JVItem> &items, const List &list, int view,
                                      const std::optional<QDateTime> &currentDate);
    static Sections tagSections(const QList<JVItem> &items, const List &list, int view,
                                const std::optional<QDateTime> &currentDate);
    static Sections titleSections(const QList<JVItem> &items, const List &list, int view);

    static SectionRefs prioritySectionRefs(const ItemRefs &items, const List &list, int view,
                                           const std::optional<QDateTime> &currentDate);
    static SectionRefs listOrderSectionRefs(const ItemRefs &items, const List &list, int view,
                                            const std::optional<QDateTime> &currentDate);
    static SectionRefs tagSectionRefs(const ItemRefs &items, const List &list, int view,
                                      const std::optional<QDateTime> &currentDate);
    static SectionRefs titleSectionRefs(const ItemRefs &items, const List &list, int view);

    // Every section's items in the order of the list's sort keys; "Completed" keeps the
    // completion order it was given unless the list has a completed rule and sort keys of its
    // own.
    static SectionMap sortSectionItems(const SectionMap &sections, const List &list);
    static void sortSectionRefs(QHash<QString, ItemRefs> &sections, const List &list);
    // The same, each section's order kept in `kept`; a section sorted the same way in
    // `previous` (whose references point into arrays still alive) takes that order again.
    static void sortSectionRefs(QHash<QString, ItemRefs> &sections, const List &list,
                                KeptSorts &kept, const KeptSorts *previous);

    // The items sorted by the descriptors of the list's sort keys (stable).
    static ItemRefs sortedRefs(const ItemRefs &items, const List &list);
};

} // namespace jv
