// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/IcsContentLines_p.h"

#include "platform/calstore/FileLimits.h"
#include "platform/calstore/IcsCodec.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace jv::calstore::ics {

namespace {

// Names every file repeats, shared instead of allocated for each line.
const QByteArray &internedName(const char *data, qsizetype size)
{
    // The list is built on the first call and is only read afterwards; C++ makes that first
    // initialisation happen once even when several threads arrive together.
    static const QList<QByteArray> names = [] {
        QList<QByteArray> list;
        for (const char *name : {"BEGIN",
                                 "END",
                                 "UID",
                                 "DTSTAMP",
                                 "DTSTART",
                                 "DTEND",
                                 "DUE",
                                 "DURATION",
                                 "SUMMARY",
                                 "DESCRIPTION",
                                 "LOCATION",
                                 "STATUS",
                                 "PRIORITY",
                                 "CATEGORIES",
                                 "CREATED",
                                 "LAST-MODIFIED",
                                 "SEQUENCE",
                                 "RRULE",
                                 "EXDATE",
                                 "RDATE",
                                 "RECURRENCE-ID",
                                 "COMPLETED",
                                 "PERCENT-COMPLETE",
                                 "TRANSP",
                                 "CLASS",
                                 "URL",
                                 "ATTACH",
                                 "ATTENDEE",
                                 "ORGANIZER",
                                 "ACTION",
                                 "TRIGGER",
                                 "RELATED-TO",
                                 "GEO",
                                 "TZID",
                                 "TZOFFSETFROM",
                                 "TZOFFSETTO",
                                 "TZNAME",
                                 "VERSION",
                                 "PRODID",
                                 "CALSCALE",
                                 "METHOD"})
            list.append(QByteArray(name));
        return list;
    }();
    // A null array marks "not in the list". The function returns a reference, so this has to be a
    // static object too, and the caller tells the cases apart with isNull().
    static const QByteArray none;
    for (const QByteArray &name : names) {
        // The comparison is exact and case-sensitive, so callers pass names that are already upper
        // case. The size test comes first and keeps memcmp within both buffers.
        if (name.size() == size && std::memcmp(name.constData(), data, size) == 0)
            return name;
    }
    return none;
}

// Works on the raw, still folded line: the name ends at the first ';', ':' or line break.
// "DTSTART;TZID=X:2024" gives "DTSTART", " summary :x" gives "SUMMARY", and a blank line gives an
// empty name.
QByteArray nameOfLine(const QByteArray &line)
{
    const char *data = line.constData();
    qsizetype end = 0;
    while (end < line.size() && data[end] != ';' && data[end] != ':' && data[end] != '\r' &&
           data[end] != '\n')
        ++end;
    // The usual case: an upper-case name without blanks.
    bool plain = end > 0;
    for (qsizetype i = 0; i < end && plain; ++i) {
        const char c = data[i];
        plain = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    }
    // Only a name that is already normal can skip trimming and upper-casing. An unlisted one is
    // copied out here, because callers hand in lines that merely wrap the file's bytes.
    if (plain) {
        const QByteArray &interned = internedName(data, end);
        return interned.isNull() ? QByteArray(data, end) : interned;
    }
    return line.left(end).trimmed().toUpper();
}

// Takes the value of an unfolded BEGIN or END line: "BEGIN:vevent" gives "VEVENT". Without a colon
// the name is empty. Upper-casing both ends lets BEGIN and END be compared directly.
QByteArray componentNameOf(const QByteArray &unfolded)
{
    const qsizetype colon = unfolded.indexOf(':');
    return colon < 0 ? QByteArray() : unfolded.mid(colon + 1).trimmed().toUpper();
}

QByteArray stripLineEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

QByteArray unfoldRaw(const QByteArray &raw)
{
    // Copies the runs between line breaks; a break followed by a space or tab is a fold and
    // goes together with that one character, any other break (the line end) goes alone.
    QByteArray out;
    // The output is never longer than the input, so one reservation is enough.
    out.reserve(raw.size());
    const char *data = raw.constData();
    const qsizetype size = raw.size();
    qsizetype pos = 0;
    while (pos < size) {
        qsizetype brk = pos;
        while (brk < size && data[brk] != '\r' && data[brk] != '\n')
            ++brk;
        out.append(data + pos, brk - pos);
        if (brk >= size)
            break;
        // CR LF counts as one break, while a lone CR or LF is a break as well. "SUMMARY:Lu\r\n
        // nch\r\n" becomes "SUMMARY:Lunch". Since bytes are joined and not characters, a UTF-8
        // sequence that was split by a fold is whole again.
        qsizetype next = brk + 1;
        if (data[brk] == '\r' && next < size && data[next] == '\n')
            ++next;
        if (next < size && (data[next] == ' ' || data[next] == '\t'))
            ++next;
        pos = next;
    }
    return out;
}

// The parameters of a content line (its semicolons before the first colon outside quotes);
// counting stops once it passes `stopAfter`.
qsizetype parameterCount(const QByteArray &line, qsizetype stopAfter)
{
    // Callers may pass the folded line, as fold characters are never counted.
    // `ATTENDEE;CN="a;b";ROLE=CHAIR:mailto:x` has 2 parameters: the semicolon in quotes is skipped
    // and the first colon outside them ends the count. The result is at most stopAfter + 1, enough
    // to see that a limit is passed.
    qsizetype count = 0;
    bool quoted = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == ':')
                break;
            if (c == ';' && ++count > stopAfter)
                break;
        }
    }
    return count;
}

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 0);
}

} // namespace

