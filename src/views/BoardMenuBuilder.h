// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace jv {

// The contents of a board column's row menu as item identifiers, in order ("-" a separator,
// "quickAction:N" the quick action at position N): which items a menu for the target tasks or
// events has. The column turns the identifiers into actions.
class BoardMenuBuilder
{
public:
    struct Input
    {
        bool memoColumn = false;
        QList<JVItem> tasks;  // target tasks, in row order
        QList<JVItem> events; // target events, in row order
        // The user's answer to the one target event's invitation (2 accepted, 3 declined,
        // 4 tentative, ...), -1 when the user is not among its participants.
        int participantStatus = -1;
        bool todayPageItem = false; // the one target task may go onto today's Today page
        int quickActionCount = 0;
        bool canShare = false; // the one target task may be shared ("share")
    };

    static QStringList entries(const Input &input);

    // Whether a task may be added to today's Today page: due before tomorrow (undated
    // included), today's page set up (state 100) and not listing it yet.
    static bool qualifiesForTodayPage(const JVItem &task, qint64 startOfTomorrow,
                                      const QVariantMap &todayData);

    // The user-visible title of an identifier (the composed titles joined as the menu shows
    // them); empty for a quick action or a separator.
    static QString title(const QString &identifier);
};

} // namespace jv
