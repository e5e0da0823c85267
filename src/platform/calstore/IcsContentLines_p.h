// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Private to the codec (not installed; the store and the tools use IcsCodec.h).
//
// An .ics file as its content lines: components with their properties exactly as written
// (folding, line ends, parameter spelling). The writer edits only the lines of the properties
// it changes, so everything else in a file survives byte for byte.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <vector>

namespace jv::calstore::ics {

struct IcsNode
{
    QByteArray name;   // upper-case property or component name; empty for a blank line
    QByteArray raw;    // a property's line(s) as in the file; a component's BEGIN line
    QByteArray endRaw; // a component's END line
    bool isComponent = false;
    std::vector<IcsNode> children; // a component's properties and subcomponents, in order

    // The value of the property (unfolded, line end removed), for a property node.
    QByteArray unfolded() const;

    const IcsNode *firstProperty(const QByteArray &propertyName) const;
    std::vector<const IcsNode *> properties(const QByteArray &propertyName) const;
    std::vector<const IcsNode *> components(const QByteArray &componentName) const;
    std::vector<IcsNode *> mutableComponents(const QByteArray &componentName);

    void removeProperties(const QByteArray &propertyName);
    // Replaces every property of that name by `lines` (one node each), at the place of the
    // first one; appended after the last property when there was none.
    void setProperties(const QByteArray &propertyName, const QList<QByteArray> &lines);
    void appendProperty(const QByteArray &line);
    void appendComponent(IcsNode component);

    QByteArray serialize() const;
};

struct ContentLinesResult
{
    IcsNode root;       // a nameless component holding the file's top-level components
    QString error;      // why the file is not an iCalendar file (no VCALENDAR)
    QString damage;     // what is wrong in a file that was still read (unbalanced BEGIN/END)
    QByteArray lineEnd; // "\r\n" or "\n", as the file writes it
    // Set (with `error`) when the file is over one of the limits of FileLimits.h: the reason,
    // for the line "not read: REASON". The tree is then empty.
    QString overLimit;
};

enum class ContentLinesUse {
    Editing, // every line kept as written, so that the file can be written back
    Reading, // long property lines that are never read (attachments, unknown properties) are
             // kept as their name alone, so that their data stays on disk
};

// Splits a file into content lines; a file over a limit of FileLimits.h is not split (the
// result says why).
ContentLinesResult parseContentLines(const QByteArray &bytes,
                                     ContentLinesUse use = ContentLinesUse::Editing);

// Whether a property of that name is read as a text we show (SUMMARY, DESCRIPTION, LOCATION):
// such a line is kept whole in a Reading parse, up to limits::kMaxTextPropertyBytes.
bool isShownText(const QByteArray &propertyName);
// Whether a property of that name is a list of dates of a series (EXDATE, RDATE): such a line is
// read whatever its length; the number of dates a series may have bounds it.
bool isRecurrenceDateList(const QByteArray &propertyName);

// Property lines longer than this are only taken as text, never split into typed values.
constexpr qsizetype kLongProperty = 64 * 1024;

// One content line split into its parts. Parameter values are kept as written (quoted
// values with their quotes), so writing back changes nothing.
struct IcsProperty
{
    QByteArray name;
    QList<QPair<QByteArray, QByteArray>> params; // upper-case name, raw value
    QByteArray value;                            // raw (escaped) value

    static std::optional<IcsProperty> parse(const QByteArray &unfoldedLine);
    // The first parameter of that name, without surrounding quotes; empty when absent.
    QByteArray param(const QByteArray &paramName) const;
    bool hasParam(const QByteArray &paramName) const;
    void addParam(const QByteArray &paramName, const QByteArray &rawValue);
    void setParam(const QByteArray &paramName, const QByteArray &rawValue);
    void removeParam(const QByteArray &paramName);
    // The folded line with its line end.
    QByteArray toLine(const QByteArray &lineEnd) const;
};

// A parameter value, quoted when it holds a character that needs it.
QByteArray quoteParamValue(const QString &value);
// TEXT escaping (RFC 5545 3.3.11).
QByteArray escapeText(const QString &text);
QString unescapeText(const QByteArray &value);
// Folds a content line at 75 octets without splitting a UTF-8 sequence; adds the line end.
QByteArray foldLine(const QByteArray &line, const QByteArray &lineEnd);

} // namespace jv::calstore::ics
