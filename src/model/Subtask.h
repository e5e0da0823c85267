// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace jv {

class KeyedArchiver;
class KeyedUnarchiver;

// One subtask of a reminder. In the reminder's notes it is a checklist line: "[ ] title" when
// open, "[x] title" when completed (see ChecklistNotes.h).
struct Subtask
{
    bool completed = false;
    QString title;

    Subtask() = default;
    Subtask(QString title, bool completed)
        : completed(completed)
        , title(std::move(title))
    {}

    friend bool operator==(const Subtask &, const Subtask &) = default;

    // Archived as "completed" (bool) and "title" (text), inside archived items; decoding never
    // fails, a missing or wrongly typed value leaves the default.
    static constexpr const char *archiveClassName = "Subtask";
    void encode(KeyedArchiver &archiver) const;
    static Subtask decode(const KeyedUnarchiver &unarchiver);
};

using SubtaskList = QList<Subtask>;

// Drag and drop, copy and paste of one subtask.
namespace SubtaskPasteboard {

// Our own type: "1" (completed) or "0" (open) followed by the title, UTF-8.
inline constexpr const char *kSubtaskType = "com.lumbrook.jorvane.subtask";
// Plain text for other programs: "● title\n" or "○ title\n".
inline constexpr const char *kPlainTextType = "public.utf8-plain-text";

// The types a subtask is written as and read from, in order of preference.
QStringList writableTypes();
QStringList readableTypes();

// The data of a subtask for one of the two types; empty for any other type.
QByteArray data(const Subtask &subtask, const QString &type);
// The subtask of pasteboard data. Plain text becomes the title of an open subtask as it is.
// Data that is not UTF-8, an empty payload or another type give an open subtask with an
// empty title.
Subtask fromData(const QByteArray &data, const QString &type);

} // namespace SubtaskPasteboard
} // namespace jv
