// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReportItem.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/ChecklistNotes.h"
#include "model/ColorUtils.h"
#include "model/JVItem.h"

namespace jv {

namespace {

// Turns a completed task into a flat report row, and the row into a CSV record and back. csvRow()
// and fromCsvFields() mirror each other: texts are flattened and then quoted on the way out,
// unquoted and then unflattened on the way in. A change to the order or form of the fields must be
// made in both, and in the header line of the day files. The comparisons at the end decide whether
// a merge keeps a row or replaces it.
const QString kEmpty = QStringLiteral(".");
// Stands for a line feed, so that a title or note of several lines stays on one line of the file:
// "Buy", line feed, "milk" becomes "Buy||milk".
const QString kLineBreak = QStringLiteral("||");

// A text field: "." for an empty text, line feeds as "||".
QString flattened(const QString &text)
{
    if (text.isEmpty())
        return kEmpty;
    QString flat = text;
    return flat.replace(QLatin1Char('\n'), kLineBreak);
}

QString unflattened(const QString &text)
{
    // The whole field must be the marker; a dot within a longer text stays. This test must follow
    // the unquoting, as a field still in quotes would not match.
    if (text == kEmpty)
        return {};
    QString lines = text;
    return lines.replace(kLineBreak, QStringLiteral("\n"));
}

QString quoted(const QString &text)
{
    QString inner = text;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: say "hi" becomes "say ""hi""".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// One quote at each end removed where present, then doubled quotes made single again.
QString unquoted(const QString &field)
{
    QString text = field;
    if (text.startsWith(QLatin1Char('"')))
        text.remove(0, 1);
    if (text.endsWith(QLatin1Char('"')))
        text.chop(1);
    return text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

qint64 integerField(const QString &field)
{
    bool ok = false;
    // A damaged number does not cost the row: text that is no number, or one too large for qint64,
    // reads as 0. Callers pass the field without unquoting it, so a number in quotes is 0 as well.
    const qint64 value = field.toLongLong(&ok, 10);
    return ok ? value : 0;
}

// Six hex digits in upper case; anything else as it stands (it then draws in grey).
QString colorField(const QString &text)
{
    return text.size() == 6 ? text.toUpper() : text;
}

} // namespace

ReportItem ReportItem::fromItem(const JVItem &item)
{
    ReportItem row;
    row.identifier = item.identifier;
    row.title = item.title;
    row.realNotes = item.realNotes;
    row.calendarTitle = item.calendarTitle;
    row.calendarJVIdentifier = item.calendarJVIdentifier;
    row.completionDateInt = item.completionDateInt;
    row.priority = item.priority;
    row.subtasks = item.subtasks;
    // Without a list identifier there is nothing to look up, so the colour stays empty and the
    // Exchange flag false. The colour also stays empty when the store does not find the list.
    if (!item.calendarJVIdentifier.isEmpty()) {
        if (const auto calendar =
                JVDB::shared().calendarForListIdentifier(item.calendarJVIdentifier))
            row.calendarColorHash = hashString(calendarColor(&*calendar));
        row.isExchange = JVData::shared().isExchangeCalendar(item.calendarJVIdentifier);
    }
    return row;
}

ReportItem ReportItem::fromCsvFields(const QStringList &fields)
{
    ReportItem row;
    // Guards the fixed positions read below. A record with a field too many or too few is refused
    // whole, because its values would otherwise land in the wrong members.
    if (fields.size() != 10)
        return row;
    row.identifier = unquoted(fields.at(0));
    row.title = unflattened(unquoted(fields.at(1)));
    row.calendarTitle = unquoted(fields.at(2));
    row.calendarJVIdentifier = unquoted(fields.at(3));
    row.calendarColorHash = colorField(unquoted(fields.at(4)));
    row.completionDateInt = integerField(fields.at(5));
    row.priority = integerField(fields.at(6));
    // The exact text csvRow() writes is expected; "TRUE", or the word in quotes, reads as false.
    row.isExchange = fields.at(7) == QLatin1String("true");
    row.realNotes = unflattened(unquoted(fields.at(8)));
    row.subtasks = ChecklistNotes::subtasksFromReportString(unquoted(fields.at(9)));
    return row;
}

QString ReportItem::csvRow() const
{
    // The order matches the header line and the positions in fromCsvFields(). Title and notes are
    // flattened because they may span lines; the colour, the numbers and the flag go out without
    // quotes.
    const QStringList fields{quoted(identifier),
                             quoted(flattened(title)),
                             quoted(calendarTitle),
                             quoted(calendarJVIdentifier),
                             colorField(calendarColorHash),
                             QString::number(completionDateInt),
                             QString::number(priority),
                             isExchange ? QStringLiteral("true") : QStringLiteral("false"),
                             quoted(flattened(realNotes)),
                             quoted(ChecklistNotes::subtasksReportString(subtasks))};
    return fields.join(QLatin1Char(',')) + QLatin1Char('\n');
}

bool ReportItem::hasSameContent(const ReportItem &other) const
{
    // Letter case is ignored for the colour because csvRow() writes six digits in upper case.
    // Otherwise a1b2c3 from the store would differ from A1B2C3 read back, and
    // mergeCompletedTasks() would report a change for an untouched task. A renamed or recoloured
    // list does count as a change.
    return title == other.title && realNotes == other.realNotes &&
           calendarTitle == other.calendarTitle &&
           calendarJVIdentifier == other.calendarJVIdentifier &&
           calendarColorHash.compare(other.calendarColorHash, Qt::CaseInsensitive) == 0 &&
           completionDateInt == other.completionDateInt && priority == other.priority &&
           isExchange == other.isExchange && subtasks == other.subtasks;
}

bool ReportItem::isSameRow(const ReportItem &other) const
{
    return identifier == other.identifier && hasSameContent(other);
}

} // namespace jv
