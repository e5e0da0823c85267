// SPDX-License-Identifier: GPL-3.0-or-later

#include "CsvTable.h"

namespace jv {

namespace {

// Reads delimited text by quote parity: an odd count of quotes means a field is still open. The
// constructor gathers lines into a record until the count is even, cuts it with `joiningSplit`,
// which applies the same parity to pieces, and checks records that began with an open quote field
// by field. The outcome goes to the header, to the rows or to the skipped lines.
bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

bool oddQuotes(const QString &text)
{
    // A doubled inner quote adds two and leaves the parity as it was.
    return text.count(QLatin1Char('"')) % 2 == 1;
}

// A field without quotes, or one quoted whole (spaces around allowed) whose inner quotes are
// doubled.
bool isWellFormedField(const QString &field)
{
    const QString text = field.trimmed();
    if (!text.contains(QLatin1Char('"')))
        return true;
    // The size test stops a lone quote from counting as both the opening and the closing one.
    if (text.size() < 2 || !text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
        return false;
    const QString inner = text.mid(1, text.size() - 2);
    for (qsizetype i = 0; i < inner.size(); ++i) {
        if (inner.at(i) != QLatin1Char('"'))
            continue;
        if (i + 1 >= inner.size() || inner.at(i + 1) != QLatin1Char('"'))
            return false;
        // Steps over the second quote of a pair: `a""b` passes, `a"b` fails.
        ++i;
    }
    return true;
}

} // namespace

QStringList CsvTable::joiningSplit(const QString &text, const QString &separator)
{
    QStringList result;
    const QStringList pieces = text.split(separator);
    for (const QString &piece : pieces) {
        // With separator `;`, the text `a;"b;c";d` splits into four pieces; `"b` is odd, so `c"`
        // is joined back and three fields result.
        if (!result.isEmpty() && oddQuotes(result.last()))
            result.last() += separator + piece;
        else
            result.append(piece);
    }
    return result;
}

CsvTable::CsvTable(const QString &text, const QString &separator)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QStringList lines = normalized.split(QLatin1Char('\n'));
    const auto fieldsOf = [&separator](const QString &record) {
        // Splitting at an empty separator would cut between characters, so the record stays one
        // field.
        return separator.isEmpty() ? QStringList{record} : joiningSplit(record, separator);
    };
    bool first = true;
    qsizetype index = 0;
    while (index < lines.size()) {
        QString record = lines.at(index);
        qsizetype last = index;
        if (isBlank(record)) {
            ++index;
            continue;
        }
        QStringList fields;
        if (oddQuotes(record)) {
            // A quoted field may go on over the next lines.
            while (oddQuotes(record) && last + 1 < lines.size()) {
                ++last;
                record += QLatin1Char('\n') + lines.at(last);
            }
            fields = fieldsOf(record);
            // The field count is not compared while the header itself is being read, nor when the
            // header has at most one field.
            const bool wellFormed =
                !oddQuotes(record) &&
                std::all_of(fields.cbegin(), fields.cend(), isWellFormedField) &&
                (first || m_headers.size() <= 1 || fields.size() == m_headers.size());
            if (!wellFormed) {
                m_skipped.append({int(index + 1), lines.at(index)});
                // Moves on by one line only, so the lines taken in on trial are read again as
                // records of their own.
                ++index;
                continue;
            }
        } else {
            fields = fieldsOf(record);
        }
        index = last + 1;
        // A skipped line leaves `first` set, so the header is the first record accepted.
        if (first) {
            m_headers = fields;
        } else {
            m_rows.append(fields);
            // Appended together with `m_rows`, so one index fits both lists.
            m_rowTexts.append(record);
        }
        first = false;
    }
}

} // namespace jv
