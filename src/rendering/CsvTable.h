// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace jv {

// Splits the text of a report day file into records and fields. A line feed or separator
// inside an open double quote (an odd number of quotes so far in the piece) stays in its
// record or field; carriage return plus line feed counts as a line feed; blank records are
// dropped; the first record is the header. Fields keep their quotes and spaces: the reader of
// a row unquotes them.
//
// A line whose quotes do not close is a record of several lines only when the lines it takes
// in give a well-formed record: its quotes balance, each field is bare (no quote) or quoted
// with inner quotes doubled, and it has as many fields as the header. Otherwise the record
// ends at that line's end and the line alone is skipped (listed in `skippedLines`), so one
// stray quote, as in a title `Measure the 27" screen` written unescaped by another program,
// costs that line and no row after it.
class CsvTable
{
public:
    struct Line
    {
        int number = 0; // from 1, in the text's lines
        QString text;
    };

    CsvTable(const QString &text, const QString &separator);

    const QStringList &headers() const { return m_headers; }
    const QList<QStringList> &rows() const { return m_rows; }
    // The text of each row's record, as in the file (line feeds, quotes and spaces kept).
    const QStringList &rowTexts() const { return m_rowTexts; }
    // The lines left out because their quotes do not close.
    const QList<Line> &skippedLines() const { return m_skipped; }

    // The pieces of `text` cut at `separator`, pieces inside an open quote joined again.
    static QStringList joiningSplit(const QString &text, const QString &separator);

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
    QStringList m_rowTexts;
    QList<Line> m_skipped;
};

} // namespace jv
