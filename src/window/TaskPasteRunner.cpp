// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskPasteRunner.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/NotificationNames.h"
#include "model/PerformNames.h"
#include "model/ViewKind.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"

namespace jv {

namespace {

// Turns pasted lines into tasks one turn at a time on the main loop. The start call posts the sync
// indicator and makes the first turn itself; each later turn is scheduled by the one before it.
// The run belongs to nobody: when the lines are used up, it commits, posts again and deletes
// itself.
void postSyncIndicator()
{
    NotificationCenter::defaultCenter().post(NotificationNames::SyncIndicator, nullptr,
                                             {{QStringLiteral("boolValue"), true}});
}

} // namespace

int TaskPasteRunner::taskCount(const QStringList &lines)
{
    return int(std::count_if(lines.cbegin(), lines.cend(),
                             [](const QString &line) { return !line.isEmpty(); }));
}

TaskPasteRunner *TaskPasteRunner::start(JVData &data, const QStringList &lines)
{
    postSyncIndicator();
    auto *run = new TaskPasteRunner(data, lines);
    run->addNext();
    return run;
}

TaskPasteRunner::TaskPasteRunner(JVData &data, QStringList lines)
    : m_data(&data)
    , m_lines(std::move(lines))
{}

void TaskPasteRunner::addNext()
{
    // Empty lines are passed without a pause; a pause follows each added line but the last.
    while (m_next < m_lines.size() && m_lines.at(m_next).isEmpty())
        ++m_next;
    // Reached in a turn of its own after the last line, or at once inside start when every line is
    // empty. Since start still returns the pointer then, the object goes through deleteLater and
    // not a direct delete.
    if (m_next >= m_lines.size() || !m_data) {
        StoreWriter::shared().commit();
        postSyncIndicator();
        deleteLater();
        return;
    }
    const QString title = m_lines.at(m_next++);
    const JVData &data = *m_data;
    const std::optional<QDateTime> &selected = data.viewState().selectedDate();
    const std::optional<QDateTime> day = selected ? selected : data.currentDate();
    StoreWriter::shared().addTaskInCurrentList(title, data.currentList(),
                                               viewCode(data.currentView()), day);
    // m_next is already past the added line: for "a", "", "b" it is 1 after "a" (wait 1.0) and 3
    // after "b" (0.0).
    const bool last = m_next >= m_lines.size();
    PerformScheduler::shared().perform(this, PerformNames::addNextPastedTask, last ? 0.0 : 1.0,
                                       [this] { addNext(); });
}

} // namespace jv
