// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskDragPayload.h"

#include "SidebarDropRules.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QMimeData>
#include <QRegularExpression>

namespace jv::TaskDragPayload {

namespace {

// Turns tasks and subtasks into CBOR arrays of maps and back, and splits plain text into titles or
// lines. Both decoders go through maps(), which drops whatever is not a map, and read single keys
// with text(), so a damaged entry does not spoil its neighbours. Data that is not a CBOR array
// decodes to an empty list. The functions share no state and can be called in any order.
QList<QCborMap> maps(const QByteArray &data)
{
    const QCborValue value = QCborValue::fromCbor(data);
    QList<QCborMap> result;
    if (!value.isArray())
        return result;
    for (const QCborValue &entry : value.toArray()) {
        if (entry.isMap())
            result.append(entry.toMap());
    }
    return result;
}

std::optional<QString> text(const QCborMap &map, const char *key)
{
    // A missing key gives an undefined value, so the string test below covers absent and wrongly
    // typed values alike.
    const QCborValue value = map.value(QLatin1String(key));
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// "7" gives 7; "7a", or a number too large for int, gives nothing.
std::optional<int> decimal(const std::optional<QString> &value)
{
    if (!value)
        return std::nullopt;
    bool ok = false;
    const int number = value->toInt(&ok, 10);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// Narrower than QString::trimmed(): a non-breaking space, for example, stays. On a line of three
// spaces start reaches 3, the second loop stops at once, and the result is empty.
QString trimmedSpacesAndTabs(const QString &line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(line.at(start)))
        ++start;
    while (end > start && blank(line.at(end - 1)))
        --end;
    return line.mid(start, end - start);
}

} // namespace

QByteArray encodeTasks(const QList<TaskEntry> &tasks)
{
    QCborArray array;
    for (const TaskEntry &task : tasks) {
        QCborMap map;
        // Row 3 is written as the text "3", the form decimal() reads back.
        if (task.row)
            map.insert(QStringLiteral("row"), QString::number(*task.row));
        map.insert(QStringLiteral("identifier"), task.identifier);
        array.append(map);
    }
    return QCborValue(array).toCbor();
}

// An entry without an identifier is kept with an empty one; callers that need the task must test
// for that, as the paste code does.
QList<TaskEntry> decodeTasks(const QByteArray &data)
{
    QList<TaskEntry> result;
    for (const QCborMap &map : maps(data))
        result.append({decimal(text(map, "row")), text(map, "identifier").value_or(QString())});
    return result;
}

// Rows belong to subtasks by position. With three subtasks and the rows 4 and 7, the third map
// gets no "row".
QByteArray encodeSubtasks(const QList<SubtaskEntry> &subtasks, const QList<int> &rows)
{
    QCborArray array;
    for (qsizetype index = 0; index < subtasks.size(); ++index) {
        QCborMap map;
        if (index < rows.size())
            map.insert(QStringLiteral("row"), QString::number(rows.at(index)));
        // An empty title is still written, so after decoding it differs from a missing one.
        if (subtasks.at(index).title)
            map.insert(QStringLiteral("title"), *subtasks.at(index).title);
        map.insert(QStringLiteral("identifier"), subtasks.at(index).identifier);
        array.append(map);
    }
    return QCborValue(array).toCbor();
}

QList<SubtaskEntry> decodeSubtasks(const QByteArray &data)
{
    QList<SubtaskEntry> result;
    for (const QCborMap &map : maps(data))
        result.append({text(map, "title"), text(map, "identifier").value_or(QString())});
    return result;
}

QMimeData *taskMimeData(const QList<TaskEntry> &tasks, const QString &plainText)
{
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(SidebarDropRules::kTaskMimeType), encodeTasks(tasks));
    // A null text leaves the text format out, so other programs are offered none; an empty text is
    // still set. The caller receives the object without a parent.
    if (!plainText.isNull())
        data->setText(plainText);
    return data;
}

QStringList subtaskTitlesFromText(const QStringList &texts)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}\\x{85}]"));
    QStringList titles;
    for (const QString &text : texts) {
        for (const QString &line : text.split(lineBreak)) {
            QString title = trimmedSpacesAndTabs(line);
            // Also drops the empty piece between CR and LF.
            if (title.isEmpty())
                continue;
            // Trimming comes first, so an indented "  - milk" also becomes "milk". Both markers
            // are two UTF-16 units long, hence mid(2).
            if (title.startsWith(QStringLiteral("- ")) || title.startsWith(QStringLiteral("◯ ")))
                title = title.mid(2);
            titles.append(title);
        }
    }
    return titles;
}

// Unlike subtaskTitlesFromText(), this leaves markers such as "- " in place: "- a\r\nb" gives "-
// a", "" and "b".
QStringList pasteLines(const QString &text)
{
    static const QRegularExpression lineBreak(QStringLiteral("[\\n\\r\\x{2028}\\x{2029}\\x{85}]"));
    QStringList lines;
    for (const QString &line : text.split(lineBreak))
        lines.append(trimmedSpacesAndTabs(line));
    return lines;
}

} // namespace jv::TaskDragPayload
