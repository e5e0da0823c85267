// SPDX-License-Identifier: GPL-3.0-or-later

#include "sync/PropertyListXml.h"

#include "platform/DefaultsPropertyList.h"

#include <QDateTime>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace jv::PropertyListXml {

namespace {

// Turns a QVariant tree into an XML property list and back. For writing, the value is normalized
// first and writeValue then recurses through lists and maps on one stream writer. For reading, a
// Reader pulls tokens from one forward-only stream that its methods share: each value is read up
// to its own end tag, so the caller can go on with the next token. A failure travels up as an
// empty optional, while its reason waits in m_problem or in the stream's error state.
const QString kPlist = QStringLiteral("plist");

QString dateText(const QDateTime &date)
{
    // The "Z" is added as plain text, so the time must be converted to UTC first. The format drops
    // fractions: 10:30:15.900 at UTC+2 becomes 08:30:15Z.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QLatin1Char('Z');
}

QString realText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
    // 17 significant digits let a double read back to exactly the same value; 0.1 is written as
    // 0.10000000000000001.
    return QString::number(value, 'g', 17);
}

// Expects canonical types: a plain int, for instance, matches no case here, since integers are
// handled as LongLong only.
void writeValue(QXmlStreamWriter &xml, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        xml.writeEmptyElement(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        return;
    case QMetaType::LongLong:
        xml.writeTextElement(QStringLiteral("integer"), QString::number(value.toLongLong()));
        return;
    case QMetaType::Double:
        xml.writeTextElement(QStringLiteral("real"), realText(value.toDouble()));
        return;
    case QMetaType::QString:
        xml.writeTextElement(QStringLiteral("string"), value.toString());
        return;
    case QMetaType::QByteArray:
        xml.writeTextElement(QStringLiteral("data"),
                             QString::fromLatin1(value.toByteArray().toBase64()));
        return;
    case QMetaType::QDateTime:
        xml.writeTextElement(QStringLiteral("date"), dateText(value.toDateTime()));
        return;
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        if (list.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("array"));
            return;
        }
        xml.writeStartElement(QStringLiteral("array"));
        for (const QVariant &element : list)
            writeValue(xml, element);
        xml.writeEndElement();
        return;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        if (map.isEmpty()) {
            xml.writeEmptyElement(QStringLiteral("dict"));
            return;
        }
        xml.writeStartElement(QStringLiteral("dict"));
        // QVariantMap iterates in key order, so equal maps give the same text.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            xml.writeTextElement(QStringLiteral("key"), it.key());
            writeValue(xml, it.value());
        }
        xml.writeEndElement();
        return;
    }
    // Nothing is written for another type. Inside a dict that would leave a key without its value,
    // which element() refuses, so values must be normalized before they get here.
    default:
        return;
    }
}

class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_xml(data)
    {}

    std::optional<QVariant> document(QString *error)
    {
        std::optional<QVariant> root;
        // plistBody consumes everything up to the closing plist tag, so the start elements seen by
        // this loop are top-level ones.
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::DTD) {
                // Only the property list's own doctype: no entity of a file's own making.
                if (m_xml.dtdName() != kPlist || !m_xml.entityDeclarations().isEmpty() ||
                    !m_xml.notationDeclarations().isEmpty())
                    return fail(error, QStringLiteral("a foreign document type"));
            } else if (token == QXmlStreamReader::StartElement) {
                if (root || m_xml.name() != kPlist)
                    return fail(error, QStringLiteral("no plist element"));
                root = plistBody();
                if (!root)
                    return fail(error, m_problem);
            } else if (token == QXmlStreamReader::EntityReference) {
                return fail(error, QStringLiteral("an entity reference"));
            }
        }
        // atEnd() is also true after a parse error, so this check comes before root is returned:
        // stray text after the closing plist tag fails the document although root is already set.
        if (m_xml.hasError())
            return fail(error, m_xml.errorString());
        if (!root)
            return fail(error, QStringLiteral("no plist element"));
        return root;
    }