// These properties have a length limit of their own, and up to it their text is kept however long
// it is. shapeFault and parseContentLines both ask here, so they agree on which names it covers.
bool isShownText(const QByteArray &propertyName)
{
    return propertyName == "SUMMARY" || propertyName == "DESCRIPTION" || propertyName == "LOCATION";
}

// A long series can make these lines very long, and their data is needed to read the series, so
// parseContentLines keeps them even when it drops other long lines.
bool isRecurrenceDateList(const QByteArray &propertyName)
{
    return propertyName == "EXDATE" || propertyName == "RDATE";
}

QByteArray IcsNode::unfolded() const
{
    return unfoldRaw(raw);
}

// Looks at direct children only, so the DESCRIPTION of an alarm is not taken for that of the event
// around it. Null when there is none. The pointer leads into `children` and must not be used after
// that vector is changed.
const IcsNode *IcsNode::firstProperty(const QByteArray &propertyName) const
{
    for (const IcsNode &child : children) {
        if (!child.isComponent && child.name == propertyName)
            return &child;
    }
    return nullptr;
}

// In file order, direct children only. As with firstProperty, the pointers are good only until
// `children` changes.
std::vector<const IcsNode *> IcsNode::properties(const QByteArray &propertyName) const
{
    std::vector<const IcsNode *> result;
    for (const IcsNode &child : children) {
        if (!child.isComponent && child.name == propertyName)
            result.push_back(&child);
    }
    return result;
}

std::vector<const IcsNode *> IcsNode::components(const QByteArray &componentName) const
{
    std::vector<const IcsNode *> result;
    for (const IcsNode &child : children) {
        if (child.isComponent && child.name == componentName)
            result.push_back(&child);
    }
    return result;
}

// The components may be edited in place through these pointers, but adding or removing children of
// this node can move them; fetch the list again after that.
std::vector<IcsNode *> IcsNode::mutableComponents(const QByteArray &componentName)
{
    std::vector<IcsNode *> result;
    for (IcsNode &child : children) {
        if (child.isComponent && child.name == componentName)
            result.push_back(&child);
    }
    return result;
}

