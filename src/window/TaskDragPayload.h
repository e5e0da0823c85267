// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;

namespace jv {

class JVItem;

// The private payloads with which tasks and subtasks travel inside this program, and the text
// forms a drop or a paste turns into titles. A task is a CBOR map {"row": decimal text,
// "identifier"} ("row" left out when tasks are copied); a subtask {"row", "title",
// "identifier" of the task that holds it}. One MIME entry holds the array of all dragged rows.
// Readers take each key on its own and treat a missing or non-text value as absent.
namespace TaskDragPayload {

struct TaskEntry
{
    std::optional<int> row; // "row" when it reads as a decimal integer
    QString identifier;     // empty when absent
};

struct SubtaskEntry
{
    std::optional<QString> title;
    QString identifier; // the task the subtask came from; empty when absent
};

QByteArray encodeTasks(const QList<TaskEntry> &tasks);
QList<TaskEntry> decodeTasks(const QByteArray &data);
QByteArray encodeSubtasks(const QList<SubtaskEntry> &subtasks, const QList<int> &rows);
QList<SubtaskEntry> decodeSubtasks(const QByteArray &data);

// The mime data of a drag or a copy: the private task array and, when given, plain text.
QMimeData *taskMimeData(const QList<TaskEntry> &tasks, const QString &plainText);

// The subtask titles of a text dropped on a task: one per non-blank line, trimmed of spaces and
// tabs, a leading "- " or "◯ " taken off.
QStringList subtaskTitlesFromText(const QStringList &texts);

// The lines of a pasted text as they are walked: split at every line break (CR LF gives an empty
// line between), each trimmed of spaces and tabs. Empty entries stay, they count as lines.
QStringList pasteLines(const QString &text);

} // namespace TaskDragPayload
} // namespace jv
