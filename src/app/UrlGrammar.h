// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "storewriter/UrlSchemeTasks.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

namespace jv {

// One query item of a "jorvane3" URL: its name and, when it had "=", its percent-decoded value
// ("+" stays a plus sign).
struct UrlQueryItem
{
    QString name;
    std::optional<QString> value;
};

// A "jorvane3" URL taken apart without normalising anything: the action (the host) keeps its
// letter case, so that actions are matched exactly.
struct ParsedUrl
{
    QString action;
    QString path;
    bool hasQuery = false;
    QList<UrlQueryItem> items;
};

// The actions of the scheme, in the order the dispatch compares them.
enum class UrlAction {
    Add,
    SmartAdd,
    Open,
    OpenAdd,
    OpenAddEvent,
    OpenGoals,
    OpenReports,
    OpenToday,
    OpenNext,
    OpenSearch,
    WidgetTheme,
    QuickAction,
    Template,
    SmartList,
    Task,
    Widget,
    Search,
    View,
    XCallback,
};

// The rules of the "jorvane3" URL scheme that need no window: taking a URL apart, reading its
// parameters and building what each action hands on.
namespace UrlGrammar {

inline constexpr const char *kScheme = "jorvane3";

// The URL of a text that begins exactly with "jorvane3://" and names an action; none for any
// other text (other schemes are never opened from here).
std::optional<ParsedUrl> parse(const QString &text);
// The action a host names, compared exactly (letter case included).
std::optional<UrlAction> actionForHost(const QString &host);

// `queryItemValue`: the value of the first item of that exact name; none when no item has the
// name or the first one has no value.
std::optional<QString> queryItemValue(const QString &name, const QList<UrlQueryItem> &items);
// A decimal integer parameter; none when absent or not an integer.
std::optional<qint64> queryNumber(const QString &name, const QList<UrlQueryItem> &items);
// "view" minus one; 0 when absent (so "view" 0 gives -1: the view stays as it is).
int viewState(const QList<UrlQueryItem> &items);

// The twelve parameters of "add".
UrlAddParameters addParameters(const QList<UrlQueryItem> &items);
// The prefill of "openadd": each of its sixteen keys that is present, unchanged.
QVariantMap openAddDictionary(const QList<UrlQueryItem> &items);
// What "view" opens: {"listIdentifier"}, else {"title"}, else {"section", "row"}; with "view".
QVariantMap viewDictionary(const QList<UrlQueryItem> &items);

// The import kind of an import action: 1 widget theme, 2 quick action, 3 template, 4 smart
// list; 0 for other actions.
int importKind(UrlAction action);

// Percent-encoding of a query value: everything but letters, digits, "-", ".", "_" and "~".
QString encodeQueryValue(const QString &text);

// The selected task named in an x-callback reply.
struct SelectedTask
{
    QString title;
    QString identifier;
};

// The x-callback reply: "x-success" with the task's title and identifier, or, without a
// selection, "x-error" with errorCode 44 and the message "No item selected".
QString callbackReply(const QString &success, const QString &error,
                      const std::optional<SelectedTask> &selected);

} // namespace UrlGrammar
} // namespace jv