void IcsNode::removeProperties(const QByteArray &propertyName)
{
    std::erase_if(children, [&](const IcsNode &child) {
        return !child.isComponent && child.name == propertyName;
    });
}

// Replaces all lines of that name by `lines`, at the place of the first one, so the rest of the
// component keeps its order. An empty list removes the property. Each line must bring its own line
// end, because serialize() puts nothing between nodes.
void IcsNode::setProperties(const QByteArray &propertyName, const QList<QByteArray> &lines)
{
    std::vector<IcsNode> added;
    for (const QByteArray &line : lines)
        added.push_back(IcsNode{nameOfLine(line), line, {}, false, {}});

    auto first = std::find_if(children.begin(), children.end(), [&](const IcsNode &child) {
        return !child.isComponent && child.name == propertyName;
    });
    if (first != children.end()) {
        // The index is taken before the removal, which invalidates iterators. It still fits
        // afterwards, because nothing ahead of the first match is removed.
        const auto index = first - children.begin();
        removeProperties(propertyName);
        children.insert(children.begin() + index, added.begin(), added.end());
        return;
    }
    // With no earlier line to replace, each new one goes through appendProperty, which keeps them
    // in the order given.
    for (const IcsNode &node : added)
        appendProperty(node.raw);
}

void IcsNode::appendProperty(const QByteArray &line)
{
    // After the last property, so that properties stay ahead of subcomponents as clients
    // write them.
    auto position = children.end();
    // Nodes with an empty name, such as blank lines or a stray END, do not count as properties
    // here, so a new line is not placed behind them on their account.
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (!it->isComponent && !it->name.isEmpty())
            position = it + 1;
    }
    if (position == children.end()) {
        const auto firstComponent =
            std::find_if(children.begin(), children.end(),
                         [](const IcsNode &child) { return child.isComponent; });
        position = firstComponent;
    }
    // `line` is stored as it is: it must already be folded and end in a line break.
    children.insert(position, IcsNode{nameOfLine(line), line, {}, false, {}});
}

void IcsNode::appendComponent(IcsNode component)
{
    children.push_back(std::move(component));
}

// Joins the stored bytes depth first: BEGIN line, children, END line. The root has no lines of its
// own. A balanced file read with ContentLinesUse::Editing therefore comes out byte for byte as it
// went in, apart from the nodes that were changed. A tree from another use may lack the data of
// long lines and cannot be written back.
QByteArray IcsNode::serialize() const
{
    if (!isComponent)
        return raw;
    QByteArray out = raw;
    for (const IcsNode &child : children)
        out += child.serialize();
    out += endRaw;
    return out;
}

