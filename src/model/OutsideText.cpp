// SPDX-License-Identifier: GPL-3.0-or-later

#include "OutsideText.h"

#include "ChecklistNotes.h"

namespace jv::OutsideText {

namespace {

constexpr QChar kZeroWidthSpace(0x200B);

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
            while (start < plain.size() && (plain[start] == u' ' || plain[start] == u'\t'))
                ++start;
            plain.insert(start, kZeroWidthSpace);
        }
        lines << plain;
    }
    return withoutBlockMarkers(lines.join(u'\n'));
}

QString subtaskTitle(const QString &text)
{
    QStringList parts;
    for (QStringView line : ChecklistNotes::splitLines(text))
        parts << line.toString();
    return withoutBlockMarkers(parts.join(u' '));
}

QStringList subtaskTitles(const QStringList &titles)
{
    QStringList result;
    result.reserve(titles.size());
    for (const QString &title : titles)
        result << subtaskTitle(title);
    return result;
}

} // namespace jv::OutsideText
