// SPDX-License-Identifier: GPL-3.0-or-later

#include "EditServices.h"

#include "ChecklistNotes.h"
#include "JVItem.h"
#include "ServiceRegistry.h"

namespace jv {

namespace {
// Hands out the process-wide edit services and supplies a fallback that alters only the record.
// shared() and install() go through one registry, built on first use. The fallback rebuilds notes
// whenever realNotes or the subtasks change.
ServiceRegistry<EditServices, DefaultEditServices> &registry()
{
    static ServiceRegistry<EditServices, DefaultEditServices> instance("jv.model", "EditServices");
    return instance;
}
} // namespace

EditServices &EditServices::shared()
{
    return registry().get();
}

void EditServices::install(std::shared_ptr<EditServices> services)
{
    registry().install(std::move(services));
}

void DefaultEditServices::changeTitle(JVItem &item, const QString &title)
{
    item.title = title;
}

void DefaultEditServices::changeNotes(JVItem &item, const QString &realNotes)
{
    item.realNotes = realNotes;
    // Uses the item's current subtasks, so their checklist lines survive a change of the text.
    item.notes = ChecklistNotes::writtenNotes(realNotes, item.subtasks);
}

void DefaultEditServices::changeSubtasks(JVItem &item, const QList<Subtask> &subtasks)
{
    item.subtasks = subtasks;
    item.notes = ChecklistNotes::writtenNotes(item.realNotes, subtasks);
}

} // namespace jv
