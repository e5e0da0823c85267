// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PrintOptions.h"
#include "model/JVItem.h"
#include "model/List.h"

#include <QMap>
#include <QString>

#include <optional>

class QPagedPaintDevice;
class QPrinter;

namespace jv {

// The printed board: every item of the columns in column order (column titles are not
// printed), after the list memo when it is shown, rendered by `TaskRendering` and laid out by
// `PagePrinter`, so no text of a task can change the page.
class BoardPrinting
{
public:
    // The print options sheet's values (margins in points, memo, section titles, watermark),
    // the task list's own.
    using Options = PrintOptions;

    // What the page shows of each item.
    struct Display
    {
        bool showDates = true;
        bool showSubtasks = true;
        bool showListNames = false;
        bool showNotes = true;
        bool hideCompleted = false;
    };
    // From the list's board display options ("dateStatus" 2 hides dates, "subtasks" 0 hides
    // subtasks, "notes" 0 hides notes, "listNameHidden" 1 hides list names, which show only
    // for items of several lists).
    static Display displayOptions(const std::optional<QMap<QString, qint64>> &boardOptions,
                                  bool severalLists, bool showCompleted);
    static bool itemsOfSeveralLists(const QList<JVItem> &items);

    // What the page shows: its title and subtitle, the list's memo and the items.
    struct Content
    {
        QString title{};
        QString subtitle{};
        std::optional<QString> memo{};
        QList<JVItem> items{};
    };
    static QString html(const Content &content, const Options &options, const Display &display);

    // Lays the page out on the device with the options' margins (points) and prints it.
    static void print(const QString &html, const Options &options, QPrinter &printer);
};

} // namespace jv
