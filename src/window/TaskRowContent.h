// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "RowTexts.h"

#include "model/ItemLinks.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

namespace jv {

class JVItem;

// What a task or event row of the task list, the search results or a board column shows, decided
// without a widget: the check image, the title with its priority mark, notes, subtasks, the date
// and detail texts, the state icons, the colours by role and the row's vertical metrics. The row
// delegate paints it; tests read it.
struct TaskRowContent
{
    // Colours by role; the painter maps them onto the theme and the item's list colour.
    enum class Color { Label, Secondary, List, Red, Orange, HighlightTitle };
    enum class Place { None, Bottom, Right };

    // What the caller knows of the row beside the item.
    struct Options
    {
        bool isLastInSection = false;
        QMap<QString, qint64> appearance; // the list's task display options
        bool isSearchResult = false;
        QStringList tags;
        QString initialSort;
        bool isSingleList = false;
        QString subtitle;
        bool showCompleted = false;
        int currentView = 0;
        bool compact = false;
        QDateTime now;
        OverdueDays overdueDays; // the view state's days, for the date line
    };

    struct Metrics
    {
        int top = 7;
        int bottom = 7;
        int check = 44;
        int leftInset = 53;
        int spacing = 4;
        int colorBoxBottom = 5;
        friend bool operator==(const Metrics &, const Metrics &) = default;
    };

    struct Icons
    {
        bool repeat = false;
        bool repeatAfter = false; // the "repeat after completion" image
        bool alarm = false;
        bool alarmDiff = false; // the alarm differs from the due date
        bool location = false;
        bool notes = false;
        bool attachments = false;
        bool any() const { return repeat || alarm || location || notes || attachments; }
    };

    static TaskRowContent make(const JVItem &item, const Options &options);

    // Laying text out costs time on the GUI thread in proportion to its length, and a row shows
    // a few lines of notes at most (a screenful without a line limit): the notes a row shows are
    // their first `kMaxShownNotesLength` characters, or `kMaxCharactersPerNotesLine` per line
    // allowed, followed by an ellipsis when cut. The task's notes themselves stay whole.
    static constexpr qsizetype kMaxShownNotesLength = 20000;
    static constexpr qsizetype kMaxCharactersPerNotesLine = 500;
    // The same for the title, which another program may have written as long as it liked: a
    // row lays out what its title lines can show, never the whole of a title of megabytes, and
    // shows at most `kMaxTitleLines` lines of it when the lines are not limited, the last one
    // ending in an ellipsis when the title goes on.
    static constexpr int kMaxTitleLines = 10;
    static constexpr qsizetype kMaxCharactersPerTitleLine = 500;

    bool isTask = false;
    bool isEvent() const { return !isTask; }
    QString checkImage; // "CheckOn", "CheckOffBox", "CalEvent" ...; empty with the colour box
    double checkOpacity = 1.0;
    QString checkAccessibleValue;
    bool colorBox = false;       // the list-colour box in place of the check box
    bool colorBoxHollow = false; // hollow for tasks, filled for events

    QString prefix; // "!!! ", "!! ", "! ", "? "
    Color prefixColor = Color::Label;
    bool birthday = false;
    QString title;
    Color titleColor = Color::Label;
    int titleMaxLines = kMaxTitleLines;

    QString notes;
    bool notesVisible = false;
    int notesMaxLines = 0;
    Color notesColor = Color::Secondary;
    QString subtasks;
    Color subtasksColor = Color::Secondary;

    QString dateText;
    Place datePlace = Place::None;
    Color dateColor = Color::Label;
    QString otherText;
    Color otherColor = Color::Label;
    QString detailText;
    Color detailColor = Color::List;

    Icons icons;
    Place iconPlace = Place::None;
    Color iconTint = Color::List;

    bool detailLineVisible = false;
    bool overdue = false;

    // The preview box: the task's attachment files, the first of them previewed; empty when the
    // row shows no preview (no files, a search result, an event, or the list asks for the icon).
    QStringList attachmentPaths;

    // The link strip: the shown link and whether there are more.
    QList<ItemLink> links;
    int shownLink = -1;
    QString linkText;

    Metrics metrics;
};

} // namespace jv
