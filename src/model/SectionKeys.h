// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace jv {

class JVItem;
class List;

// The section an item belongs to when a list is cut into sections: a heading text such as a
// date ("Tue, April 21"), "Overdue", "High Priority", a list title or a run of tags
// ("#home, #work"). Items with equal keys form one section. Fixed keys are looked up with
// their English text. The view state (today, the week and month shown, the tag order) and the
// settings are read at each call.
//
// Views: 2 is the week view and 3 the month view (their overdue anchor is the first day shown);
// 0 and 1 let a running event show under today.

struct SectionKey
{
    QString key;
    std::optional<QDateTime> date; // the day a date section stands for
    friend bool operator==(const SectionKey &, const SectionKey &) = default;
};

// The key by date alone: "Calendar Events" for an event, the due date (or "Overdue",
// "No Due Date") for an open task, the completion date for a completed one.
QString dateSectionKey(const JVItem &item, int currentView);

// The key under the list's first sort key ("dateA"/"dateB", "priority", "listOrder", "tag");
// none for an item without a list or calendar and for a task under any other sort key.
std::optional<SectionKey> sectionKey(const JVItem &item, const List *list, int currentView,
                                     const std::optional<QDateTime> &currentDate);

// The same for the store's objects; `calendar` is the object's calendar (none gives no key).
// Tags are matched in the notes and title only.
QString dateSectionKey(const calstore::Reminder &reminder, int currentView);
QString dateSectionKey(const calstore::Event &event, int currentView);
std::optional<QString> sectionKey(const calstore::Reminder &reminder,
                                  const calstore::Calendar *calendar, const List *list,
                                  int currentView, const std::optional<QDateTime> &currentDate);
std::optional<QString> sectionKey(const calstore::Event &event, const calstore::Calendar *calendar,
                                  const List *list, int currentView,
                                  const std::optional<QDateTime> &currentDate);

} // namespace jv
