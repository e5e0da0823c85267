// SPDX-License-Identifier: GPL-3.0-or-later

#include "UrlSchemeHandler.h"

#include "AppLog.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QCoreApplication>

namespace jv::UrlSchemeHandler {

namespace {

// Turns the text of a URL into calls on the `UrlSchemeActions` it is given. `handle` parses the
// text and matches its host to an action, and both must succeed before anything is done. Each case
// then reads its parameters from the parsed items, mostly through `value`, and a request lacking a
// parameter it needs is dropped quietly yet still counts as handled. Imports differ: a missing or
// undecodable payload is reported through `refuseImport`. No state is kept here; only "openadd"
// leaves something behind, its prefill in the standard defaults.
std::optional<QString> value(const ParsedUrl &url, const char *name)
{
    return UrlGrammar::queryItemValue(QString::fromLatin1(name), url.items);
}

void handleImport(const ParsedUrl &url, UrlAction action, UrlSchemeActions &actions)
{
    // The cast relies on `ImportKind` using the same numbers as `importKind`. `handle` calls this
    // for the four import actions only, so the 0 of other actions does not arise.
    const auto kind = ImportKind(UrlGrammar::importKind(action));
    // The data item is read as a query item, percent-decoded, wherever it stands.
    const std::optional<QString> data = value(url, "data");
    if (!data) {
        actions.refuseImport(kind, QCoreApplication::translate("UrlSchemeHandler",
                                                               "The link carries no shared item."));
        return;
    }
    const ImportPayloadRead read = ImportPayload::decode(*data, kind);
    if (!read.payload) {
        actions.refuseImport(kind, read.error);
        return;
    }
    actions.confirmImport(kind, *read.payload);
}

void handleCallback(const ParsedUrl &url, UrlSchemeActions &actions)
{
    // The path is compared in lower case, so "/CurrentTask" matches too, while the host must match
    // exactly. Without a query there is no reply at all.
    if (url.path.toLower() != QLatin1String("/currenttask") || !url.hasQuery)
        return;
    const QString success = value(url, "x-success").value_or(QString());
    const QString error = value(url, "x-error").value_or(QString());
    // The selection is read once, so the reply text and the flag sent with it describe the same
    // state.
    const std::optional<UrlGrammar::SelectedTask> selected = actions.selectedTask();
    actions.sendReply(UrlGrammar::callbackReply(success, error, selected), selected.has_value());
}

} // namespace

bool handle(const QString &text, UrlSchemeActions &actions)
{
    const std::optional<ParsedUrl> url = UrlGrammar::parse(text);
    if (!url)
        return false;
    const std::optional<UrlAction> action = UrlGrammar::actionForHost(url->action);
    if (!action)
        return false;

    switch (*action) {
    case UrlAction::Add: {
        if (!url->hasQuery)
            break;
        const UrlAddParameters parameters = UrlGrammar::addParameters(url->items);
        // An absent title ends here; a title that is present but yields nothing to create is
        // caught by the empty list below.
        if (!parameters.title)
            break;
        const QStringList titles = UrlSchemeTasks::titles(parameters);
        if (!titles.isEmpty())
            actions.addTasks(parameters, titles);
        break;
    }
    case UrlAction::SmartAdd:
        // Trimming only decides whether there is anything to add; the text is handed on untrimmed.
        if (const std::optional<QString> text = value(*url, "text");
            text && !text->trimmed().isEmpty())
            actions.smartAdd(*text);
        break;
    case UrlAction::Open:
        if (const std::optional<QString> identifier = value(*url, "uuid"))
            actions.openItem(*identifier);
        break;
    case UrlAction::OpenAdd:
        // Stored before the window is requested, so the prefill is already in place when it opens.
        // Without parameters an empty map replaces any earlier prefill.
        Defaults::standard().setValue(settingsKeyName(SettingsKey::URLOpenAddDict),
                                      UrlGrammar::openAddDictionary(url->items));
        actions.openNewTaskWindow();
        break;
    case UrlAction::OpenAddEvent:
    case UrlAction::OpenGoals:
    case UrlAction::OpenReports:
    case UrlAction::OpenToday:
    case UrlAction::OpenNext:
    case UrlAction::OpenSearch:
        actions.openPage(*action);
        break;
    case UrlAction::WidgetTheme:
    case UrlAction::QuickAction:
    case UrlAction::Template:
    case UrlAction::SmartList:
        handleImport(*url, *action, actions);
        break;
    case UrlAction::Task:
        // A title wins over an identifier, even an empty one ("title="), because only its presence
        // is tested.
        if (const std::optional<QString> title = value(*url, "title"))
            actions.showTaskWithTitle(*title);
        else if (const std::optional<QString> identifier = value(*url, "identifier"))
            actions.showTaskWithExternalIdentifier(*identifier);
        break;
    case UrlAction::Widget:
        if (const std::optional<QString> identifier = value(*url, "identifier"))
            actions.showWidgetItem(*identifier, value(*url, "listIdentifier"),
                                   UrlGrammar::viewState(url->items));
        break;
    case UrlAction::Search: {
        const std::optional<QString> keyword = value(*url, "keyword");
        if (keyword && !keyword->isEmpty())
            actions.search(*keyword, value(*url, "list").value_or(QString()));
        break;
    }
    case UrlAction::View:
        if (url->hasQuery)
            actions.openListDescription(UrlGrammar::viewDictionary(url->items));
        break;
    case UrlAction::XCallback:
        handleCallback(*url, actions);
        break;
    }
    // Reached also when a case did nothing, so true means "recognised", not "carried out".
    return true;
}

} // namespace jv::UrlSchemeHandler
