// SPDX-License-Identifier: GPL-3.0-or-later

#include "CsvTable.h"

namespace jv {

namespace {

bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

} // namespace

QStringList CsvTable::joiningSplit(const QString &text, const QString &separator)
{
    QStringList result;
    const QStringList pieces = text.split(separator);
    for (const QString &piece : pieces) {
        if (!result.isEmpty() && result.last().count(QLatin1Char('"')) % 2 == 1)
            result.last() += separator + piece;
        else
            result.append(piece);
    }
    return result;
}

CsvTable::CsvTable(const QString &text, const QString &separator)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    bool first = true;
    for (const QString &record : joiningSplit(lines, QStringLiteral("\n"))) {
        if (isBlank(record))
            continue;
        const QStringList fields =
            separator.isEmpty() ? QStringList{record} : joiningSplit(record, separator);
        if (first)
            m_headers = fields;
        else
            m_rows.append(fields);
        first = false;
    }
}

} // namespace jv
