// SPDX-License-Identifier: GPL-3.0-or-later

#include "ChecklistNotes.h"

#include "platform/calstore/CalendarTypes.h"

namespace jv::ChecklistNotes {

namespace {

// Splits a reminder's notes into the user's text and its subtasks, and puts the two together
// again. Reading runs from splitLines through checklistLine into parse; writing runs from lineFor
// through checklistBlock into writtenNotes. The functions that replace one half parse the old
// notes for the other half and write both afresh. The report string is a separate one-line form
// that shares only the markers and lineFor.
const QString kOpenMarker = QStringLiteral("[ ] ");
const QString kDoneMarker = QStringLiteral("[x] ");
// Must equal the length of both markers, since the readers cut this many characters off to reach
// the title.
constexpr int kMarkerLength = 4;

// lineFor replaces these same seven characters in titles; a character added to one list has to be
// added to the other, or a written title could be read back as two lines.
bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Tabs and the Unicode space separators, not line breaks.
bool isReportSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

} // namespace

// The blank after the bracket belongs to the marker, so a bare "[x]" is ordinary text. "  [x] milk
// " gives the completed title "milk " with its final blank, and "[ ] " gives an open subtask with
// an empty title.
std::optional<Subtask> checklistLine(QStringView line)
{
    qsizetype start = 0;
    while (start < line.size() && isSpaceOrTab(line[start]))
        ++start;
    const QStringView rest = line.mid(start);
    if (rest.startsWith(kOpenMarker))
        return Subtask(rest.mid(kMarkerLength).toString(), false);
    if (rest.startsWith(kDoneMarker))
        return Subtask(rest.mid(kMarkerLength).toString(), true);
    return std::nullopt;
}

// The returned views point into the given text, which must outlive them. "a\r\nb\n" gives "a", "b"
// and an empty line; an empty text gives one empty line.
QList<QStringView> splitLines(QStringView text)
{
    QList<QStringView> lines;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isLineBreak(text[i]))
            continue;
        lines.append(text.mid(lineStart, i - lineStart));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lineStart = i + 1;
    }
    lines.append(text.mid(lineStart));
    return lines;
}

// "Buy\n\n[ ] milk" leaves the lines "Buy" and "" as "Buy\n", and the final chop makes that "Buy".
// Checklist lines are collected wherever they stand, so text before and after them ends up joined.
Parsed parse(QStringView notes)
{
    Parsed parsed;
    bool firstRealLine = true;
    for (QStringView line : splitLines(notes)) {
        if (auto subtask = checklistLine(line)) {
            parsed.subtasks.append(std::move(*subtask));
            continue;
        }
        // A flag and not a test for empty real notes: a leading empty line adds no characters, yet
        // the line after it still needs its LF.
        if (!firstRealLine)
            parsed.realNotes.append(u'\n');
        parsed.realNotes.append(line);
        firstRealLine = false;
    }
    if (!parsed.subtasks.isEmpty() && parsed.realNotes.endsWith(u'\n'))
        parsed.realNotes.chop(1);
    return parsed;
}

Parsed parse(const std::optional<QString> &notes)
{
    return notes ? parse(QStringView(*notes)) : Parsed{};
}

QString realNotes(const std::optional<QString> &notes)
{
    return parse(notes).realNotes;
}

QList<Subtask> subtasks(const std::optional<QString> &notes)
{
    return parse(notes).subtasks;
}

QList<Subtask> allMarked(const QList<Subtask> &subtasks, bool completed)
{
    QList<Subtask> marked;
    marked.reserve(subtasks.size());
    for (const Subtask &subtask : subtasks)
        marked.append(Subtask(subtask.title, completed));
    return marked;
}

QString lineFor(const Subtask &subtask)
{
    // A title is one line: a line break in it would start a subtask of its own (or a fake
    // completed one) when the notes are read back.
    QString title = subtask.title;
    // Each character is replaced singly, so a CR LF in a title becomes two blanks.
    for (QChar &c : title) {
        if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return (subtask.completed ? kDoneMarker : kOpenMarker) + title;
}

QString checklistBlock(const QString &base, const QList<Subtask> &subtasks)
{
    if (subtasks.isEmpty())
        return {};
    // Mirrors the one LF that parse drops. After "Buy" the two LFs read back as "Buy" and an empty
    // line; after an empty text one LF already yields that empty line.
    QString block = base.isEmpty() ? QStringLiteral("\n") : QStringLiteral("\n\n");
    for (qsizetype i = 0; i < subtasks.size(); ++i) {
        if (i > 0)
            block.append(u'\n');
        block.append(lineFor(subtasks[i]));
    }
    return block;
}

QString writtenNotes(const QString &realNotes, const QList<Subtask> &subtasks)
{
    return realNotes + checklistBlock(realNotes, subtasks);
}

QString checklistText(const QList<Subtask> &subtasks)
{
    return checklistBlock({}, subtasks);
}

// Notes that are present but come out empty stay present as an empty string; only absent notes can
// give none. The real notes pass through parse, so their line breaks come back as LF.
std::optional<QString> withSubtasks(const std::optional<QString> &notes,
                                    const QList<Subtask> &subtasks)
{
    QString written = writtenNotes(realNotes(notes), subtasks);
    if (!notes && written.isEmpty())
        return std::nullopt;
    return written;
}

std::optional<QString> withRealNotes(const std::optional<QString> &notes, const QString &text)
{
    // Absent notes hold no subtasks to carry over, so the text alone becomes the notes.
    if (!notes)
        return text;
    return writtenNotes(text, subtasks(notes));
}

QString realNotes(const calstore::CalendarItem &reminder)
{
    return realNotes(reminder.notes);
}

QList<Subtask> subtasks(const calstore::CalendarItem &reminder)
{
    return subtasks(reminder.notes);
}

void setSubtasks(calstore::CalendarItem &reminder, const QList<Subtask> &subtasks)
{
    reminder.notes = withSubtasks(reminder.notes, subtasks);
}

void replaceRealNotes(calstore::CalendarItem &reminder, const QString &text)
{
    reminder.notes = withRealNotes(reminder.notes, text);
}

QString subtasksReportString(const QList<Subtask> &subtasks)
{
    if (subtasks.isEmpty())
        return QStringLiteral(".");
    QStringList pieces;
    pieces.reserve(subtasks.size());
    for (const Subtask &subtask : subtasks)
        pieces.append(lineFor(subtask));
    return pieces.join(QStringLiteral("||"));
}

QList<Subtask> subtasksFromReportString(const QString &text)
{
    QList<Subtask> result;
    if (text == u".")
        return result;
    for (QStringView piece : QStringView(text).split(u"||")) {
        // Trimming comes before the marker test, so "[ ] a || [x] b" reads the same as the form
        // without blanks around the bars.
        while (!piece.isEmpty() && isReportSpace(piece.front()))
            piece = piece.mid(1);
        while (!piece.isEmpty() && isReportSpace(piece.back()))
            piece.chop(1);
        if (piece.startsWith(kOpenMarker))
            result.append(Subtask(piece.mid(kMarkerLength).toString(), false));
        else if (piece.startsWith(kDoneMarker))
            result.append(Subtask(piece.mid(kMarkerLength).toString(), true));
    }
    return result;
}

} // namespace jv::ChecklistNotes
