// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ComputeTypes.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <optional>

namespace jv {

class KeptSorts;
class List;

// The sections of a list whose first sort key is "dateA" or "dateB": one per day, plus
// "Overdue", "No Due Date", "Completed" and "Calendar Events" where the settings ask for them;
// events spread over every day they cover inside the shown period; a section for today and, on
// request, empty sections for days without items. Reads the settings and the view state at
// each call, keeps nothing.
// What the date sections are cut for besides the items and the list.
struct DateSectionOptions
{
    int view = 0;
    std::optional<QDateTime> currentDate{};
    bool includeToday = false;
    bool descending = false;
    bool showCompleted = false;
    // When given, the sections' sorts are kept there, and those of `previousSorts` taken
    // again where they stand (see `KeptSorts`).
    KeptSorts *keptSorts = nullptr;
    const KeptSorts *previousSorts = nullptr;
};

class DateSections
{
public:
    static Sections dateSections(const QList<JVItem> &items, const List &list,
                                 const DateSectionOptions &options);
    // The same on references to items the caller keeps unchanged meanwhile.
    static SectionRefs dateSectionRefs(const ItemRefs &items, const List &list,
                                       const DateSectionOptions &options);

    // The display order of the sections: days by date (latest first when `descending`), then
    // the undated sections at the places the view, the direction and the sort order give them.
    // Returns the keys in display order; `sortedWithDate` receives the pairs in date order.
    static QStringList orderDateSections(const QList<SectionDate> &pairs, int view, bool descending,
                                         const List &list,
                                         QList<SectionDate> *sortedWithDate = nullptr);

    // The starts of the days from the day of `from` through `through` (a day that starts
    // exactly at `through` included); empty when `from`'s day begins after `through`.
    static QList<QDateTime> dayStarts(const QDateTime &from, const QDateTime &through);

    // False only for a list whose one rule is a scheduled rule for tomorrow (without "tom"):
    // such a list gets no empty section for today.
    static bool showsTodaySection(const List &list);
};

} // namespace jv
