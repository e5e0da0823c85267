// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

namespace jv {

class JVItem;

// The entries of the detail editor's More menu for the shown item: invitation replies (only
// when the user is an attendee), duplicates and conversions, the task link, sharing and
// deleting.
class DetailMoreMenu
{
public:
    enum class Command {
        Separator,
        Accept,
        Maybe,
        Decline,
        Duplicate,
        DuplicateAsTask,
        CopyLink,
        TaskToList,
        DuplicateAsEvent,
        Share,
        Delete,
    };
    struct Entry
    {
        Command command = Command::Separator;
        QString title;
        bool checked = false;
        friend bool operator==(const Entry &, const Entry &) = default;
    };
    // `participantStatus`: the user's answer to the event's invitation (2 accepted, 3 declined,
    // 4 tentative, other values of 0 or more unanswered), -1 when the user is no attendee.
    static QList<Entry> entries(const JVItem *item, int participantStatus);
    // Our own link to a task: "jorvane3://task?identifier=" and its stable identifier.
    static QString taskLink(const JVItem &item);
    // The reply status a command sends (2, 4 or 3), 0 for the other commands.
    static int replyStatus(Command command);
};

} // namespace jv
