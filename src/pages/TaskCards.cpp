// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskCards.h"

#include "actions/TaskCheckAnimation.h"
#include "editors/AttachmentFolders.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "model/ItemTags.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/PerItemData.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

#include <QAbstractItemView>
#include <QMenu>

namespace jv {

// Reads a task together with the user's settings to build its card, and carries out what the
// card's buttons ask for. cardRow gathers everything into Inputs and leaves the decisions to
// TodayCardContent::make, so that step needs no settings of its own. linkText serves both the card
// and linkToOpen, which keeps the button and the link it opens on the same text. The functions
// hold no state and take the task as const, so a tick is handed back for the caller to store.
TodayRow TaskCards::cardRow(const JVItem &item, const JVData &data)
{
    const JVUser &user = JVUser::shared();
    TodayCardContent::Inputs inputs;
    inputs.now = Clock::currentDateTime();
    inputs.rangeStart = data.rangeStartDate(data.currentView());
    inputs.useStartDate = user.boolValue(SettingsKey::v3UseStartDate);
    inputs.highlightOverdueTitle = user.boolValue(SettingsKey::highlightOverdueTitle);
    inputs.dateTypeSimple = user.boolValue(SettingsKey::dateTypeSimple);
    inputs.exchange = isExchange(item);
    inputs.hasAttachments = hasAttachments(item);
    inputs.repeatsAfterCompletion = PerItemData::repeatAfter(item) == 1;
    inputs.linkText = linkText(item);
    TodayRow row;
    row.kind = TodayRow::Kind::Card;
    row.identifier = item.externalIdentifier;
    row.card = TodayCardContent::make(item, inputs);
    row.listColour = calendarColor(item);
    return row;
}

QString TaskCards::linkText(const JVItem &item)
{
    if (!item.urlString.isEmpty())
        return item.urlString;
    const QList<ItemLink> links = URLsCache(item);
    if (links.isEmpty())
        return {};
    // The early return above matters here, since first() and last() need a list that is not empty.
    return (JVUser::shared().boolValue(SettingsKey::urlFromNotesLast) ? links.last()
                                                                      : links.first())
        .url.toString();
}

std::optional<ItemLink> TaskCards::linkToOpen(const JVItem &item)
{
    const QString text = linkText(item);
    if (text.isEmpty())
        return std::nullopt;
    return TodayCardContent::linkToOpen(text);
}

bool TaskCards::previewAttachments(const JVItem &item, const JVData &data)
{
    if (!hasAttachments(item))
        return false;
    const auto entry = data.attachmentsData().constFind(item.externalIdentifier);
    if (entry == data.attachmentsData().cend())
        return false;
    // Only files inside the task's attachment folders are ever previewed.
    const QStringList paths = AttachmentFolders().previewPaths(item.externalIdentifier, *entry);
    // A task can have an attachment entry and still yield no path; nothing is posted then. A
    // result of true means the request was posted, not that a preview opened.
    if (paths.isEmpty())
        return false;
    NotificationCenter::defaultCenter().post(
        QString(NotificationNames::OpenQuickLook), nullptr,
        {{QStringLiteral("index"), 0}, {QStringLiteral("paths"), paths}});
    return true;
}

std::optional<TaskCards::Tick> TaskCards::startTick(TaskCheckAnimation &check, const JVItem &item)
{
    // Starting the animation is the guard against a second tick, so it comes before the copy and
    // the sound; a refused start leaves no trace.
    if (!check.start(item.externalIdentifier, true))
        return std::nullopt;
    // Works on a copy of the subtasks. With done, open, open the result is done, done, open and
    // `ticked` true; with no open subtask the list comes back unchanged and `ticked` stays false.
    Tick tick{item.subtasks, false};
    for (Subtask &subtask : tick.subtasks) {
        if (!subtask.completed) {
            subtask.completed = true;
            tick.ticked = true;
            break;
        }
    }
    playTickSound();
    return tick;
}

void TaskCards::playTickSound()
{
    if (JVUser::shared().boolValue(SettingsKey::sound1))
        NotificationServices::shared().soundEffect(3);
}

QMenu *TaskCards::moreMenu(QWidget *owner, const QString &objectName,
                           const QList<MenuEntry> &entries)
{
    auto *menu = new QMenu(QStringLiteral("More"), owner);
    menu->setObjectName(objectName);
    for (const MenuEntry &entry : entries) {
        // The owner is the context of each connection, so an action cannot call into it once it is
        // destroyed. Entries keep their order in the menu.
        if (entry.title.isEmpty())
            menu->addSeparator();
        else
            QObject::connect(menu->addAction(entry.title), &QAction::triggered, owner,
                             entry.triggered);
    }
    return menu;
}

void TaskCards::popUp(QMenu *menu, QAbstractItemView *view, const QRect &area)
{
    // popup() returns while the menu is still open, so the menu has to outlive this call and
    // delete itself on closing. The caller must not keep the pointer beyond that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // `area` is in viewport coordinates, so it is mapped through the viewport and not through the
    // view.
    menu->popup(view->viewport()->mapToGlobal(area.bottomLeft()));
}

} // namespace jv
