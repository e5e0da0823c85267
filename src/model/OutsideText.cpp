// SPDX-License-Identifier: GPL-3.0-or-later

#include "OutsideText.h"

#include "ChecklistNotes.h"

namespace jv::OutsideText {

namespace {

// Rewrites incoming text line by line so that it carries no checklist or data-block syntax, and
// measures whether a set of texts is small enough. `notes` and `subtaskTitle` share the same two
// last steps and differ in how they join lines and in the checklist handling. Neither calls
// `fits`: the size check is a separate step for the caller.
constexpr QChar kZeroWidthSpace(0x200B);

// Without C0 and C1 control characters and DEL, tabs and line feeds kept.
QString withoutControls(QString text)
{
    // An escape character (0x1B) goes but the printable rest of its sequence stays: ESC followed
    // by "[31m" leaves "[31m".
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0x7F && u <= 0x9F);
    });
    return text;
}

QString withoutBlockMarkers(QString text)
{
    text.replace(QStringLiteral("..jv3["),
                 QStringLiteral("..") + kZeroWidthSpace + QStringLiteral("jv3["));
    text.replace(QStringLiteral("]jv3"),
                 QStringLiteral("]") + kZeroWidthSpace + QStringLiteral("jv3"));
    return text;
}

} // namespace

QString notes(const QString &text)
{
    QStringList lines;
    for (QStringView line : ChecklistNotes::splitLines(text)) {
        QString plain = line.toString();
        if (ChecklistNotes::checklistLine(line)) {
            qsizetype start = 0;
            // The space goes in after the indentation, so the line keeps its leading blanks: in "
            // [ ] milk" it lands at index 2, just before the bracket.
            while (start < plain.size() && (plain[start] == u' ' || plain[start] == u'\t'))
                ++start;
            plain.insert(start, kZeroWidthSpace);
        }
        lines << plain;
    }
    return withoutControls(withoutBlockMarkers(lines.join(u'\n')));
}

QString subtaskTitle(const QString &text)
{
    QStringList parts;
    for (QStringView line : ChecklistNotes::splitLines(text))
        parts << line.toString();
    return withoutControls(withoutBlockMarkers(parts.join(u' ')));
}

QStringList subtaskTitles(const QStringList &titles)
{
    QStringList result;
    result.reserve(titles.size());
    for (const QString &title : titles)
        result << subtaskTitle(title);
    return result;
}

bool fits(const QStringList &texts)
{
    qsizetype bytes = 0;
    for (const QString &text : texts) {
        // At most three bytes for each UTF-16 unit: only texts near the bound are counted.
        bytes += text.size() * 3 <= kMaxBytes ? text.size() * 3 : text.toUtf8().size();
        // Passing the bound here proves nothing yet, because the sum may hold estimates. It only
        // ends the cheap pass.
        if (bytes > kMaxBytes)
            break;
    }
    if (bytes <= kMaxBytes)
        return true;
    // Two ASCII texts of 2,000,000 characters are estimated at 12,000,000 bytes, above the bound
    // of 8,388,608, but the exact count is 4,000,000 and they fit. A total equal to the bound fits
    // too.
    qsizetype exact = 0;
    for (const QString &text : texts)
        exact += text.toUtf8().size();
    return exact <= kMaxBytes;
}

QString tooLongMessage()
{
    return QStringLiteral("The text is too long: a task holds at most %1 MB of text")
        .arg(kMaxBytes / (1024 * 1024));
}

} // namespace jv::OutsideText
