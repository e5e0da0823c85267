// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "intents/IntentHandlers.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QVariantMap>

#include <sys/types.h>

namespace jv {

// The application's intents on the session bus: `jorvane` owns "com.lumbrook.Jorvane3" and
// serves "/Intents" with the interface "com.lumbrook.Jorvane3.Intents1". Every method takes the
// intent's parameters as a dictionary (a{sv}) and answers, once its handler has, with the
// response dictionary {"code" 0 to 6, "result", "error", "userActivity"}; the three option
// lists answer arrays of {"identifier", "displayString"}. No method takes a path.
//
// Only the user who runs the program may call: every call's sender is checked by its uid
// (`GetConnectionUnixUser`) and refused with AccessDenied otherwise.
class IntentsService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.lumbrook.Jorvane3.Intents1")

public:
    static inline const QString kServiceName = QStringLiteral("com.lumbrook.Jorvane3");
    static inline const QString kObjectPath = QStringLiteral("/Intents");
    static inline const QString kInterface = QStringLiteral("com.lumbrook.Jorvane3.Intents1");

    // `ownerUid`: whose calls are served (the process's own user).
    explicit IntentsService(OpenListRoute openList, uid_t ownerUid, QObject *parent = nullptr);

    // Registers the object on `bus` and asks for `serviceName`; false (and logged) when the
    // name or the path is taken.
    bool registerOn(QDBusConnection bus, const QString &serviceName = kServiceName);

    // How many requests wait for their handler's answer.
    int waitingRequests() const { return m_waiting; }

public slots:
    QVariantMap OpenList(const QVariantMap &intent);
    QVariantMap GetTasks(const QVariantMap &intent);
    QVariantMap CreateTask(const QVariantMap &intent);
    QVariantMap EditTask(const QVariantMap &intent);
    QVariantMap RunQuickAction(const QVariantMap &intent);
    QVariantMap DeleteTask(const QVariantMap &intent);
    QVariantList ListOptions();
    QVariantList QuickActionOptions();
    QVariantList PromptSelectionOptions(const QVariantMap &intent);

private:
    bool callerAllowed();
    // Runs the handler; over the bus the reply is sent when it answers.
    QVariantMap run(IntentHandler *handler, const QVariantMap &intent);

    OpenListRoute m_openList;
    uid_t m_ownerUid;
    int m_waiting = 0;
};

} // namespace jv
