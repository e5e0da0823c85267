// SPDX-License-Identifier: GPL-3.0-or-later

#include "IntentHandlers.h"

#include "actions/JVAction.h"
#include "actions/JVQuickAction.h"
#include "itemstore/JVDB.h"
#include "itemstore/PerformScheduler.h"
#include "itemstore/QuickActionTitles.h"
#include "itemstore/TaskDetailServices.h"
#include "model/JVUser.h"
#include "model/OutsideText.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "storewriter/IntentTasks.h"
#include "storewriter/StoreWriter.h"

#include <QCoreApplication>
#include <QUuid>

#include <memory>

namespace jv {

namespace {

// The texts an intent hands over, together: refused whole when the store would not read the
// task back.
bool textsFit(const QVariantMap &intent)
{
    QStringList texts;
    for (const char *name : {"title", "notes"}) {
        if (const std::optional<QString> text =
                IntentParameters::string(intent, QString::fromLatin1(name)))
            texts << *text;
    }
    if (const std::optional<QStringList> titles =
            IntentParameters::strings(intent, QStringLiteral("subtasks")))
        texts << *titles;
    return OutsideText::fits(texts);
}

const QString kTask = QStringLiteral("task");
const QString kList = QStringLiteral("list");
const QString kTitle = QStringLiteral("title");

QString intentText(const char *text)
{
    return QCoreApplication::translate("Intents", text);
}

// A quick action's shown title: its own, else the descriptions of its steps.
QString displayTitle(const QVariantMap &quickAction)
{
    const QVariant own = quickAction.value(kTitle);
    if (own.typeId() == QMetaType::QString && !own.toString().isEmpty())
        return own.toString();
    return QuickActionTitles::shared().stepDescriptions(quickAction);
}

std::optional<QVariantMap> quickActionOfIntent(const QVariantMap &intent)
{
    return JVDB::shared().quickActionWithTitle(
        IntentParameters::string(intent, QStringLiteral("quickAction")).value_or(QString()));
}

} // namespace

// --- the frame

IntentHandler::IntentHandler(int retryLimit, QObject *parent)
    : QObject(parent)
    , m_retryLimit(retryLimit)
{}

void IntentHandler::handle(const QVariantMap &intent, Completion completion)
{
    if (m_completionHandler)
        answer(IntentResponse::withCode(IntentResponseCode::Failure));
    PerformScheduler::shared().cancel(this, kRetryAction);
    m_completionHandler = std::move(completion);
    m_actionTryCount = 0;
    begin(intent);
    attempt(intent);
}

void IntentHandler::intentAction(const QVariantMap &intent)
{
    attempt(intent);
}

void IntentHandler::answer(const IntentResponse &response)
{
    const Completion completion = std::move(m_completionHandler);
    m_completionHandler = nullptr;
    if (!completion)
        return;
    completion(response);
    emit answered();
}

void IntentHandler::miss(const QVariantMap &intent)
{
    if (m_actionTryCount >= m_retryLimit) {
        answer(answerAtLimit());
        return;
    }
    ++m_actionTryCount;
    const QPointer<IntentHandler> self(this);
    PerformScheduler::shared().perform(this, kRetryAction, 1.0, [self, intent] {
        if (self)
            self->intentAction(intent);
    });
}

void IntentHandler::followUpAfterChange(bool runQueuedEdits)
{
    if (runQueuedEdits)
        JVAction::shared().runActionForce(false);
    // The answer says "done": the edit is in the record of left edits before it goes, so a
    // program killed before the run still has it at its next start.
    JVAction::shared().storeLeftActionItems();
    JVDB *store = &JVDB::shared();
    PerformScheduler::shared().perform(store, PerformNames::finalizeOtherJobsAction, 0.0,
                                       [store] { store->finalizeOtherJobsAction(); });
}

std::optional<JVItem> IntentHandler::findTask(const QVariantMap &intent)
{
    const std::optional<QString> identifier = IntentParameters::string(intent, kTask);
    if (!identifier || identifier->isEmpty())
        return std::nullopt;
    for (const JVItem &item : JVDB::shared().tasksArray()) {
        // The task with the edits still queued laid over it: an edit made from the published
        // copy alone would be made on notes that leave out an earlier intent's lines.
        if (item.isTask && !item.isFutureRecurring && item.externalIdentifier == *identifier)
            return JVAction::shared().overlayActionItems({item}).constFirst();
    }
    return std::nullopt;
}

// --- get tasks

GetTaskIntentHandler::GetTaskIntentHandler(QObject *parent)
    : IntentHandler(3, parent)
{}

QList<JVItem> GetTaskIntentHandler::selection(const QVariantMap &intent)
{
    const auto type =
        ShortcutsGetTaskType(IntentParameters::enumeration(intent, QStringLiteral("type"), 4));
    const auto completed = ShortcutsIsCompleted(
        IntentParameters::enumeration(intent, QStringLiteral("isCompleted"), 3));
    const auto subtasks = ShortcutsHasSubtasks(
        IntentParameters::enumeration(intent, QStringLiteral("hasSubtasks"), 4));

    QList<JVItem> candidates;
    JVDB &store = JVDB::shared();
    switch (type) {
    case ShortcutsGetTaskType::All:
    case ShortcutsGetTaskType::Title: {
        const std::optional<QString> title = IntentParameters::string(intent, kTitle);
        if (type == ShortcutsGetTaskType::Title && (!title || title->isEmpty()))
            break;
        for (const JVItem &item : store.tasksArray()) {
            if (!item.isTask || item.isFutureRecurring)
                continue;
            if (type == ShortcutsGetTaskType::All || item.title == *title)
                candidates << item;
        }
        break;
    }
    case ShortcutsGetTaskType::List: {
        const std::optional<QString> list = IntentParameters::string(intent, kList);
        if (!list || list->isEmpty())
            break;
        if (const std::optional<QList<JVItem>> tasks = store.tasksForListIdentifier(*list)) {
            for (const JVItem &item : *tasks)
                if (item.isTask)
                    candidates << item;
        }
        break;
    }
    case ShortcutsGetTaskType::Unknown:
        break;
    }

    QList<JVItem> kept;
    for (const JVItem &item : std::as_const(candidates)) {
        if ((completed == ShortcutsIsCompleted::Completed && !item.isCompleted) ||
            (completed == ShortcutsIsCompleted::NotCompleted && item.isCompleted))
            continue;
        const auto any = [&item](auto predicate) {
            return std::any_of(item.subtasks.cbegin(), item.subtasks.cend(), predicate);
        };
        bool passes = true;
        switch (subtasks) {
        case ShortcutsHasSubtasks::HasSubtasks:
            passes = !item.subtasks.isEmpty();
            break;
        case ShortcutsHasSubtasks::HasCompletedSubtasks:
            passes = any([](const Subtask &s) { return s.completed; });
            break;
        case ShortcutsHasSubtasks::HasIncompleteSubtasks:
            passes = any([](const Subtask &s) { return !s.completed; });
            break;
        case ShortcutsHasSubtasks::Unknown:
            break;
        }
        if (passes)
            kept << item;
    }
    return kept;
}

void GetTaskIntentHandler::attempt(const QVariantMap &intent)
{
    const QList<JVItem> tasks = selection(intent);
    if (tasks.isEmpty()) {
        miss(intent);
        return;
    }
    IntentResponse response = IntentResponse::withCode(IntentResponseCode::Success);
    response.tasks = QList<ShortcutsTask>();
    for (const JVItem &task : tasks)
        response.tasks->append(ShortcutsTask::forItem(task));
    answer(response);
}

IntentResponse GetTaskIntentHandler::answerAtLimit() const
{
    IntentResponse response = IntentResponse::withCode(IntentResponseCode::Success);
    response.tasks = QList<ShortcutsTask>();
    return response;
}

// --- edit

EditTaskIntentHandler::EditTaskIntentHandler(QObject *parent)
    : IntentHandler(3, parent)
{}

void EditTaskIntentHandler::attempt(const QVariantMap &intent)
{
    if (!textsFit(intent)) {
        answer(IntentResponse::failure(OutsideText::tooLongMessage()));
        return;
    }
    const std::optional<JVItem> found = findTask(intent);
    if (!found) {
        miss(intent);
        return;
    }
    JVAction &engine = JVAction::shared();
    const auto task = std::make_shared<JVItem>(*found);
    bool changed = false;
    bool completing = false;

    if (const std::optional<int> completed =
            IntentParameters::zeroOrOne(intent, QStringLiteral("isCompleted"));
        completed && bool(*completed) != task->isCompleted) {
        // Queued before the answer, so that "done" is answered for a completion kept on disk.
        engine.completeTaskAtOnce(task, bool(*completed));
        changed = true;
        completing = bool(*completed);
    }
    if (const std::optional<QString> title = IntentParameters::string(intent, kTitle);
        title && !title->isEmpty()) {
        engine.changeTitle(*task, *title);
        changed = true;
    }
    const auto dateOf = [&intent](const char *name) -> std::optional<QDateTime> {
        const std::optional<calstore::DateComponents> components =
            IntentParameters::dateComponents(intent, QString::fromLatin1(name));
        if (!components)
            return std::nullopt;
        const QDateTime date = components->toDateTime();
        return date.isValid() ? std::optional<QDateTime>(date) : std::nullopt;
    };
    if (const std::optional<QDateTime> due = dateOf("dueDate")) {
        engine.changeDueDate(*task, due, true, true);
        changed = true;
    }
    if (const std::optional<QDateTime> start = dateOf("startDate")) {
        engine.changeStartDate(*task, *start);
        changed = true;
    }
    if (const std::optional<QDateTime> alert = dateOf("alertDate")) {
        engine.changeAlertDate(*task, alert, false);
        changed = true;
    }
    if (const std::optional<int> priority = editPriority(IntentParameters::enumeration(
            intent, QStringLiteral("priority"), kShortcutsPriorityCount));
        priority && *priority != task->priority) {
        engine.changePriority(*task, *priority);
        changed = true;
    }
    if (const std::optional<QString> location =
            IntentParameters::string(intent, QStringLiteral("location"));
        location && !location->isEmpty()) {
        if (const std::optional<SavedLocation> saved =
                TaskDetailServices::savedLocationWithTitle(*location)) {
            engine.changeLocation(*task, TaskDetailServices::locationAlarm(*saved, *location));
            changed = true;
        }
    }
    if (const std::optional<QStringList> titles =
            IntentParameters::strings(intent, QStringLiteral("subtasks"))) {
        const std::optional<bool> replace =
            IntentParameters::boolean(intent, QStringLiteral("replaceSubtasks"));
        if (!titles->isEmpty()) {
            QList<Subtask> subtasks;
            if (replace && !*replace)
                subtasks = task->subtasks;
            for (const QString &title : OutsideText::subtaskTitles(*titles))
                subtasks.append(Subtask(title, false));
            engine.changeSubtasks(*task, subtasks);
            changed = true;
        } else if (replace && *replace) {
            engine.changeSubtasks(*task, {});
            changed = true;
        }
    }
    if (const std::optional<QString> notes =
            IntentParameters::string(intent, QStringLiteral("notes"))) {
        const bool replace =
            IntentParameters::boolean(intent, QStringLiteral("replaceNotes")).value_or(false);
        const QString text = OutsideText::notes(*notes);
        const QString base = replace ? QString() : task->realNotes;
        // Appended text starts on a line of its own.
        const QString updated = base.isEmpty() || text.isEmpty()
                                    ? QString(base + text)
                                    : QString(base + QLatin1Char('\n') + text);
        if (updated != task->realNotes) {
            engine.changeNotes(*task, updated);
            changed = true;
        }
    }

    // A completion's own commit, due at once, writes it and every other edit queued with it;
    // a run asked for now would come first and leave the completion to a later run.
    if (changed)
        followUpAfterChange(!completing);
    IntentResponse response = IntentResponse::withCode(IntentResponseCode::Success);
    response.task = ShortcutsTask::forItem(*task);
    answer(response);
}

IntentResponse EditTaskIntentHandler::answerAtLimit() const
{
    return IntentResponse::withCode(IntentResponseCode::Failure);
}

// --- create

CreateTaskIntentHandler::CreateTaskIntentHandler(QObject *parent)
    : IntentHandler(1, parent)
{}

void CreateTaskIntentHandler::begin(const QVariantMap &intent)
{
    (void)intent;
    m_uid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

void CreateTaskIntentHandler::attempt(const QVariantMap &intent)
{
    if (!textsFit(intent)) {
        answer(IntentResponse::failure(OutsideText::tooLongMessage()));
        return;
    }
    IntentTaskRequest request;
    request.uid = m_uid;
    request.title = IntentParameters::string(intent, kTitle).value_or(QStringLiteral("Task"));
    if (const std::optional<QString> list = IntentParameters::string(intent, kList)) {
        for (const List &candidate : JVDB::shared().listsArray()) {
            if (candidate.identifier == *list) {
                request.list = candidate;
                break;
            }
        }
    }
    request.priority = IntentTasks::storePriority(
        IntentParameters::enumeration(intent, QStringLiteral("priority"), kShortcutsPriorityCount));
    if (const std::optional<QString> notes =
            IntentParameters::string(intent, QStringLiteral("notes")))
        request.notes = OutsideText::notes(*notes);
    request.due = IntentParameters::dateComponents(intent, QStringLiteral("dueDate"));
    request.start = IntentParameters::dateComponents(intent, QStringLiteral("startDate"));
    request.alert = IntentParameters::dateComponents(intent, QStringLiteral("alertDate"));
    request.location = IntentParameters::string(intent, QStringLiteral("location"));
    if (const std::optional<QStringList> titles =
            IntentParameters::strings(intent, QStringLiteral("subtasks")))
        request.subtasks = OutsideText::subtaskTitles(*titles);

    const QPointer<CreateTaskIntentHandler> self(this);
    StoreWriter::shared().addTaskFromIntent(
        request, [self, intent](bool success, const QString &identifier, const QString &title) {
            if (self)
                self->finishCreateTask(success, identifier, title, intent);
        });
}

void CreateTaskIntentHandler::finishCreateTask(bool success, const QString &identifier,
                                               const QString &title, const QVariantMap &intent)
{
    if (!success) {
        miss(intent);
        return;
    }
    followUpAfterChange(false);
    IntentResponse response = IntentResponse::withCode(IntentResponseCode::Success);
    response.task = ShortcutsTask::forIdentifier(identifier, title);
    answer(response);
}

IntentResponse CreateTaskIntentHandler::answerAtLimit() const
{
    return IntentResponse::withCode(IntentResponseCode::Failure);
}

// --- run a quick action

RunQuickActionIntentHandler::RunQuickActionIntentHandler(QObject *parent)
    : IntentHandler(5, parent)
{}

void RunQuickActionIntentHandler::attempt(const QVariantMap &intent)
{
    const std::optional<JVItem> found = findTask(intent);
    if (!found) {
        miss(intent);
        return;
    }
    const std::optional<QVariantMap> quickAction = quickActionOfIntent(intent);
    if (!quickAction) {
        answer(IntentResponse::failure(intentText("Not Found")));
        return;
    }
    const QVariantMap expanded = JVQuickAction::expandPromptActions(*quickAction, nullptr);
    const int kind = JVQuickAction::promptText(expanded).kind;
    QVariantMap prepared = expanded;
    QString answerText;
    if (kind == JVQuickAction::AskChoice) {
        const std::optional<qint64> index =
            IntentParameters::integer(intent, QStringLiteral("promptSelection"));
        const QList<QVariantMap> choices = JVQuickAction::promptChoices(expanded);
        if (!index || *index < 0 || *index >= choices.size()) {
            miss(intent);
            return;
        }
        prepared = JVQuickAction::applyPromptSelection(expanded, choices.at(qsizetype(*index)));
    } else if (kind > 0) {
        const std::optional<QString> text =
            IntentParameters::string(intent, QStringLiteral("promptText"));
        if (!text) {
            miss(intent);
            return;
        }
        answerText = *text;
    }
    const auto task = std::make_shared<JVItem>(*found);
    const QPointer<RunQuickActionIntentHandler> self(this);
    JVQuickAction::runActions(prepared, task, answerText, QuickActionContext(), [self, task] {
        if (self)
            self->finishRunQuickAction(*task);
    });
}

void RunQuickActionIntentHandler::finishRunQuickAction(const JVItem &task)
{
    followUpAfterChange(true);
    IntentResponse response = IntentResponse::withCode(IntentResponseCode::Success);
    response.task = ShortcutsTask::forItem(task);
    answer(response);
}

IntentResponse RunQuickActionIntentHandler::answerAtLimit() const
{
    return IntentResponse::failure(intentText("Something went wrong."));
}

// --- delete

DeleteTaskIntentHandler::DeleteTaskIntentHandler(QObject *parent)
    : IntentHandler(1, parent)
{}

void DeleteTaskIntentHandler::attempt(const QVariantMap &intent)
{
    const std::optional<JVItem> task = findTask(intent);
    if (!task) {
        miss(intent);
        return;
    }
    JVAction &engine = JVAction::shared();
    // Keeps the per-item data and holds the attachments, so undo restores both; the
    // attachments go only once the deletion can no longer be undone.
    engine.prepareUndoDelete(*task);
    JVUser &user = JVUser::shared();
    const QVariant data = user.object(SettingsKey::jorvaneData);
    if (data.typeId() == QMetaType::QVariantMap &&
        data.toMap().contains(task->externalIdentifier)) {
        QVariantMap entries = data.toMap();
        entries.remove(task->externalIdentifier);
        user.setValue(SettingsKey::jorvaneData, entries);
    }
    engine.deleteItem(*task);
    JVDB::shared().removeItem(*task);
    followUpAfterChange(true);
    answer(IntentResponse::withCode(IntentResponseCode::Success));
}

IntentResponse DeleteTaskIntentHandler::answerAtLimit() const
{
    return IntentResponse::withCode(IntentResponseCode::Failure);
}

// --- open a list

IntentResponse handleOpenList(const QVariantMap &intent, const OpenListRoute &continueActivity)
{
    const std::optional<QString> list = IntentParameters::string(intent, kList);
    const int view =
        IntentParameters::enumeration(intent, QStringLiteral("view"), kShortcutsListViewCount);
    IntentResponse response = IntentResponse::withCode(IntentResponseCode::ContinueInApp);
    if (list && !list->isEmpty())
        response.userActivity.insert(kList, *list);
    response.userActivity.insert(QStringLiteral("view"), listActivityViewCode(view));
    if (continueActivity)
        continueActivity(list && !list->isEmpty() ? list : std::nullopt,
                         viewStateForListView(view));
    return response;
}

// --- options

namespace IntentOptions {

QVariantList listOptions()
{
    QVariantList options;
    for (const List &list : JVDB::shared().listsArray()) {
        if (!list.identifier)
            continue;
        options << QVariantMap{
            {QStringLiteral("identifier"), *list.identifier},
            {QStringLiteral("displayString"), list.title.value_or(QStringLiteral("List"))}};
    }
    return options;
}

QVariantList quickActionOptions()
{
    QVariantList options;
    for (const QVariantMap &quickAction : JVDB::shared().quickActions()) {
        const QString title = displayTitle(quickAction);
        if (title.isEmpty())
            continue;
        const int kind =
            JVQuickAction::promptText(JVQuickAction::expandPromptActions(quickAction, nullptr))
                .kind;
        const QString mark = kind == JVQuickAction::AskChoice ? QStringLiteral("[S]")
                             : kind > 0                       ? QStringLiteral("[I]")
                                                              : QString();
        options << QVariantMap{
            {QStringLiteral("identifier"),
             QString(mark + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper())},
            {QStringLiteral("displayString"), title}};
    }
    return options;
}

QVariantList promptSelectionOptions(const QVariantMap &intent)
{
    const std::optional<JVItem> task = IntentHandler::findTask(intent);
    const std::optional<QVariantMap> quickAction = quickActionOfIntent(intent);
    if (!quickAction)
        return {};
    const QVariantMap expanded = JVQuickAction::expandPromptActions(*quickAction, nullptr);
    if (JVQuickAction::promptText(expanded).kind != JVQuickAction::AskChoice)
        return {};
    QVariantList options;
    const QList<QVariantMap> choices = JVQuickAction::promptChoices(expanded);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        options << QVariantMap{{QStringLiteral("identifier"), QString::number(i)},
                               {QStringLiteral("displayString"),
                                JVQuickAction::choiceTitle(choices.at(i), task ? &*task : nullptr)},
                               {QStringLiteral("actionIndex"), QVariant(int(i))}};
    }
    return options;
}

} // namespace IntentOptions

} // namespace jv