namespace {
// A plain counter that orders no other memory, so relaxed access is enough.
std::atomic<quint64> g_parseCount{0};

// A name is never longer than this; the rest of a line without a separator is no name.
constexpr qsizetype kNameRoom = 4096;

// Files from this size are first checked against the limits on their shape without building
// their tree: a file over a limit then costs no more memory than its bytes. (The tree of a
// smaller file stays small whatever it holds.)
constexpr qsizetype kCheckShapeFirstFrom = 256 * 1024;

// Calls `line(start, length)` for each content line from `pos`, with its continuation lines
// and its line end, until it returns false; false then.
template<typename LineFunction>
bool forEachContentLine(const QByteArray &bytes, qsizetype pos, LineFunction &&line)
{
    // Lines are split at LF only, and a CR before it stays part of the line. "A:1\r\n b\r\nC:2"
    // gives two lines, of 9 and 3 bytes; the last may lack a line end. The calls cover every byte
    // from `pos` without gaps, which is what lets the tree reproduce the file.
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    while (pos < size) {
        qsizetype end = pos;
        // Each round takes in one physical line; the loop goes on while the next one starts with a
        // space or tab. `end` is below `size` whenever memchr is called, so the searched length is
        // never zero.
        do {
            const char *brk = static_cast<const char *>(std::memchr(data + end, '\n', size - end));
            end = brk ? brk - data + 1 : size;
        } while (end < size && (data[end] == ' ' || data[end] == '\t'));
        if (!line(data + pos, end - pos))
            return false;
        pos = end;
    }
    return true;
}

// Why the file from `pos` is over a limit on its shape (nesting, components, lines of a
// component, parameters of a line, the length of a shown text), checked as the tree would be
// built but keeping only the names of the open components; nullopt when it is not. The text
// is the one the tree's build gives at the same line.
struct ShapeFault
{
    QString reason;
    bool nesting = false; // too deep: an error, not a limit the file is over
};
std::optional<ShapeFault> shapeFault(const QByteArray &bytes, qsizetype pos)
{
    // The first entry stands for the root, so size() is the number of open components plus one.
    // With a limit of 2, the third nested BEGIN finds size 3 and is refused, while the second
    // finds 2 and passes. parseContentLines counts its stack the same way.
    std::vector<QByteArray> open{QByteArray()}; // the names of the open components
    std::vector<qsizetype> propertyCounts{0};
    qsizetype components = 0;
    std::optional<ShapeFault> fault;
    forEachContentLine(bytes, pos, [&](const char *start, qsizetype length) {
        // The name wraps the file's bytes without copying the line, and the cap keeps a huge line
        // without separators from being scanned or copied as a name.
        const QByteArray name =
            nameOfLine(QByteArray::fromRawData(start, std::min(length, kNameRoom)));
        if (name == "BEGIN") {
            if (open.size() > std::size_t(limits::kMaxNesting)) {
                fault = ShapeFault{QStringLiteral("components nested deeper than %1 levels")
                                       .arg(limits::kMaxNesting),
                                   true};
                return false;
            }
            if (++components > limits::kMaxComponentsPerFile) {
                fault = ShapeFault{
                    QStringLiteral("more than %1 components").arg(limits::kMaxComponentsPerFile)};
                return false;
            }
            open.push_back(componentNameOf(unfoldRaw(QByteArray::fromRawData(start, length))));
            propertyCounts.push_back(0);
        } else if (name == "END") {
            // An END with nothing open is passed over here; the tree's build records it as damage,
            // which is not a limit. The root entry must stay, since back() is used on every
            // property line.
            if (open.size() > 1) {
                open.pop_back();
                propertyCounts.pop_back();
            }
        } else {
            // Each line that is neither BEGIN nor END counts, blank ones too, but only towards the
            // innermost open component.
            if (++propertyCounts.back() > limits::kMaxPropertiesPerComponent) {
                fault = ShapeFault{QStringLiteral("more than %1 properties in a %2")
                                       .arg(limits::kMaxPropertiesPerComponent)
                                       .arg(QString::fromUtf8(open.back()))};
                return false;
            }
            if (parameterCount(QByteArray::fromRawData(start, length),
                               limits::kMaxParametersPerProperty) >
                limits::kMaxParametersPerProperty) {
                // A name may be as long as kNameRoom, so the message shows its first 40 bytes at
                // most.
                fault = ShapeFault{QStringLiteral("more than %1 parameters on a %2 line")
                                       .arg(limits::kMaxParametersPerProperty)
                                       .arg(QString::fromUtf8(name.left(40)))};
                return false;
            }
            // `length` is that of the raw line, with name, folds and line end. The checks and
            // their order match those in parseContentLines; change both together, or a file's
            // message would depend on its size.
            if (length > limits::kMaxTextPropertyBytes && isShownText(name)) {
                fault = ShapeFault{QStringLiteral("a %1 longer than %2 MB")
                                       .arg(QString::fromUtf8(name))
                                       .arg(megabytes(limits::kMaxTextPropertyBytes))};
                return false;
            }
        }
        return true;
    });
    return fault;
}
} // namespace

