// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/ContactSearch.h"

#include "model/JVUser.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace jv {

namespace {

// Undoes the vCard escapes of a text value (\n, \, \; \\).
QString unescape(const QString &text)
{
    // A backslash takes the next character with it: n or N becomes a line break, and any other
    // character stands for itself, so \, gives a comma. A lone backslash at the very end has
    // nothing to escape and is kept.
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(++i);
            result += (next == QLatin1Char('n') || next == QLatin1Char('N'))
                          ? QChar(QLatin1Char('\n'))
                          : next;
        } else {
            result += c;
        }
    }
    return result;
}

// Splits a structured value at unescaped semicolons.
QStringList components(const QString &value)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            // The escape pair is copied whole, so that its semicolon does not split and unescape
            // still finds the backslash: a\;b;c gives "a;b" and "c". Unescaping before the split
            // would give three parts.
            current += c;
            current += value.at(++i);
        } else if (c == QLatin1Char(';')) {
            parts << unescape(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // The last part has no semicolon after it and is added here, so an empty value gives one empty
    // part and not an empty list.
    parts << unescape(current);
    return parts;
}

// What parse gathers between BEGIN and END of one card. The three names are kept apart because
// their lines may come in any order; the choice between them is made at END.
struct Card
{
    QString fullName;
    QString organisation;
    QString nameFromN;
    // Set by the first ADR line even when that address is empty or has no label, which keeps a
    // later ADR from taking its place.
    bool hasAddress = false;
    QString address;
    QString label;
};

QString capitalised(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

// The label of an address from its parameters: the first TYPE other than "pref".
QString addressLabel(const QString &params)
{
    for (const QString &param : params.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = param.indexOf(QLatin1Char('='));
        // A parameter without an equals sign is a bare type, as in ADR;HOME, and its whole text is
        // read as the value. A parameter with a key other than TYPE is passed over.
        const QString key = eq < 0 ? QString() : param.left(eq).trimmed().toUpper();
        QString values = eq < 0 ? param : param.mid(eq + 1);
        if (!key.isEmpty() && key != QStringLiteral("TYPE"))
            continue;
        // Quotes go before the split at commas, so TYPE="pref,home" is read as pref and home: pref
        // is skipped and the label is "Home".
        values.remove(QLatin1Char('"'));
        for (const QString &value : values.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString type = value.trimmed().toLower();
            if (!type.isEmpty() && type != QStringLiteral("pref") &&
                type != QStringLiteral("postal") && type != QStringLiteral("parcel") &&
                type != QStringLiteral("dom") && type != QStringLiteral("intl"))
                return capitalised(type);
        }
    }
    return {};
}

// Parts missing at the end of the value read as empty, and empty parts leave neither a blank line
// nor a stray space. The value ;;Main Street 5;Town;;12345;Country gives the three lines "Main
// Street 5", "12345 Town" and "Country".
QString mailingAddress(const QStringList &parts)
{
    // ADR: post office box; extended address; street; locality; region; postal code; country.
    const auto part = [&](int i) { return i < parts.size() ? parts.at(i).trimmed() : QString(); };
    QStringList lines;
    for (const QString &line : {part(0), part(1), part(2)})
        if (!line.isEmpty())
            lines << line;
    QStringList town;
    for (const QString &piece : {part(5), part(3), part(4)})
        if (!piece.isEmpty())
            town << piece;
    if (!town.isEmpty())
        lines << town.join(QLatin1Char(' '));
    if (!part(6).isEmpty())
        lines << part(6);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

SettingsKey ContactSearch::folderKey()
{
    return SettingsKey::contactsFolder;
}

QList<ContactAddress> ContactSearch::parse(const QByteArray &vcard)
{
    QString text = QString::fromUtf8(vcard);
    // Folded lines are joined before anything is split: a line break followed by a space or tab
    // continues the line above. Line ends are made plain first because the pattern looks only for
    // \n, and a \r left before it would stay inside the joined value.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QRegularExpression(QStringLiteral("\n[ \t]")), QString());

    QList<ContactAddress> result;
    std::optional<Card> card;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        QString head = line.left(colon);
        const QString value = line.mid(colon + 1);
        // A group prefix ("item1.ADR") names no other property.
        const qsizetype dot = head.indexOf(QLatin1Char('.'));
        // The dot counts only before the first semicolon, since one further on belongs to a
        // parameter: item1.ADR;TYPE=home loses its prefix, while ADR;X=a.b stays whole.
        const qsizetype semicolon = head.indexOf(QLatin1Char(';'));
        if (dot >= 0 && (semicolon < 0 || dot < semicolon))
            head = head.mid(dot + 1);
        const qsizetype paramsAt = head.indexOf(QLatin1Char(';'));
        const QString name = (paramsAt < 0 ? head : head.left(paramsAt)).toUpper();
        const QString params = paramsAt < 0 ? QString() : head.mid(paramsAt + 1);

        if (name == QStringLiteral("BEGIN") &&
            value.trimmed().toUpper() == QStringLiteral("VCARD")) {
            // A new BEGIN replaces a card that was not closed; that card, like one still open at
            // the end of the text, gives no contact.
            card = Card();
        } else if (!card) {
            continue;
        } else if (name == QStringLiteral("END")) {
            const QString display = !card->fullName.isEmpty()    ? card->fullName
                                    : !card->nameFromN.isEmpty() ? card->nameFromN
                                                                 : card->organisation;
            if (card->hasAddress && !card->label.isEmpty() && !card->address.isEmpty() &&
                !display.isEmpty())
                result.append({display, card->address, card->label});
            card.reset();
        } else if (name == QStringLiteral("FN")) {
            card->fullName = unescape(value).trimmed();
        } else if (name == QStringLiteral("N")) {
            const QStringList n = components(value);
            QStringList pieces;
            // N lists family name, given name, additional names, prefix and suffix. These indices
            // put them in spoken order, so Family;Given;;Dr.; becomes "Dr. Given Family".
            for (int i : {3, 1, 2, 0, 4})
                if (i < n.size() && !n.at(i).trimmed().isEmpty())
                    pieces << n.at(i).trimmed();
            card->nameFromN = pieces.join(QLatin1Char(' '));
        } else if (name == QStringLiteral("ORG")) {
            // Only the organisation's name is used; the units after the first semicolon are left
            // out.
            card->organisation = components(value).value(0).trimmed();
        } else if (name == QStringLiteral("ADR") && !card->hasAddress) {
            // Only the first address counts, labelled or not.
            card->hasAddress = true;
            card->address = mailingAddress(components(value));
            card->label = addressLabel(params);
        }
    }
    return result;
}

QString ContactSearch::defaultFolder()
{
    // Where vdirsyncer's and khard's own examples keep the address books, then the data home.
    const QStringList candidates{
        QDir::homePath() + QStringLiteral("/.contacts"),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/contacts")};
    // The first folder present wins, even when it holds no vCards; the two are not combined.
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isDir())
            return candidate;
    }
    return {};
}

QString ContactSearch::folder()
{
    // A value of another type or an empty string counts as not set. A stored path is returned
    // without a look at the disk; if the folder is missing, readFolder finds no entries and gives
    // an empty list.
    const QVariant stored = JVUser::shared().object(folderKey());
    if (stored.typeId() == QMetaType::QString && !stored.toString().isEmpty())
        return stored.toString();
    return defaultFolder();
}

QList<ContactAddress> ContactSearch::readFolder(const QString &folder)
{
    QList<ContactAddress> result;
    // An empty path would make QDir stand for the working directory, and its files would be
    // searched.
    if (folder.isEmpty())
        return result;
    // The folder holds vCard files, or address books (folders of vCard files) as a vdir does.
    // Neither a linked file nor a linked address book is followed: the folder is written by
    // other programs, and a link could lead the search anywhere.
    const QDir dir(folder);
    QStringList paths;
    const QStringList patterns{QStringLiteral("*.vcf"), QStringLiteral("*.VCF")};
    const auto addFiles = [&](const QDir &from) {
        for (const QFileInfo &info :
             from.entryInfoList(patterns, QDir::Files | QDir::NoSymLinks, QDir::Name))
            paths << info.filePath();
    };
    addFiles(dir);
    for (const QFileInfo &book :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        addFiles(QDir(book.filePath()));
    for (const QString &path : paths) {
        // A file that gives no data adds nothing, and the contacts of the other files are still
        // read.
        const RegularFile::Content content = RegularFile::read(path, fileLimitBytes);
        if (content.data)
            result += parse(*content.data);
    }
    return result;
}

QList<ContactAddress> ContactSearch::matching(const QList<ContactAddress> &contacts,
                                              const QString &query)
{
    QList<ContactAddress> result;
    if (query.isEmpty())
        return result;
    // Empty pieces are kept, so a query with a trailing or doubled space, such as "home ", splits
    // into "home" and an empty word and matches no contact.
    const QStringList words = query.split(QLatin1Char(' '));
    for (const ContactAddress &contact : contacts) {
        const QString name = contact.name.toLower();
        // Words may come in any order and match inside a name: "ha to" finds "Town Hall".
        const bool all = std::all_of(words.cbegin(), words.cend(), [&](const QString &word) {
            return !word.isEmpty() && name.contains(word.toLower());
        });
        if (all)
            result << contact;
    }
    return result;
}

QString ContactSearch::displayString(const ContactAddress &contact)
{
    if (contact.addressType.isEmpty())
        return contact.name;
    return contact.name + QStringLiteral(" (") + contact.addressType + QLatin1Char(')');
}

QString ContactSearch::placeDisplayString(const QString &name, const QStringList &addressLines)
{
    if (addressLines.isEmpty())
        return name;
    return name + QStringLiteral(": ") + addressLines.join(QStringLiteral(", "));
}

QString ContactSearch::completedString(const QString &typed, const QStringList &shown)
{
    for (const QString &candidate : shown) {
        // A candidate shorter than the typed text can agree in its first n characters, so the
        // length test below passes it over: "ho" gives "Home" in the candidate's own case, "homes"
        // does not. Empty typed text makes n 0 and gives the first string shown.
        const qsizetype n = std::min(typed.size(), candidate.size());
        if (QStringView(candidate).left(n).compare(QStringView(typed).left(n),
                                                   Qt::CaseInsensitive) == 0 &&
            (candidate.size() >= typed.size() ||
             candidate.compare(typed, Qt::CaseInsensitive) == 0))
            return candidate;
    }
    return {};
}

} // namespace jv
