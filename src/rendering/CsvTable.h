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
class CsvTable
{
public:
    CsvTable(const QString &text, const QString &separator);

    const QStringList &headers() const { return m_headers; }
    const QList<QStringList> &rows() const { return m_rows; }

    // The pieces of `text` cut at `separator`, pieces inside an open quote joined again.
    static QStringList joiningSplit(const QString &text, const QString &separator);

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
};

} // namespace jv
