// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "intents/IntentTypes.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jv {

// The handlers of the application's intents. Every request gets a fresh handler. Five share one
// frame: the handler keeps the caller's completion, makes an attempt at once and, while the
// data it needs is not there yet (the item store has not fetched), tries again 1.0 s later, up
// to its retry limit, before it gives its answer at the limit. Handlers read the item store,
// change tasks only through the edit transactions and the quick-action runner, and then commit
// at once. Main thread.
class IntentHandler : public QObject
{
    Q_OBJECT

public:
    using Completion = std::function<void(const IntentResponse &)>;

    // The retry's name among the delayed performs.
    static inline const QString kRetryAction = QStringLiteral("intentAction:");

    // A request: an earlier request still waiting on this handler is answered `failure` first.
    void handle(const QVariantMap &intent, Completion completion);
    // One attempt with the intent (the retry's entry).
    void intentAction(const QVariantMap &intent);

    int actionTryCount() const { return m_actionTryCount; }
    int retryLimit() const { return m_retryLimit; }
    bool isWaiting() const { return bool(m_completionHandler); }

    // The first task of the item store whose external identifier is the intent's "task"
    // (exactly); events and future occurrences are never found.
    static std::optional<JVItem> findTask(const QVariantMap &intent);

signals:
    // The request was answered; the handler may go.
    void answered();

protected:
    IntentHandler(int retryLimit, QObject *parent);

    // A new request begins (before its first attempt).
    virtual void begin(const QVariantMap &intent) { (void)intent; }
    virtual void attempt(const QVariantMap &intent) = 0;
    virtual IntentResponse answerAtLimit() const = 0;

    void answer(const IntentResponse &response);
    // Nothing usable yet: try again after 1.0 s, or give the answer at the limit.
    void miss(const QVariantMap &intent);
    // After the edits of a request: commit now, then the item store's follow-up jobs.
    static void followUpAfterChange(bool runQueuedEdits);

private:
    Completion m_completionHandler;
    int m_actionTryCount = 0;
    const int m_retryLimit;
};

// Every task, a list's tasks or the tasks of one title, narrowed by completion and subtasks.
class GetTaskIntentHandler : public IntentHandler
{
    Q_OBJECT
public:
    explicit GetTaskIntentHandler(QObject *parent = nullptr);
    // The tasks that pass the selection now, in the order of their source.
    static QList<JVItem> selection(const QVariantMap &intent);

protected:
    void attempt(const QVariantMap &intent) override;
    IntentResponse answerAtLimit() const override;
};

// Changes the fields the intent carries on one task.
class EditTaskIntentHandler : public IntentHandler
{
    Q_OBJECT
public:
    explicit EditTaskIntentHandler(QObject *parent = nullptr);

protected:
    void attempt(const QVariantMap &intent) override;
    IntentResponse answerAtLimit() const override;
};

// Writes one new reminder straight to the store. A request keeps one UID for all of its
// attempts, so a retry can never write a second task.
class CreateTaskIntentHandler : public IntentHandler
{
    Q_OBJECT
public:
    explicit CreateTaskIntentHandler(QObject *parent = nullptr);
    QString requestUid() const { return m_uid; }

protected:
    void begin(const QVariantMap &intent) override;
    void attempt(const QVariantMap &intent) override;
    IntentResponse answerAtLimit() const override;

private:
    void finishCreateTask(bool success, const QString &identifier, const QString &title,
                          const QVariantMap &intent);
    QString m_uid;
};

// Runs one of the user's quick actions on one task, with the answer to its prompt.
class RunQuickActionIntentHandler : public IntentHandler
{
    Q_OBJECT
public:
    explicit RunQuickActionIntentHandler(QObject *parent = nullptr);

protected:
    void attempt(const QVariantMap &intent) override;
    IntentResponse answerAtLimit() const override;

private:
    void finishRunQuickAction(const JVItem &task);
};

// Deletes one task through the edit transactions, undoable.
class DeleteTaskIntentHandler : public IntentHandler
{
    Q_OBJECT
public:
    explicit DeleteTaskIntentHandler(QObject *parent = nullptr);

protected:
    void attempt(const QVariantMap &intent) override;
    IntentResponse answerAtLimit() const override;
};

// The open-list intent: answered at once with the list activity (`continueInApp`), which
// `continueActivity` hands to the main window as Handoff does.
using OpenListRoute =
    std::function<bool(const std::optional<QString> &listIdentifier, std::optional<int> view)>;
IntentResponse handleOpenList(const QVariantMap &intent, const OpenListRoute &continueActivity);

// The values the Shortcuts app may offer for "list", "quickAction" and "promptSelection":
// dictionaries {"identifier", "displayString"} (and "actionIndex" for a prompt choice).
namespace IntentOptions {
QVariantList listOptions();
QVariantList quickActionOptions();
QVariantList promptSelectionOptions(const QVariantMap &intent);
} // namespace IntentOptions

} // namespace jv