private:
    std::optional<QVariant> fail(QString *error, const QString &why)
    {
        if (error)
            *error = why;
        return std::nullopt;
    }

    std::optional<QVariant> problem(const QString &why)
    {
        // Keeps the first reason if several are reported on the way up.
        if (m_problem.isEmpty())
            m_problem = why;
        return std::nullopt;
    }

    // The one value inside <plist>, then its end.
    std::optional<QVariant> plistBody()
    {
        if (!nextElement())
            return problem(QStringLiteral("an empty plist"));
        // The outermost value counts as level 1, and each array or dict adds one for its contents.
        std::optional<QVariant> value = element(1);
        if (!value)
            return std::nullopt;
        if (nextElement())
            return problem(QStringLiteral("more than one value in the plist"));
        // nextElement() returns false at the end tag and on an error alike; only this check tells
        // them apart.
        if (m_xml.hasError())
            return problem(m_xml.errorString());
        return value;
    }

    // Moves to the next start element of the current level; false at its end element.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            const QXmlStreamReader::TokenType token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement)
                return true;
            if (token == QXmlStreamReader::EndElement)
                return false;
            if (token == QXmlStreamReader::Characters && !m_xml.isWhitespace()) {
                // Indentation and comments are passed over, but other text ends the reading. The
                // raised error stays in the stream, so callers find it with hasError() after the
                // false result.
                m_xml.raiseError(QStringLiteral("text between values"));
                return false;
            }
            if (token == QXmlStreamReader::EntityReference) {
                m_xml.raiseError(QStringLiteral("an entity reference"));
                return false;
            }
        }
        return false;
    }

    std::optional<QString> text()
    {
        // Reads through the matching end tag, which leaves the stream ready for the next sibling.
        // A child element raises a stream error, so scalar values cannot contain elements.
        const QString value = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return std::nullopt;
        return value;
    }

    // Reads the value whose start tag the stream stands on, calling itself for the contents of
    // arrays and dicts. On success the stream stands on that value's end tag.
    std::optional<QVariant> element(int depth)
    {
        // With a limit of 32, an array at level 32 can still be read if it is empty, but a value
        // inside it would be at level 33 and fails the whole document.
        if (depth > kMaxDepth)
            return problem(QStringLiteral("nested too deeply"));
        const QStringView name = m_xml.name();
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            // Worked out before text() moves the stream on, because name is only a view of the
            // reader's current token.
            const bool value = name == QLatin1String("true");
            const std::optional<QString> body = text();
            if (!body || !body->trimmed().isEmpty())
                return problem(QStringLiteral("a Boolean with content"));
            return QVariant(value);
        }
        if (name == QLatin1String("integer")) {
            const std::optional<QString> body = text();
            bool ok = false;
            // ok stays false when there is no body, and toLongLong clears it on overflow:
            // 9223372036854775808, one above the largest value, is refused and not wrapped.
            const qlonglong value = body ? body->trimmed().toLongLong(&ok) : 0;
            if (!ok)
                return problem(QStringLiteral("an integer that does not parse"));
            return QVariant(value);
        }
        if (name == QLatin1String("real")) {
            const std::optional<QString> body = text();
            if (!body)
                return std::nullopt;
            // Lower case makes "NaN" and "+Infinity" match the spellings below; an exponent such
            // as "1E5" still parses as "1e5".
            const QString trimmed = body->trimmed().toLower();
            if (trimmed == QLatin1String("nan"))
                return QVariant(std::nan(""));
            if (trimmed == QLatin1String("+infinity") || trimmed == QLatin1String("inf") ||
                trimmed == QLatin1String("infinity"))
                return QVariant(HUGE_VAL);
            if (trimmed == QLatin1String("-infinity") || trimmed == QLatin1String("-inf"))
                return QVariant(-HUGE_VAL);
            bool ok = false;
            const double value = trimmed.toDouble(&ok);
            if (!ok)
                return problem(QStringLiteral("a real that does not parse"));
            return QVariant(value);
        }
        if (name == QLatin1String("string")) {
            const std::optional<QString> body = text();
            if (!body)
                return problem(QStringLiteral("a string with elements"));
            return QVariant(*body);
        }
        if (name == QLatin1String("data")) {
            const std::optional<QString> body = text();
            if (!body)
                return problem(QStringLiteral("data with elements"));
            QByteArray compact = body->toLatin1();
            // Base64 in property lists is often wrapped and indented. The strict decoding below
            // would stop at that white space, so it is taken out first.
            compact.replace(' ', QByteArray()).replace('\n', QByteArray());
            compact.replace('\t', QByteArray()).replace('\r', QByteArray());
            auto decoded = QByteArray::fromBase64Encoding(
                compact, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return problem(QStringLiteral("data that is not base64"));
            return QVariant(*decoded);
        }
        if (name == QLatin1String("date")) {
            const std::optional<QString> body = text();
            if (!body)
                return problem(QStringLiteral("a date with elements"));
            QDateTime date = QDateTime::fromString(body->trimmed(), Qt::ISODate);
            if (!date.isValid())
                return problem(QStringLiteral("a date that does not parse"));
            // A text with an offset is brought to UTC: 2024-05-17T10:30:00+02:00 gives 08:30 UTC.
            return QVariant(date.toUTC());
        }
        if (name == QLatin1String("array")) {
            QVariantList list;
            while (nextElement()) {
                std::optional<QVariant> value = element(depth + 1);
                if (!value)
                    return std::nullopt;
                list.append(*value);
            }
            // The loop also ends on a stream error, so without this check a truncated array would
            // pass as a shorter list.
            if (m_xml.hasError())
                return problem(m_xml.errorString());
            return QVariant(list);
        }
        if (name == QLatin1String("dict")) {
            QVariantMap map;
            // Each round takes two elements, a key and then its value, so the stream is back at a
            // key position when the loop asks again.
            while (nextElement()) {
                if (m_xml.name() != QLatin1String("key"))
                    return problem(QStringLiteral("a dict value without a key"));
                const std::optional<QString> key = text();
                if (!key)
                    return problem(QStringLiteral("a key with elements"));
                if (!nextElement())
                    return problem(QStringLiteral("a key without a value"));
                std::optional<QVariant> value = element(depth + 1);
                if (!value)
                    return std::nullopt;
                // A repeated key replaces the earlier value, so the last one in the document
                // counts.
                map.insert(*key, *value);
            }
            if (m_xml.hasError())
                return problem(m_xml.errorString());
            return QVariant(map);
        }
        // The name comes from the document, so the message quotes at most 40 characters of it.
        return problem(QStringLiteral("the unknown element <%1>").arg(name.left(40)));
    }

    QXmlStreamReader m_xml;
    // The reason found inside the plist element, which document() passes to fail().
    QString m_problem;
};

} // namespace

QByteArray write(const QVariant &value)
{
    const std::optional<QVariant> canonical = DefaultsPropertyList::normalized(value);
    if (!canonical)
        return {};
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    // A negative indent means tabs: one per nesting level.
    xml.setAutoFormattingIndent(-1);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(kPlist);
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    writeValue(xml, *canonical);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

std::optional<QVariant> read(const QByteArray &data, QString *error)
{
    // Checked before any parsing; exactly 33554432 bytes still pass.
    if (data.size() > kMaxBytes) {
        if (error)
            *error = QStringLiteral("the file is larger than %1 bytes").arg(kMaxBytes);
        return std::nullopt;
    }
    Reader reader(data);
    // On success the caller's error text is left as it was, so the result, not the text, tells
    // whether reading worked.
    return reader.document(error);
}

} // namespace jv::PropertyListXml
