// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace jv {

// The prefill request "URLOpenAddDict" that an opener leaves in the standard defaults for the
// new-task sheet, read into what it asks for. A value counts only with its own type (texts,
// "loadList" and "loadSmartList" booleans, "dateValue" a date); anything else is absent.
// Texts are capped so that a request from outside cannot make an oversized task.
struct URLOpenAddPrefill
{
    static constexpr qsizetype kMaxTitle = 1000;
    static constexpr qsizetype kMaxNotes = 20000;
    static constexpr qsizetype kMaxSubtasks = 100;
    static constexpr qsizetype kMaxSubtaskTitle = 1000;

    std::optional<bool> loadList; // take the main window's list (true) or nothing (false)
    bool loadSmartList = false;   // only when "loadList" is not a boolean
    std::optional<QString> title;
    // The list: by identifier (an empty one is looked up too and never falls back to the
    // title), else by title.
    std::optional<QString> listIdentifier;
    std::optional<QString> listTitle;
    std::optional<int> priority; // 0 to 9
    QString notes;
    bool clipboard = false; // "type" "clipboard": the clipboard's text goes to the notes
    QStringList subtasks;
    std::optional<QDateTime> alertAfter;
    bool relativeMode = false;
    std::optional<QDateTime> due;   // "dueAfter", or "dueDate" with "dueTime"
    std::optional<QDateTime> start; // "startAfter", or "startDate" with "startTime"
    std::optional<QDateTime> alert; // "alertDate" with "alertTime"
    std::optional<QDateTime> dateValue;
    bool defaultDates = false; // "temp": the new-task default dates

    // The request as stored; none when it is not a dictionary.
    static std::optional<URLOpenAddPrefill> read(const QVariant &stored, const QDateTime &now,
                                                 const std::optional<QDateTime> &today);

    // The due date the request leaves when its steps run in order ("dateValue" after the due
    // keys); the default dates of "temp" come after both.
    std::optional<QDateTime> lastDue() const { return dateValue ? dateValue : due; }
    // The alert the request's own keys leave ("alertDate" after "alertAfter").
    std::optional<QDateTime> lastAlert() const { return alert ? alert : alertAfter; }

    // The notes after the request: the item's notes trimmed of blanks and tabs at both ends,
    // the given text added after one space unless the notes already hold it, then the
    // clipboard text after an empty line.
    static QString mergedNotes(const QString &itemNotes, const QString &given,
                               const QString &clipboardText);
    // One subtask per non-empty line, blanks and tabs trimmed, capped.
    static QStringList subtaskLines(const QString &text);
    // The keys an "openadd" URL may carry; everything else of a URL is dropped.
    static QStringList urlKeys();
};

} // namespace jv
