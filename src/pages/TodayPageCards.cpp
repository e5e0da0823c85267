// SPDX-License-Identifier: GPL-3.0-or-later

// The Today page's day: the plan's cards (tick, Complete Task, Move to Tomorrow, Edit, Remove
// from List, link, attachments), their drag reorder and the finished day.

#include "TodayPage.h"
#include "TodayPageParts.h"

#include "TaskCards.h"
#include "TodayStages.h"

#include "actions/TaskCheckAnimation.h"
#include "actions/TaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/ItemTags.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

#include <QMenu>
#include <QPushButton>
#include <QUrl>

namespace jv {

using namespace todaypage;

// --- the day's plan

void TodayPage::buildDayItems()
{
    QHash<QString, const JVItem *> byIdentifier;
    for (const JVItem &task : JVDB::shared().tasksArray()) {
        if (!byIdentifier.contains(task.externalIdentifier))
            byIdentifier.insert(task.externalIdentifier, &task);
    }
    m_itemsArray = TodayGroups::dayItems(
        m_day.tasksArray(),
        [&byIdentifier](const QString &identifier) { return byIdentifier.value(identifier); },
        Clock::currentDateTime());
}

void TodayPage::autoAddTodayItems()
{
    if (!switchOn(SettingsKey::todayAutoAdd) || m_groups.todayItems.isEmpty())
        return;
    for (const JVItem &item : std::as_const(m_groups.todayItems)) {
        const QString &id = item.externalIdentifier;
        if (!m_day.tasksArray().contains(id) && !m_day.ignoreTasksArray().contains(id))
            m_day.appendTask(id);
    }
}

// --- the stages

void TodayPage::showDayStage()
{
    buildTodayTopLabel();
    setHeaderText({}, {});
    m_leftButton->setText(tr("Add"));
    m_rightButton->setText(tr("Finish"));
    m_mainButton->setText(tr("Add"));
    autoAddTodayItems();
    buildDayItems();
    m_list->show();
    reloadRows();
    fadeIn(m_list);
}

void TodayPage::showFinishedStage()
{
    setHeaderText(closingText(int(m_random.bounded(100u))), {});
    m_list->show();
    reloadRows();
    fadeIn(m_list);
}

// --- rows

TodayRow TodayPage::cardRow(const JVItem &item) const
{
    return TaskCards::cardRow(item, m_data);
}

bool TodayPage::canDragRow(int row) const
{
    return currentViewState() == TodayStage::Day && row >= 1 && row - 1 < m_itemsArray.size();
}

bool TodayPage::acceptDrop(const QList<int> &positions, int row)
{
    // Row 0 is the notes row: nothing lands above it.
    if (currentViewState() != TodayStage::Day || row < 1)
        return false;
    if (!TodayGroups::reorder(m_itemsArray, positions, row - 1))
        return false;
    QStringList order;
    for (const JVItem &item : std::as_const(m_itemsArray))
        order << item.externalIdentifier;
    m_day.setTasksArray(order);
    reloadRows();
    return true;
}

// --- the cards

const JVItem *TodayPage::cardItem(int row) const
{
    const TodayRow *shown = m_model->row(row);
    if (!shown || shown->kind != TodayRow::Kind::Card || shown->card.isEvent)
        return nullptr;
    for (const JVItem &item : m_itemsArray) {
        if (item.externalIdentifier == shown->identifier)
            return &item;
    }
    return nullptr;
}

JVItem *TodayPage::dayItem(const QString &identifier)
{
    for (JVItem &item : m_itemsArray) {
        if (item.externalIdentifier == identifier)
            return &item;
    }
    return nullptr;
}

bool TodayPage::isCheckAnimating(const QString &identifier) const
{
    return m_check->isAnimating(identifier);
}

void TodayPage::checkCard(int row)
{
    const JVItem *item = cardItem(row);
    if (!item)
        return;
    const std::optional<TaskCards::Tick> tick = TaskCards::startTick(*m_check, *item);
    if (!tick)
        return;
    const QString identifier = item->externalIdentifier;
    PerformScheduler::shared().perform(
        this, kFinishCheck, TaskCheckAnimation::durationMs / 1000.0,
        [this, tick = *tick, identifier] { finishCheck(tick.ticked, identifier, tick.subtasks); });
}

void TodayPage::finishCheck(bool ticked, const QString &identifier, const QList<Subtask> &subtasks)
{
    JVItem *item = dayItem(identifier);
    if (!item)
        return;
    const auto complete = [&] {
        m_edits.pendingCompleteAfterAction(std::make_shared<JVItem>(*item), true, false);
        item->pendingComplete = true;
        reloadRows();
    };
    if (!ticked) {
        complete();
        return;
    }
    m_edits.changeSubtasks(*item, subtasks);
    if (subtasks.isEmpty())
        return;
    const bool allDone = std::all_of(subtasks.cbegin(), subtasks.cend(),
                                     [](const Subtask &subtask) { return subtask.completed; });
    if (allDone && user().boolValue(SettingsKey::v3SubtasksCompleteTask)) {
        complete();
        return;
    }
    item->pendingComplete = true;
    reloadRows();
    PerformScheduler &scheduler = PerformScheduler::shared();
    scheduler.cancel(this, kResetPending);
    scheduler.cancel(this, kRefreshTable);
    scheduler.perform(this, kResetPending, 0.3, [this, identifier] {
        if (JVItem *shown = dayItem(identifier))
            shown->pendingComplete = false;
    });
    scheduler.perform(this, kRefreshTable, 0.4, [this] { reloadRows(); });
}

void TodayPage::completeWithAnimation(const QString &identifier)
{
    JVItem *item = dayItem(identifier);
    if (!item)
        return;
    m_check->start(identifier, true);
    TaskCards::playTickSound();
    PerformScheduler::shared().perform(
        this, kFinishCheck, TaskCheckAnimation::durationMs / 1000.0, [this, identifier] {
            if (JVItem *shown = dayItem(identifier)) {
                m_edits.pendingCompleteAfterAction(std::make_shared<JVItem>(*shown), true, false);
                shown->pendingComplete = true;
            }
        });
}

void TodayPage::completeTask(const QString &identifier)
{
    completeWithAnimation(identifier);
}

void TodayPage::moveToTomorrow(const QString &identifier)
{
    JVItem *item = dayItem(identifier);
    if (!item)
        return;
    m_edits.changeDueDate(*item, TodayGroups::tomorrowTarget(*item, Clock::currentDateTime()), true,
                          true);
    m_edits.runActionForce(false);
    reloadRows();
}

void TodayPage::editTask(const QString &identifier)
{
    const JVItem *item = dayItem(identifier);
    if (!item || item->identifier.isEmpty())
        return;
    const QUrl url(QStringLiteral("jorvane3://open?uuid=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(item->identifier)),
                   QUrl::StrictMode);
    if (url.isValid())
        emit openLinkRequested(ItemLink{url, false});
}

void TodayPage::removeItemFromDay(const QString &identifier)
{
    const auto found =
        std::find_if(m_itemsArray.begin(), m_itemsArray.end(),
                     [&](const JVItem &item) { return item.externalIdentifier == identifier; });
    if (found == m_itemsArray.end())
        return;
    m_itemsArray.erase(found);
    QStringList order;
    for (const JVItem &item : std::as_const(m_itemsArray))
        order << item.externalIdentifier;
    m_day.setTasksArray(order);
    QStringList ignored = m_day.ignoreTasksArray();
    ignored << identifier;
    m_day.setIgnoreTasksArray(ignored);
    reloadRows();
}

QMenu *TodayPage::moreMenu(int row)
{
    const JVItem *item = cardItem(row);
    if (!item)
        return nullptr;
    const QString identifier = item->externalIdentifier;
    QList<TaskCards::MenuEntry> entries;
    if (hasIncompleteSubtasks(*item))
        entries.append({tr("Complete Task"), [this, identifier] { completeTask(identifier); }});
    entries.append({tr("Move to Tomorrow"), [this, identifier] { moveToTomorrow(identifier); }});
    entries.append(TaskCards::separator());
    entries.append({tr("Edit"), [this, identifier] { editTask(identifier); }});
    entries.append({tr("Remove from List"), [this, identifier] { removeItemFromDay(identifier); }});
    return TaskCards::moreMenu(this, QStringLiteral("todayMoreMenu"), entries);
}

void TodayPage::openLinkOfCard(int row)
{
    const JVItem *item = cardItem(row);
    if (!item)
        return;
    if (const std::optional<ItemLink> link = TaskCards::linkToOpen(*item))
        emit openLinkRequested(*link);
}

void TodayPage::showAttachmentsOfCard(int row)
{
    if (const JVItem *item = cardItem(row))
        TaskCards::previewAttachments(*item, m_data);
}

// --- the finished day

int TodayPage::completedTodayCount() const
{
    const QDate today = Clock::today();
    int count = 0;
    for (const JVItem &task : tasksOfSettingList(SettingsKey::todayListIdentifier)) {
        if (task.isCompleted && task.completionDateInt != 0 &&
            fromReferenceSeconds(task.completionDateInt).toLocalTime().date() == today)
            ++count;
    }
    return count;
}

} // namespace jv
