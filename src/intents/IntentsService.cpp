// SPDX-License-Identifier: GPL-3.0-or-later

#include "IntentsService.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QLoggingCategory>

#include <memory>

namespace jv {

// Offers the intents as D-Bus methods and also as plain calls within the program. Each method
// first asks `callerAllowed`; the task methods then pass a fresh handler to `run`, which answers
// whenever the handler completes, while opening a list and the option queries return their result
// directly. `registerOn` has to succeed before other programs can reach any of this.
Q_LOGGING_CATEGORY(lcIntents, "jv.intents")

IntentsService::IntentsService(OpenListRoute openList, uid_t ownerUid, QObject *parent)
    : QObject(parent)
    , m_openList(std::move(openList))
    , m_ownerUid(ownerUid)
{}

bool IntentsService::registerOn(QDBusConnection bus, const QString &serviceName)
{
    if (!bus.isConnected()) {
        qCWarning(lcIntents, "intents: no session bus: %s", qPrintable(bus.lastError().message()));
        return false;
    }
    // The object goes on the bus before the name is claimed, so whoever sees the name appear
    // already finds the object behind it.
    if (!bus.registerObject(kObjectPath, kInterface, this, QDBusConnection::ExportAllSlots)) {
        qCWarning(lcIntents, "intents: the object path %s is taken", qPrintable(kObjectPath));
        return false;
    }
    if (!bus.registerService(serviceName)) {
        qCWarning(lcIntents, "intents: the name %s is taken: %s", qPrintable(serviceName),
                  qPrintable(bus.lastError().message()));
        // Takes back the first step, so a failed registration leaves no object exported.
        bus.unregisterObject(kObjectPath);
        return false;
    }
    return true;
}

// A direct call has no D-Bus message and passes. For a bus call the bus itself is asked for the
// sender's user id; if that lookup fails, the call is refused as well.
bool IntentsService::callerAllowed()
{
    if (!calledFromDBus())
        return true;
    const QDBusReply<uint> uid = connection().interface()->serviceUid(message().service());
    if (uid.isValid() && uid.value() == m_ownerUid)
        return true;
    qCWarning(lcIntents, "intents: a call of %s from another user is refused",
              qPrintable(message().member()));
    // Once this error is sent, Qt D-Bus ignores the slot's return value, so the empty results the
    // methods return after a refusal never reach the caller.
    sendErrorReply(QDBusError::AccessDenied, QStringLiteral("Only the user who runs Jorvane may "
                                                            "ask it for intents."));
    return false;
}

QVariantMap IntentsService::run(IntentHandler *handler, const QVariantMap &intent)
{
    handler->setParent(this);
    // Counted before `handle`, because the completion may run inside that call and count down
    // again.
    ++m_waiting;
    const bool overBus = calledFromDBus();
    QDBusMessage request;
    QDBusConnection bus = overBus ? connection() : QDBusConnection(QString());
    if (overBus) {
        // Tells Qt not to send this slot's return value. The message and connection are copied
        // because the context is valid only during the call, while the answer may come after
        // several retries.
        setDelayedReply(true);
        request = message();
    }
    // A direct call (the program itself, tests) returns only an answer given at once.
    const auto immediate = std::make_shared<QVariantMap>();
    // Connected before `handle`, since the answer can come during it. `deleteLater` keeps the
    // handler alive until control is back in the event loop.
    connect(handler, &IntentHandler::answered, handler, &QObject::deleteLater);
    handler->handle(
        intent, [this, overBus, request, bus, immediate](const IntentResponse &response) mutable {
            --m_waiting;
            if (overBus)
                bus.send(request.createReply(QVariant(response.toMap())));
            else
                *immediate = response.toMap();
        });
    // Still empty if the handler is waiting for a retry. The completion shares ownership of the
    // map, so a late answer writes to valid memory, though a direct caller no longer sees it.
    return *immediate;
}

QVariantMap IntentsService::OpenList(const QVariantMap &intent)
{
    if (!callerAllowed())
        return {};
    // Needs no handler or delayed reply: the answer is ready on return and travels as the normal
    // return value.
    return handleOpenList(intent, m_openList).toMap();
}

QVariantMap IntentsService::GetTasks(const QVariantMap &intent)
{
    if (!callerAllowed())
        return {};
    // The handler is created only after the caller check, and `run` takes ownership of it.
    return run(new GetTaskIntentHandler, intent);
}

QVariantMap IntentsService::CreateTask(const QVariantMap &intent)
{
    if (!callerAllowed())
        return {};
    return run(new CreateTaskIntentHandler, intent);
}

QVariantMap IntentsService::EditTask(const QVariantMap &intent)
{
    if (!callerAllowed())
        return {};
    return run(new EditTaskIntentHandler, intent);
}

QVariantMap IntentsService::RunQuickAction(const QVariantMap &intent)
{
    if (!callerAllowed())
        return {};
    return run(new RunQuickActionIntentHandler, intent);
}

QVariantMap IntentsService::DeleteTask(const QVariantMap &intent)
{
    if (!callerAllowed())
        return {};
    return run(new DeleteTaskIntentHandler, intent);
}

QVariantList IntentsService::ListOptions()
{
    if (!callerAllowed())
        return {};
    return IntentOptions::listOptions();
}

QVariantList IntentsService::QuickActionOptions()
{
    if (!callerAllowed())
        return {};
    return IntentOptions::quickActionOptions();
}

QVariantList IntentsService::PromptSelectionOptions(const QVariantMap &intent)
{
    if (!callerAllowed())
        return {};
    return IntentOptions::promptSelectionOptions(intent);
}

} // namespace jv
