// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PrintOptions.h"

#include "model/JVItem.h"

#include <QList>
#include <QString>

namespace jv {

// The printed page of a task list: the rows the table shows (the list memo, section titles,
// tasks and events, in table order) as one HTML page, every text escaped, for QTextDocument.
class TaskPrintPage
{
public:
    struct Row
    {
        enum class Kind { Memo, Section, Item };
        Kind kind = Kind::Item;
        QString text; // the memo or the section title
        JVItem item;
    };

    struct Options
    {
        QString title;
        QString subtitle;
        bool showListMemo = true;
        bool showSectionTitle = true;
        bool showNotes = true;
        bool showSubtasks = true;
        bool hideCompleted = false;
        bool showListNames = false;
        bool showDates = true;
        bool showWatermark = true;
    };

    static QString html(const QList<Row> &rows, const Options &options);
};

} // namespace jv