// Checks the size first, then for larger files the shape, and only then builds the tree. A file
// over a limit returns an empty tree with `overLimit` and `error` set; too deep nesting sets only
// `error`. Unbalanced BEGIN/END lines set `damage` and leave the tree filled.
ContentLinesResult parseContentLines(const QByteArray &bytes, ContentLinesUse use)
{
    // Counted before any check, so a refused file counts as well.
    g_parseCount.fetch_add(1, std::memory_order_relaxed);
    ContentLinesResult result;
    result.root.isComponent = true;
    // Empties the tree so that no half-read file can be used, and returns false so that addLine
    // can refuse a line and stop the walk in one statement. The pointers in `stack` dangle after
    // this.
    const auto overLimit = [&result](const QString &reason) {
        result.root.children.clear();
        result.overLimit = reason;
        result.error = QStringLiteral("not read: ") + reason;
        return false;
    };
    if (bytes.size() > limits::kMaxFileBytes) {
        overLimit(QStringLiteral("larger than %1 MB").arg(megabytes(limits::kMaxFileBytes)));
        return result;
    }
    const qsizetype firstBreak = bytes.indexOf('\n');
    // The first line break decides for the whole file; without one it is LF. Only lines added
    // below use it, while lines from the file keep their own ends.
    result.lineEnd = (firstBreak > 0 && bytes.at(firstBreak - 1) == '\r') ? "\r\n" : "\n";

    // A byte order mark some clients write stays where it is.
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    if (bytes.size() >= kCheckShapeFirstFrom) {
        if (const auto fault = shapeFault(bytes, start)) {
            if (fault->nesting)
                result.error = fault->reason;
            else
                overLimit(fault->reason);
            return result;
        }
    }

    // The open components, innermost last. The raw pointers into the `children` vectors stay valid
    // because only the innermost component gains children: a parent's vector cannot grow, and so
    // cannot move, while one of its children is open.
    std::vector<IcsNode *> stack{&result.root};
    std::vector<qsizetype> propertyCounts{0}; // of each open component
    qsizetype components = 0;
    // A line is copied out of the file's bytes only when it is kept.
    const auto addLine = [&](const char *start, qsizetype length) -> bool {
        const QByteArray name =
            nameOfLine(QByteArray::fromRawData(start, std::min(length, kNameRoom)));
        IcsNode *current = stack.back();
        QByteArray line;
        // BEGIN and END lines are needed whole in every case, for the component's name and for
        // writing back. Other lines are copied further down, once it is clear that they are kept.
        if (name == "BEGIN" || name == "END")
            line = QByteArray(start, length);
        if (name == "BEGIN") {
            if (stack.size() > std::size_t(limits::kMaxNesting)) {
                // Nothing deeper is read: the tree and everything that walks it stay shallow.
                result.root.children.clear();
                result.error = QStringLiteral("components nested deeper than %1 levels")
                                   .arg(limits::kMaxNesting);
                return false;
            }
            if (++components > limits::kMaxComponentsPerFile)
                return overLimit(
                    QStringLiteral("more than %1 components").arg(limits::kMaxComponentsPerFile));
            IcsNode component;
            component.isComponent = true;
            // The name has to be read before the next statement moves `line` away.
            component.name = componentNameOf(unfoldRaw(line));
            component.raw = std::move(line);
            current->children.push_back(std::move(component));
            // The pointer is taken after the push, to the element in its final place.
            stack.push_back(&current->children.back());
            propertyCounts.push_back(0);
        } else if (name == "END") {
            const QByteArray endName = componentNameOf(unfoldRaw(line));
            if (stack.size() == 1) {
                // Only the first imbalance is reported, as later ones are often just its
                // consequences.
                if (result.damage.isEmpty())
                    result.damage =
                        QStringLiteral("END:%1 without BEGIN").arg(QString::fromUtf8(endName));
                // Kept as a nameless node so that its bytes stay in the tree at their place. The
                // root is not popped.
                current->children.push_back(IcsNode{QByteArray(), std::move(line), {}, false, {}});
                return true;
            }
            // The END closes the innermost component whatever name it carries. After BEGIN:VEVENT,
            // an END:VTODO closes the VEVENT, and the damage reads "END:VTODO closes
            // BEGIN:VEVENT".
            if (endName != current->name && result.damage.isEmpty())
                result.damage =
                    QStringLiteral("END:%1 closes BEGIN:%2")
                        .arg(QString::fromUtf8(endName), QString::fromUtf8(current->name));
            current->endRaw = std::move(line);
            stack.pop_back();
            propertyCounts.pop_back();
        } else {
            if (++propertyCounts.back() > limits::kMaxPropertiesPerComponent)
                return overLimit(QStringLiteral("more than %1 properties in a %2")
                                     .arg(limits::kMaxPropertiesPerComponent)
                                     .arg(QString::fromUtf8(current->name)));
            if (parameterCount(QByteArray::fromRawData(start, length),
                               limits::kMaxParametersPerProperty) >
                limits::kMaxParametersPerProperty)
                return overLimit(QStringLiteral("more than %1 parameters on a %2 line")
                                     .arg(limits::kMaxParametersPerProperty)
                                     .arg(QString::fromUtf8(name.left(40))));
            bool keep = true;
            // Lines up to kLongProperty are kept whatever they are. Of longer ones, shown texts
            // within their limit and date lists are kept for every use, and the others only for
            // editing.
            if (length > kLongProperty) {
                if (isShownText(name)) {
                    if (length > limits::kMaxTextPropertyBytes)
                        return overLimit(QStringLiteral("a %1 longer than %2 MB")
                                             .arg(QString::fromUtf8(name))
                                             .arg(megabytes(limits::kMaxTextPropertyBytes)));
                } else if (!isRecurrenceDateList(name)) {
                    // Never read: when reading, the data stays in the file only.
                    keep = use == ContentLinesUse::Editing;
                }
            }
            // A line that is not kept still gets its node, with the name but empty `raw`: the
            // property can be found, its value cannot.
            if (keep)
                line = QByteArray(start, length);
            current->children.push_back(IcsNode{name, std::move(line), {}, false, {}});
        }
        return true;
    };

    // The mark becomes a nameless first child, so serialize() writes it back at the front and the
    // first BEGIN line is recognised without it.
    if (start > 0)
        result.root.children.push_back(IcsNode{QByteArray(), bytes.left(start), {}, false, {}});
    // False means a line was refused and the tree cleared. Returning here is required, since the
    // loop below would follow dangling pointers in `stack`.
    if (!forEachContentLine(bytes, start, addLine))
        return result;
    // Close what a truncated file left open, so that what it holds can still be read.
    while (stack.size() > 1) {
        // Goes from the innermost component outwards, so `damage` names the innermost one left
        // open.
        IcsNode *open = stack.back();
        if (result.damage.isEmpty())
            result.damage =
                QStringLiteral("BEGIN:%1 is never closed").arg(QString::fromUtf8(open->name));
        // The cut may have come in mid-line, and the added END must start on a line of its own. A
        // file ending in "BEGIN:VTODO\r\nSUMMARY:x" gets "\r\n" after the x and then
        // "END:VTODO\r\n".
        if (!open->children.empty() && !open->children.back().isComponent &&
            !open->children.back().raw.endsWith('\n'))
            open->children.back().raw += result.lineEnd;
        open->endRaw = "END:" + open->name + result.lineEnd;
        stack.pop_back();
    }
    // Only the top level is searched. The tree is left filled in this case, so callers have to
    // look at `error` and not at whether there are children.
    if (result.root.components("VCALENDAR").empty())
        result.error = QStringLiteral("not an iCalendar file (no BEGIN:VCALENDAR)");
    return result;
}

