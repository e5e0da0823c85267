// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

#include <optional>

namespace jv {

// Which items the window's bar (the strip of buttons under the toolbar) shows for the
// selected items, in the bar's order, and the rules behind its buttons. No QWidget: the bar
// asks these rules each time it is rebuilt.
class WindowBarItems
{
public:
    enum class Item {
        AddButton,         // always
        Favs,              // the favourites strip, with nothing selected
        FavButton,         // the favourites in a popover, with a selection
        CheckButton,       // the first selected item is a task
        EditTitleButton,   // exactly one task
        QuickActionButton, // at least one task among the selection
        AddSubtaskButton,  // exactly one task
        OpenURLButton,     // exactly one item, and it has a link
        AddNotesButton,    // exactly one task
    };

    struct SelectedItem
    {
        bool isTask = false;
        bool hasLink = false;
    };

    // With the new-task window open only the add button remains.
    static QList<Item> items(const QList<SelectedItem> &selection, bool newTaskWindowVisible);
    // The item's name ("addButton", "favs", ...), the object name of its widget.
    static QString name(Item item);
    // The full identifier: "com.lumbrook.Jorvane3Mac.TouchBarItem." and the name.
    static QString identifier(Item item);

    // What the open-link button opens for an item's link: a link with a scheme other than a
    // web one as it is; anything else as the first address the link detector finds in it
    // (so "www.example.org" opens as "https://www.example.org"); none when it finds none.
    static std::optional<QUrl> linkToOpen(const QString &link);

    // Where a popover of `size` opens under the button at `anchor` (global coordinates): its
    // left edge at the button's, moved to stay inside `available`; above the button when
    // there is no room below.
    static QPoint popoverPosition(const QRect &anchor, const QSize &size, const QRect &available);
};

} // namespace jv
