// SPDX-License-Identifier: GPL-3.0-or-later

#include "UrlGrammar.h"

#include <algorithm>

#include <array>
#include <utility>

namespace jv::UrlGrammar {

namespace {

// Decodes the bytes as UTF-8 and leaves "+" as it is, so a space has to arrive as "%20".
QString percentDecoded(QStringView text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

// Cuts the raw text at its separators first and decodes each piece afterwards, so an escaped
// separator stays part of its value: "add?title=a%26b&x" after the prefix gives the action "add",
// a title "a&b" and an item "x" without a value. Gives nothing for another scheme or an empty
// action.
std::optional<ParsedUrl> parse(const QString &text)
{
    const QString prefix = QString::fromLatin1(kScheme) + QStringLiteral("://");
    // The comparison is case-sensitive.
    if (!text.startsWith(prefix))
        return std::nullopt;
    const QStringView rest = QStringView(text).mid(prefix.size());
    // The action ends at the earliest of the three separators, or at the end of the text. In
    // "open?x=a/b" the slash is at 8 and the question mark at 4, so 4 wins.
    qsizetype hostEnd = rest.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0 && at < hostEnd)
            hostEnd = at;
    }
    ParsedUrl parsed;
    // Neither decoded nor put into lower case, so actionForHost sees it exactly as written.
    parsed.action = rest.left(hostEnd).toString();
    if (parsed.action.isEmpty())
        return std::nullopt;
    QStringView tail = rest.mid(hostEnd);
    // The fragment goes before the query is looked for; a "?" behind "#" therefore starts no
    // query.
    const qsizetype fragment = tail.indexOf(QLatin1Char('#'));
    if (fragment >= 0)
        tail = tail.left(fragment);
    const qsizetype question = tail.indexOf(QLatin1Char('?'));
    // Keeps its leading slash, and is empty when the query follows the action directly.
    parsed.path = percentDecoded(question >= 0 ? tail.left(question) : tail);
    if (question < 0)
        return parsed;
    // Set even for a bare "?" with nothing behind it, which leaves the items empty; that differs
    // from having no query at all.
    parsed.hasQuery = true;
    const QStringView query = tail.mid(question + 1);
    for (const QStringView part : query.split(QLatin1Char('&'))) {
        // Skips what "&&" or a trailing "&" leaves behind.
        if (part.isEmpty())
            continue;
        // Only the first "=" separates, so "notes=a=b" has the value "a=b".
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        UrlQueryItem item;
        // Without "=" the value stays unset, while "title=" gives an empty text; openAddDictionary
        // and queryItemValue treat the two differently.
        if (equals < 0) {
            item.name = percentDecoded(part);
        } else {
            item.name = percentDecoded(part.left(equals));
            item.value = percentDecoded(part.mid(equals + 1));
        }
        parsed.items.append(item);
    }
    return parsed;
}

// Matches the whole host, case included. The array's size has to grow with each row added.
std::optional<UrlAction> actionForHost(const QString &host)
{
    static const std::array<std::pair<const char *, UrlAction>, 19> actions = {{
        {"add", UrlAction::Add},
        {"smartadd", UrlAction::SmartAdd},
        {"open", UrlAction::Open},
        {"openadd", UrlAction::OpenAdd},
        {"openaddevent", UrlAction::OpenAddEvent},
        {"opengoals", UrlAction::OpenGoals},
        {"openreports", UrlAction::OpenReports},
        {"opentoday", UrlAction::OpenToday},
        {"opennext", UrlAction::OpenNext},
        {"opensearch", UrlAction::OpenSearch},
        {"wtheme", UrlAction::WidgetTheme},
        {"qa", UrlAction::QuickAction},
        {"template", UrlAction::Template},
        {"sl", UrlAction::SmartList},
        {"task", UrlAction::Task},
        {"widget", UrlAction::Widget},
        {"search", UrlAction::Search},
        {"view", UrlAction::View},
        {"x-callback-url", UrlAction::XCallback},
    }};
    for (const auto &[name, action] : actions)
        if (host == QLatin1String(name))
            return action;
    return std::nullopt;
}

// The first item of that name wins, even if a later one has a value. An absent item and one
// without "=" both give nothing, so a caller that must tell them apart has to walk the items
// itself.
std::optional<QString> queryItemValue(const QString &name, const QList<UrlQueryItem> &items)
{
    for (const UrlQueryItem &item : items)
        if (item.name == name)
            return item.value;
    return std::nullopt;
}

std::optional<qint64> queryNumber(const QString &name, const QList<UrlQueryItem> &items)
{
    return UrlSchemeTasks::integerValue(queryItemValue(name, items));
}

// URLs count views from 1 and the result counts from 0: "view=3" gives 2. A missing or unusable
// number gives 0, the same as "view=1", and "view=0" gives -1. The limits turn 5000 into 999.
int viewState(const QList<UrlQueryItem> &items)
{
    const std::optional<qint64> view = queryNumber(QStringLiteral("view"), items);
    if (!view)
        return 0;
    // Far-off numbers name no view; they are kept from overflowing.
    return int(std::clamp<qint64>(*view, -1000, 1000)) - 1;
}

// Each field stays unset when the URL does not give it, so a reader can tell "notes=" (an empty
// text) from no notes at all.
UrlAddParameters addParameters(const QList<UrlQueryItem> &items)
{
    const auto value = [&items](const char *name) {
        return queryItemValue(QString::fromLatin1(name), items);
    };
    UrlAddParameters parameters;
    parameters.title = value("title");
    parameters.multiple = value("multiple");
    parameters.list = value("list");
    parameters.priority = value("priority");
    parameters.url = value("url");
    parameters.notes = value("notes");
    parameters.due = value("due");
    parameters.dueAfter = value("dueAfter");
    parameters.start = value("start");
    parameters.alarm = value("alarm");
    parameters.location = value("location");
    parameters.subtasks = value("subtasks");
    return parameters;
}

// Copies only the names listed here, drops other items and leaves out keys the URL lacks. When a
// name is repeated, its first item counts.
QVariantMap openAddDictionary(const QList<UrlQueryItem> &items)
{
    static const char *const keys[] = {
        "taskTitle", "listJVIdentifier", "list",      "priority",   "notes",   "type",
        "subtasks",  "alertAfter",       "dueAfter",  "startAfter", "dueDate", "dueTime",
        "startDate", "startTime",        "alertDate", "alertTime"};
    QVariantMap dictionary;
    for (const char *key : keys) {
        const QString name = QString::fromLatin1(key);
        // Searched by hand because queryItemValue cannot tell a name without "=" from a missing
        // one, and here the first has to be present.
        for (const UrlQueryItem &item : items) {
            if (item.name != name)
                continue;
            // An item without "=" is present with the empty text.
            dictionary.insert(name, item.value.value_or(QString()));
            break;
        }
    }
    return dictionary;
}

// The target list is described in one way only: by identifier, else by title, else by position.
// Whatever comes later in that order is ignored, and an empty "identifier=" still counts as given.
QVariantMap viewDictionary(const QList<UrlQueryItem> &items)
{
    QVariantMap dictionary;
    dictionary.insert(QStringLiteral("view"), viewState(items));
    if (const std::optional<QString> identifier =
            queryItemValue(QStringLiteral("identifier"), items)) {
        dictionary.insert(QStringLiteral("listIdentifier"), *identifier);
    } else if (const std::optional<QString> title =
                   queryItemValue(QStringLiteral("title"), items)) {
        dictionary.insert(QStringLiteral("title"), *title);
    } else {
        // Turns positions counted from 1 into positions counted from 0: "section=2&row=5" gives 1
        // and 4, and a missing number gives 0. The limits keep the value within an int before the
        // subtraction.
        const auto position = [&items](const char *name) {
            const std::optional<qint64> number = queryNumber(QString::fromLatin1(name), items);
            return number ? int(std::clamp<qint64>(*number, -1000000, 1000000)) - 1 : 0;
        };
        dictionary.insert(QStringLiteral("section"), position("section"));
        dictionary.insert(QStringLiteral("row"), position("row"));
    }
    return dictionary;
}

// An action added to the enum gives 0 until it gets a case of its own here.
int importKind(UrlAction action)
{
    switch (action) {
    case UrlAction::WidgetTheme:
        return 1;
    case UrlAction::QuickAction:
        return 2;
    case UrlAction::Template:
        return 3;
    case UrlAction::SmartList:
        return 4;
    default:
        return 0;
    }
}

// The encoded form is pure ASCII, so reading it as Latin-1 loses nothing. Separators are escaped
// too: "a&b" becomes "a%26b" and cannot start another parameter.
QString encodeQueryValue(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Without a selected task the reply is built on the error address, otherwise on the success
// address. Both are inserted as given; only the values added here are encoded.
QString callbackReply(const QString &success, const QString &error,
                      const std::optional<SelectedTask> &selected)
{
    if (!selected)
        return error + QStringLiteral("?errorCode=44&errorMessage=") +
               encodeQueryValue(QStringLiteral("No item selected"));
    // A success address that already has a query is extended: "done?id=1" continues with
    // "&title=", a plain "done" with "?title=".
    const QString joint =
        success.contains(QLatin1Char('?')) ? QStringLiteral("&title=") : QStringLiteral("?title=");
    return success + joint + encodeQueryValue(selected->title) + QStringLiteral("&identifier=") +
           encodeQueryValue(selected->identifier);
}

} // namespace jv::UrlGrammar
