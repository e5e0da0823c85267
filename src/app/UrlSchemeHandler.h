// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ImportPayload.h"
#include "UrlGrammar.h"

#include <QStringList>
#include <QVariantMap>

namespace jv {

// What the answers to "jorvane3" URLs do in the application: the open requests, the new-task
// window, the pages, the confirmations and the x-callback reply. `OpenRequests` is the real
// one; the tests record the calls.
class UrlSchemeActions
{
public:
    virtual ~UrlSchemeActions() = default;

    // "add": the titles to create (already capped) with the URL's parameters.
    virtual void addTasks(const UrlAddParameters &parameters, const QStringList &titles) = 0;
    // "smartadd": one task per line with Smart Add applied.
    virtual void smartAdd(const QString &text) = 0;
    // "open": bring the main window forward and show the item of that identifier.
    virtual void openItem(const QString &identifier) = 0;
    // "openadd": the prefill was stored under "URLOpenAddDict"; open the new-task window.
    virtual void openNewTaskWindow() = 0;
    // "openaddevent", "opengoals", "openreports", "opentoday", "opennext", "opensearch".
    virtual void openPage(UrlAction action) = 0;
    // The import actions: a payload to confirm, or why the link was refused.
    virtual void confirmImport(ImportKind kind, const QVariantMap &payload) = 0;
    virtual void refuseImport(ImportKind kind, const QString &error) = 0;
    // "task"
    virtual void showTaskWithTitle(const QString &title) = 0;
    virtual void showTaskWithExternalIdentifier(const QString &identifier) = 0;
    // "widget": the item tapped in a widget, with its list and view when the widget gave them.
    virtual void showWidgetItem(const QString &identifier,
                                const std::optional<QString> &listIdentifier, int view) = 0;
    // "search": the keyword, within the list of that title (empty: every list).
    virtual void search(const QString &keyword, const QString &listTitle) = 0;
    // "view": {"listIdentifier"} / {"title"} / {"section", "row"} with "view".
    virtual void openListDescription(const QVariantMap &description) = 0;
    // "x-callback-url"
    virtual std::optional<UrlGrammar::SelectedTask> selectedTask() const = 0;
    virtual void sendReply(const QString &reply, bool carriesTitle) = 0;
};

// The dispatch of the URL scheme: which action a URL names and what it hands on.
namespace UrlSchemeHandler {

// True when the text was a "jorvane3" URL naming a known action (whether or not it then did
// anything); false for anything else, which is ignored.
bool handle(const QString &text, UrlSchemeActions &actions);

} // namespace UrlSchemeHandler
} // namespace jv
