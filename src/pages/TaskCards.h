// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TodayPageModel.h"

#include "model/ItemLinks.h"
#include "model/JVItem.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QAbstractItemView;
class QMenu;
class QRect;
class QWidget;

namespace jv {

class JVData;
class TaskCheckAnimation;

// The task cards the Today and Next pages share: what a card shows for a task, the link its link
// button opens, the preview of its attachments, the start of a tick of its check and its More
// menu. The pages decide what a menu offers and what a tick changes; the cards read the task and
// the settings the same way on both.
class TaskCards
{
public:
    // The card row of `item`: its content read with the settings and the start of the main
    // window's current view range in `data`.
    static TodayRow cardRow(const JVItem &item, const JVData &data);

    // The text a card's link button opens: the task's address, else the first link of its notes
    // (the last with "urlFromNotesLast"); empty when it has none.
    static QString linkText(const JVItem &item);
    // The link to open for that text; none when the card has nothing to open.
    static std::optional<ItemLink> linkToOpen(const JVItem &item);

    // Asks for the preview of the task's attachments (the files inside its attachment folders
    // only, `AttachmentFolders::previewPaths`); false when there is nothing to show.
    static bool previewAttachments(const JVItem &item, const JVData &data);

    // A tick of a card's check: the task's subtasks with the first open one ticked, and whether
    // there was one (none ticked: the task itself is completed).
    struct Tick
    {
        QList<Subtask> subtasks;
        bool ticked = false;
    };
    // Starts the tick of `item`: the check animation and the sound ("sound1"); none while the
    // animation already runs for the task.
    static std::optional<Tick> startTick(TaskCheckAnimation &check, const JVItem &item);
    // Plays the sound of a tick when "sound1" is on.
    static void playTickSound();

    // One entry of a card's More menu; an entry without a title is a separator.
    struct MenuEntry
    {
        QString title;
        std::function<void()> triggered;
    };
    static MenuEntry separator() { return {}; }
    // The More menu of a card with `entries`, its actions run in `owner`'s context.
    static QMenu *moreMenu(QWidget *owner, const QString &objectName,
                           const QList<MenuEntry> &entries);
    // Pops `menu` up under the card button `area` of `view`; it is deleted when it closes.
    static void popUp(QMenu *menu, QAbstractItemView *view, const QRect &area);
};

} // namespace jv