// Expects a line that is already unfolded. Parameter values keep their quotes and the value keeps
// its escapes, so toLine() can write back what was not touched; param() and unescapeText() give
// the plain forms.
std::optional<IcsProperty> IcsProperty::parse(const QByteArray &unfoldedLine)
{
    const QByteArray line = stripLineEnd(unfoldedLine);
    IcsProperty property;
    qsizetype i = 0;
    while (i < line.size() && line.at(i) != ';' && line.at(i) != ':')
        ++i;
    // No separator at all, or nothing in front of it, is not a property.
    if (i >= line.size() || i == 0)
        return std::nullopt;
    property.name = line.left(i).trimmed().toUpper();
    while (i < line.size() && line.at(i) == ';') {
        ++i;
        const qsizetype nameStart = i;
        while (i < line.size() && line.at(i) != '=' && line.at(i) != ';' && line.at(i) != ':')
            ++i;
        const QByteArray paramName = line.mid(nameStart, i - nameStart).trimmed().toUpper();
        QByteArray paramValue;
        // A parameter without '=' is kept with an empty value.
        if (i < line.size() && line.at(i) == '=') {
            ++i;
            const qsizetype valueStart = i;
            // Inside quotes ';' and ':' belong to the value: in `ATTENDEE;CN="A:B":mailto:x` the
            // value starts after the second colon. A quote that is never closed runs to the end of
            // the line, and the check for the colon below then rejects the line.
            bool quoted = false;
            while (i < line.size()) {
                const char c = line.at(i);
                if (c == '"')
                    quoted = !quoted;
                else if (!quoted && (c == ';' || c == ':'))
                    break;
                ++i;
            }
            paramValue = line.mid(valueStart, i - valueStart);
        }
        property.addParam(paramName, paramValue);
    }
    if (i >= line.size() || line.at(i) != ':')
        return std::nullopt;
    property.value = line.mid(i + 1);
    return property;
}

