// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ItemLinks.h"
#include "model/JVItem.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace jv {

// What a task card of the Today page shows, decided from the task and the settings without
// widgets: the priority mark, the title, the date line with the subtask count, the current
// subtask and the remaining ones, the notes, the list and which icons and buttons show. Every
// field is set for every task, so a reused card never keeps a text of the task it showed before.
struct TodayCardContent
{
    enum class Mark { None, High, Medium, Low };
    // What the card reads beside the task.
    struct Inputs
    {
        QDateTime now;
        std::optional<QDateTime> rangeStart; // start of the main window's current view range
        bool useStartDate = false;           // "v3UseStartDate"
        bool highlightOverdueTitle = true;   // "highlightOverdueTitle"
        bool dateTypeSimple = false;         // "dateTypeSimple"
        bool exchange = false;               // the task's list belongs to an Exchange account
        bool hasAttachments = false;
        bool repeatsAfterCompletion = false; // the per-item "After" is 1
        QString linkText;                    // the task's URL, else the first link found
    };

    // The address a card's link button opens for `linkText` (an address with a scheme other than
    // http as it stands, else the first link found that is no phone number), marked to be
    // confirmed unless it is a web page or a mail; none when there is nothing to open.
    static std::optional<ItemLink> linkToOpen(const QString &linkText);

    bool isEvent = false;
    Mark mark = Mark::None;
    QString markText;
    QString title; // never empty: one space for an empty title
    QString notes;
    QString dateText;
    bool dateInListColour = false; // past due
    bool titleHighlighted = false; // past due with "highlightOverdueTitle"
    QString currentSubtask;
    QString remainingSubtasks; // "⚬ c\n⚬ d"
    QString listTitle;
    bool checked = false; // completed, or a completion is pending
    bool repeat = false;
    bool repeatAfter = false;
    bool location = false;
    bool alarm = false;
    bool alarmDiff = false;
    bool notesIcon = false;
    bool attachments = false;
    bool link = false;
    bool detailLineShown() const
    {
        return !dateText.isEmpty() || !listTitle.isEmpty() || repeat || repeatAfter || location ||
               alarm || alarmDiff || notesIcon || attachments;
    }

    static TodayCardContent make(const JVItem &item, const Inputs &inputs);
    // The priority mark: Exchange lists mark only the high priorities.
    static Mark markFor(int priority, bool exchange);
    static QString markTextFor(Mark mark);
};

} // namespace jv
