#pragma once

// Whether an identifier is one of a set, asked for each of tens of thousands of records when a
// few of them changed.

#include <QSet>
#include <QString>
#include <QStringList>

namespace jv {

class IdentifierMatch
{
public:
    explicit IdentifierMatch(const QSet<QString> &identifiers)
        : m_all(identifiers), m_few(identifiers.size() <= kFew)
    {
        if (m_few)
            m_list = QStringList(identifiers.cbegin(), identifiers.cend());
    }

    bool operator()(const QString &identifier) const
    {
        if (!m_few)
            return m_all.contains(identifier);
        // A few are compared directly: most comparisons end at the length or the first
        // characters, cheaper than hashing the whole identifier.
        for (const QString &candidate : m_list) {
            if (candidate == identifier)
                return true;
        }
        return false;
    }

private:
    static constexpr qsizetype kFew = 8;
    QSet<QString> m_all;
    QStringList m_list;
    bool m_few;
};

} // namespace jv
