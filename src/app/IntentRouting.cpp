// SPDX-License-Identifier: GPL-3.0-or-later

#include "IntentRouting.h"

#include "OpenRequests.h"

#include "model/ViewKind.h"

#include <array>
#include <utility>

namespace jv {

namespace {

// Maps intent class names to handler kinds and handler class names through one table, and turns an
// open-list request into the activity that OpenRequests continues. routeOpenListIntent builds the
// user info with openListActivity and passes it on only when it holds something. The lookups keep
// no state.
struct Route
{
    const char *intentClass;
    const char *handlerClass;
    IntentHandlerKind kind;
};

// Tested in this order.
constexpr std::array<Route, 6> kRoutes = {{
    {"OpenListIntent", "OpenListIntentHandler", IntentHandlerKind::OpenList},
    {"GetTaskIntent", "GetTaskIntentHandler", IntentHandlerKind::GetTask},
    {"EditTaskIntent", "EditTaskIntentHandler", IntentHandlerKind::EditTask},
    {"CreateTaskIntent", "CreateTaskIntentHandler", IntentHandlerKind::CreateTask},
    {"RunQuickActionIntent", "RunQuickActionIntentHandler", IntentHandlerKind::RunQuickAction},
    {"DeleteTaskIntent", "DeleteTaskIntentHandler", IntentHandlerKind::DeleteTask},
}};

constexpr int kActivityViewOffset = 10;

bool isWindowView(int view)
{
    // Two separate closed ranges of view codes count; a code between or outside them is rejected.
    // Both rely on the numeric order of ViewKind.
    return (view >= viewCode(ViewKind::List) && view <= viewCode(ViewKind::Month)) ||
           (view >= viewCode(ViewKind::BoardByDate) && view <= viewCode(ViewKind::BoardByTag));
}

} // namespace

namespace IntentRouting {

std::optional<IntentHandlerKind> handlerForIntent(const QString &intentClass)
{
    for (const Route &route : kRoutes)
        if (intentClass == QLatin1String(route.intentClass))
            return route.kind;
    return std::nullopt;
}

QString handlerClassName(IntentHandlerKind kind)
{
    for (const Route &route : kRoutes)
        if (route.kind == kind)
            return QString::fromLatin1(route.handlerClass);
    // A kind without a row in the table gives an empty name.
    return {};
}

bool opensWindow(IntentHandlerKind kind)
{
    return kind == IntentHandlerKind::OpenList;
}

QVariantMap openListActivity(const std::optional<QString> &listIdentifier, std::optional<int> view)
{
    QVariantMap userInfo;
    if (listIdentifier && !listIdentifier->isEmpty())
        userInfo.insert(QStringLiteral("list"), *listIdentifier);
    // The range is tested on the plain code and the offset added afterwards, so an accepted code 2
    // would be written as 12.
    if (view && isWindowView(*view))
        userInfo.insert(QStringLiteral("view"), *view + kActivityViewOffset);
    return userInfo;
}

} // namespace IntentRouting

bool routeOpenListIntent(const std::optional<QString> &listIdentifier, std::optional<int> view)
{
    const QVariantMap userInfo = IntentRouting::openListActivity(listIdentifier, view);
    // An empty map means neither a usable list nor a usable view was given, so the continuation is
    // not called.
    if (userInfo.isEmpty())
        return false;
    return OpenRequests::shared().continueUserActivity(userInfo);
}

} // namespace jv
