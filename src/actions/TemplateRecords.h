// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace jv {

// The templates of the shared setting "templates": named sets of prepared tasks, each record
// {"title", "tasks", "list"} with "list" the identifier of the reminder list that receives the
// tasks (absent or empty: the caller's list). Every template menu, pane and automation reads
// and writes them here. A template travels between users as a link,
// "jorvane3://template?data=" plus the standard Base64 of the record's compact JSON, in which
// the list is named by its title; the import binds the title to the last reminder list of
// that title.
namespace TemplateRecords {

inline constexpr char kShareLinkPrefix[] = "jorvane3://template?data=";

// The stored templates: the array, with what is not a dictionary left out; the registered
// default when the user never changed it; empty when the value is not an array.
QVariantList templates();
// The records that are dictionaries, in order.
QList<QVariantMap> records();
// Writes the whole array, then uploads the "others" category while "v3AutoSync" is on.
void writeTemplates(const QVariantList &templates);
// The registered default: "Daily Routine" and "Weekdays".
QVariantList defaultTemplates();

// The record's "title", or empty when it is missing or not a text.
QString title(const QVariantMap &record);
// The record's "tasks" when they are an array, else none.
std::optional<QVariantList> tasks(const QVariantMap &record);
// A task's "taskTitle", or empty.
QString taskTitle(const QVariantMap &task);
// "1 Task", "%i Tasks", or empty for none.
QString tasksCountText(qsizetype count);

// The link of a record: a non-empty "list" is replaced by `listTitle` of it (the empty text
// for a list that no longer exists). None when the record cannot be written as JSON.
std::optional<QString> shareLink(const QVariantMap &record,
                                 const std::function<QString(const QString &)> &listTitle);
// The record of a link (or of the payload after the prefix): the whole text must be Base64 of
// UTF-8 JSON holding one object. None otherwise.
std::optional<QVariantMap> recordFromShareLink(const QString &link);
// A shared record bound to this computer's lists: a non-empty "list" title becomes the
// identifier of the last reminder list (not a smart list or folder) of exactly that title, or
// the empty text when none has it.
QVariantMap boundToLists(QVariantMap record, const QList<List> &lists);

// The list that receives a template's tasks: the calendar of its "list", else none.
std::optional<calstore::Calendar> calendarOf(const QVariantMap &record);

// Saves one template task into `list` without a commit (any thread); its identifier, or empty
// when the store refused it. Minutes count from now when `fromNow` is set, else from `base`;
// days always from `base`.
QString addTemplateTask(const QVariantMap &task, const calstore::Calendar &list,
                        const std::optional<QDateTime> &base, bool fromNow);

} // namespace TemplateRecords
} // namespace jv