// Gives the first parameter of that name, without its enclosing quotes. An absent parameter and an
// empty one both give an empty result; hasParam() tells them apart. Names are compared exactly,
// and parse() stores them in upper case.
QByteArray IcsProperty::param(const QByteArray &paramName) const
{
    for (const auto &[name, value] : params) {
        if (name == paramName) {
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                return value.mid(1, value.size() - 2);
            return value;
        }
    }
    return {};
}

bool IcsProperty::hasParam(const QByteArray &paramName) const
{
    return std::any_of(params.begin(), params.end(),
                       [&](const auto &param) { return param.first == paramName; });
}

// Adds without looking for one of the same name, so parse() keeps repeated parameters. The value
// goes into the line exactly as given; text from outside has to pass through quoteParamValue()
// first.
void IcsProperty::addParam(const QByteArray &paramName, const QByteArray &rawValue)
{
    params.append(qMakePair(paramName, rawValue));
}

// Changes the first match in place, so the order of the parameters stays as the file had it, and
// adds the parameter at the end when there is none. Unlike this, removeParam() acts on every
// match.
void IcsProperty::setParam(const QByteArray &paramName, const QByteArray &rawValue)
{
    for (auto &param : params) {
        if (param.first == paramName) {
            param.second = rawValue;
            return;
        }
    }
    addParam(paramName, rawValue);
}

void IcsProperty::removeParam(const QByteArray &paramName)
{
    params.removeIf([&](const auto &param) { return param.first == paramName; });
}

// Writes `value` as it stands, so text must have been through escapeText() before. The result is
// folded and ends in `lineEnd`, ready for IcsNode::setProperties().
QByteArray IcsProperty::toLine(const QByteArray &lineEnd) const
{
    QByteArray line = name;
    for (const auto &[paramName, paramValue] : params)
        line += ';' + paramName + '=' + paramValue;
    line += ':' + value;
    return foldLine(line, lineEnd);
}

