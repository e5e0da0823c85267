// SPDX-License-Identifier: GPL-3.0-or-later

// The URL action "smartadd": one task from a text with the Smart Add rules applied, handed to
// the edit transactions as a new task.

#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/SmartAddServices.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "storewriter/StoreWriter.h"
#include "storewriter/StoreWriterLog.h"
#include "storewriter/StoreWriterSupport.h"

namespace jv {

using namespace EditSupport;

namespace {

std::optional<calstore::Calendar> listWithTitle(const QString &title)
{
    return JVDB::shared().remindersCalendarWithTitle(title);
}

} // namespace

void StoreWriter::smartAddFromURL(const QString &text, bool defaultDueDate,
                                  CreatedTaskCompletion completion)
{
    // Any program or web page can send this text: it is cut to the length of a title.
    const QString capped = UrlSchemeTasks::smartAddText(text);
    if (capped.size() < text.size())
        qCWarning(lcStoreWriter, "URL action \"smartadd\": a text of %lld characters is cut to %d",
                  qlonglong(text.size()), UrlSchemeTasks::kMaxTitleLength);
    addTasksFromText(
        capped,
        {.list = JVDB::shared().defaultCalendarForNewTasks(), .defaultDueDate = defaultDueDate},
        std::move(completion));
}

void StoreWriter::applySmartAddRule(const SmartAddScanResult &scan, SmartAddState &state)
{
    SmartAddApplication::applyRule(scan, state, listWithTitle);
}

void StoreWriter::addTasksFromText(const QString &text, const TasksFromTextOptions &options,
                                   CreatedTaskCompletion completion)
{
    const std::optional<calstore::Calendar> &list = options.list;
    const QString &titleSuffix = options.titleSuffix;
    const QString &notes = options.notes;
    const int priority = options.priority;
    const bool defaultDueDate = options.defaultDueDate;
    const std::optional<QDateTime> &simpleDate = options.simpleDate;
    const std::optional<QDateTime> &startDate = options.startDate;
    const std::optional<QDateTime> &alertDate = options.alertDate;
    if (!store())
        return;
    JVDB &itemStore = JVDB::shared();
    itemStore.markDirectWrite();

    SmartAddState state;
    state.text = text;
    state.list = list;
    state.notes = notes;
    SmartAddApplication::run(state, SmartAddApplication::storedRules(), listWithTitle);

    const QDateTime now = Clock::currentDateTime();
    JVItem item;
    item.identifier = newUuidString();
    item.externalIdentifier = item.identifier;
    if (state.list) {
        item.calendarJVIdentifier =
            itemStore.listIdentifierForCalendarIdentifier(state.list->calendarIdentifier)
                .value_or(QString());
        item.calendarTitle = state.list->title;
    }
    item.isTask = true;
    item.creationDate =
        double(now.toMSecsSinceEpoch()) / 1000.0 - double(kReferenceDateUnixSeconds);
    item.creationDateInt = qint64(item.creationDate);

    EditTransactionServices &edits = EditTransactionServices::shared();
    edits.assignDefaultList(item);
    SmartAddServices &smartAdd = SmartAddServices::shared();
    if (defaultDueDate) {
        if (const std::optional<QDateTime> today = JVData::shared().today())
            smartAdd.applyNewTaskDefaultDue(*today, now, item);
    }
    if (simpleDate)
        edits.changeDateSimple(item, *simpleDate);
    if (startDate)
        edits.changeStartDateInt(item, toReferenceSeconds(*startDate));
    if (alertDate)
        edits.changeAlertDate(item, alertDate);
    if (!state.notes.isEmpty())
        edits.changeNotes(item, state.notes);
    if (priority != 0)
        edits.changePriority(item, priority);
    for (const QVariantMap &rule : std::as_const(state.recordedRules))
        smartAdd.applySmartAddResults(rule, item);

    // What the cut words leave at the ends (a space before a cut word at the end) is no part of
    // the title.
    const QString title =
        (titleSuffix.isEmpty() ? state.text : state.text + QLatin1Char(' ') + titleSuffix)
            .trimmed();
    item.title = title;
    const QString identifier = edits.addNewTask(item, title);
    itemStore.upsertItem(item);

    // A task that was not saved is reported as not created, without the adding sound.
    if (identifier.isEmpty()) {
        if (completion)
            completion(false, QString());
        return;
    }
    if (JVUser::shared().boolValue(SettingsKey::sound2))
        NotificationServices::shared().soundEffect(2);
    if (completion)
        completion(true, identifier);
}

} // namespace jv
