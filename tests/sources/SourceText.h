// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Helpers of the tests that read the sources under src/ as text.

#include <QString>

#include <algorithm>

namespace jvtest {

// The text with comments and the contents of string and character literals blanked out (line
// breaks kept, so offsets keep their line; the quotes stay, so a literal argument still shows).
inline QString codeOnly(const QString &text)
{
    QString out = text;
    const qsizetype size = text.size();
    const auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k) {
            if (out.at(k) != QLatin1Char('\n'))
                out[k] = QLatin1Char(' ');
        }
    };
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < size ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            end = end < 0 ? size : end;
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? size : end + 2;
            blank(i, end);
            i = end;
        } else if (c == QLatin1Char('R') && next == QLatin1Char('"') &&
                   (i == 0 ||
                    !(text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == QLatin1Char('_')))) {
            // A raw string runs to `)delimiter"`.
            const qsizetype open = text.indexOf(QLatin1Char('('), i + 2);
            if (open < 0)
                break;
            const QString closing =
                QLatin1Char(')') + text.mid(i + 2, open - i - 2) + QLatin1Char('"');
            qsizetype end = text.indexOf(closing, open + 1);
            end = end < 0 ? size : end;
            blank(i + 2, end);
            i = end + closing.size();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            qsizetype k = i + 1;
            while (k < size && text.at(k) != c && text.at(k) != QLatin1Char('\n'))
                k += text.at(k) == QLatin1Char('\\') ? 2 : 1;
            k = std::min(k, size);
            blank(i + 1, k);
            i = k + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// The code with every preprocessor line (and its continuation lines) blanked out as well, line
// breaks kept.
inline QString codeWithoutDirectives(const QString &code)
{
    QString out = code;
    qsizetype lineStart = 0;
    bool continued = false;
    while (lineStart < out.size()) {
        qsizetype lineEnd = out.indexOf(QLatin1Char('\n'), lineStart);
        lineEnd = lineEnd < 0 ? out.size() : lineEnd;
        const QString line = out.mid(lineStart, lineEnd - lineStart);
        const bool directive = continued || line.trimmed().startsWith(QLatin1Char('#'));
        if (directive) {
            continued = line.trimmed().endsWith(QLatin1Char('\\'));
            for (qsizetype k = lineStart; k < lineEnd; ++k)
                out[k] = QLatin1Char(' ');
        }
        lineStart = lineEnd + 1;
    }
    return out;
}

} // namespace jvtest
