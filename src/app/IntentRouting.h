// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace jv {

// The handlers of the application's intents (asked for over the session bus and from the
// command line), one per intent class.
enum class IntentHandlerKind {
    OpenList,
    GetTask,
    EditTask,
    CreateTask,
    RunQuickAction,
    DeleteTask,
};

// `application:handlerForIntent:` and what an intent opens in this program. Only the intent
// that opens a list shows anything: its answer is a list activity, continued through the same
// path as any other activity (checked, stored under "HandOffDict", then shown by the main
// window). The other intents are answered by their handlers and open nothing here.
namespace IntentRouting {

// The handler for an intent class ("OpenListIntent", ...), matched exactly; none for any other.
std::optional<IntentHandlerKind> handlerForIntent(const QString &intentClass);
// The handler's class name ("OpenListIntentHandler", ...).
QString handlerClassName(IntentHandlerKind kind);
// Whether the intent's answer opens something in the main window.
bool opensWindow(IntentHandlerKind kind);
// The user info of the list activity the open-list intent answers with: "list" when it names
// a list, "view" (view state + 10) when it names a view of the main window. A view it does not
// name, or one the window does not have, is left out: the window then keeps its view.
QVariantMap openListActivity(const std::optional<QString> &listIdentifier, std::optional<int> view);

} // namespace IntentRouting

// Hands an open-list intent's answer to the open requests' activity continuation. False when
// nothing was opened (no list and no view, or the continuation refused the record).
bool routeOpenListIntent(const std::optional<QString> &listIdentifier, std::optional<int> view);

} // namespace jv