QByteArray quoteParamValue(const QString &value)
{
    QByteArray bytes = value.toUtf8();
    // A parameter value cannot hold a double quote or a line break at all.
    bytes.replace('"', '\'');
    bytes.replace('\r', ' ');
    bytes.replace('\n', ' ');
    // Quotes are added only where a separator would otherwise end the value early: `Room "A",
    // east` becomes `"Room 'A', east"`.
    if (bytes.contains(':') || bytes.contains(';') || bytes.contains(','))
        return '"' + bytes + '"';
    return bytes;
}

// "a, b\r\nc" becomes "a\, b\nc", with a backslash and an n in place of the break. Scanning single
// bytes is sound in UTF-8, where no byte of a multi-byte character equals an ASCII one. Stretches
// without special characters are copied in one go.
QByteArray escapeText(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    QByteArray out;
    out.reserve(size + size / 16 + 8);
    qsizetype run = 0; // start of the bytes not yet copied
    for (qsizetype i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\\' && c != ';' && c != ',' && c != '\r' && c != '\n')
            continue;
        out.append(data + run, i - run);
        run = i + 1;
        if (c == '\r') {
            // CR LF is one line break, so its LF is skipped both by the loop and by the next run.
            // A lone CR also becomes one break.
            if (i + 1 < size && data[i + 1] == '\n') {
                ++i;
                run = i + 1;
            }
            out += "\\n";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += '\\';
            out += c;
        }
    }
    out.append(data + run, size - run);
    return out;
}

// Reverses escapeText(), except that every kind of line break comes back as LF. Text without a
// backslash takes the short way out.
QString unescapeText(const QByteArray &value)
{
    if (!value.contains('\\'))
        return QString::fromUtf8(value);
    QByteArray out;
    out.reserve(value.size());
    qsizetype pos = 0;
    while (pos < value.size()) {
        const qsizetype slash = value.indexOf('\\', pos);
        // A backslash as the very last byte escapes nothing and is kept as it is.
        if (slash < 0 || slash + 1 >= value.size()) {
            out.append(value.constData() + pos, value.size() - pos);
            break;
        }
        out.append(value.constData() + pos, slash - pos);
        const char next = value.at(slash + 1);
        // Reading pairs from left to right matters: two backslashes followed by an n give one
        // backslash and an n, not a line break. Any other escaped character stands for itself.
        out += (next == 'n' || next == 'N') ? '\n' : next;
        pos = slash + 2;
    }
    return QString::fromUtf8(out);
}

QByteArray foldLine(const QByteArray &line, const QByteArray &lineEnd)
{
    // Counted in bytes, without the line end. A line of exactly 75 bytes is not folded.
    constexpr qsizetype limit = 75;
    if (line.size() <= limit)
        return line + lineEnd;
    QByteArray out;
    out.reserve(line.size() + line.size() / 70 * 3 + 2);
    qsizetype pos = 0;
    qsizetype room = limit;
    // 200 ASCII bytes become pieces of 75, 74 and 51. `take` never drops below 1, so the loop
    // always moves on, even over bytes that are not valid UTF-8.
    while (pos < line.size()) {
        qsizetype take = std::min(room, line.size() - pos);
        // Never cut inside a UTF-8 sequence: step back over continuation bytes.
        while (take > 1 && pos + take < line.size() &&
               (static_cast<unsigned char>(line.at(pos + take)) & 0xC0) == 0x80)
            --take;
        if (pos > 0)
            out += lineEnd + ' ';
        out += line.mid(pos, take);
        pos += take;
        // Continuation lines start with a space, which takes one of the 75 bytes. unfoldRaw()
        // removes it again together with the break.
        room = limit - 1;
    }
    return out + lineEnd;
}

} // namespace jv::calstore::ics

namespace jv::calstore {

quint64 contentLineParseCount()
{
    // May be read while other threads are parsing; the number is then simply the count at some
    // moment.
    return ics::g_parseCount.load(std::memory_order_relaxed);
}

} // namespace jv::calstore
