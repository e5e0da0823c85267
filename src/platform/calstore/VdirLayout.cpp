// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/calstore/VdirLayout.h"

#include "platform/DateConversion.h"
#include "platform/calstore/CalstoreLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jv::calstore {

namespace {

// Maps a folder tree of accounts, collections and item files to records and back. Reading walks
// two levels below the root and combines each collection's metadata, kept in one small file per
// property under the names below, with its marks, kept as "key=value" lines. Writing goes through
// AtomicFile, and a metadata file is touched only when its bytes change. Listings are sorted,
// because the order in which a folder yields its entries is not defined. Names that are not UTF-8
// are left out of the listings and logged.
const QString kDisplayName = QStringLiteral("displayname");
const QString kColor = QStringLiteral("color");
const QString kDescription = QStringLiteral("description");
const QString kOrder = QStringLiteral("order");

// A folder on a file system mounted read-only stays writable: its writes fail until the file
// system is mounted read-write again, and are tried again until then.
bool isWritableFolder(const QString &path)
{
    // Creating or renaming an entry in a folder needs both write and search permission. errno is
    // read only after access() has failed, so a stale value cannot count.
    return ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0 || errno == EROFS;
}

// An empty file gives an empty string, which differs from nullopt for a file that could not be
// read. Trimming drops the final newline an editor adds.
std::optional<QString> readText(const QString &path)
{
    const auto content = AtomicFile::read(path);
    if (!content)
        return std::nullopt;
    return QString::fromUtf8(content->data).trimmed();
}

// "key=value" lines; unknown keys and malformed lines are ignored.
QHash<QString, QString> readKeyValues(const QString &path)
{
    QHash<QString, QString> values;
    const auto content = AtomicFile::read(path);
    if (!content)
        return values;
    const QList<QByteArray> lines = content->data.split('\n');
    for (const QByteArray &line : lines) {
        const int equals = line.indexOf('=');
        // Covers both a line without "=" (-1) and one with an empty key (0).
        if (equals <= 0)
            continue;
        // The split is at the first "=", so a value may contain more of them. " Type = 2" is
        // stored as "type" with "2". Keys are lower-cased, so lookups must use lower case; values
        // keep their case. A repeated key keeps its last value.
        values.insert(QString::fromUtf8(line.left(equals)).trimmed().toLower(),
                      QString::fromUtf8(line.mid(equals + 1)).trimmed());
    }
    return values;
}

std::optional<CalendarType> calendarTypeFrom(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // The range is checked before the cast, so "5" or "-1" never becomes an enum value. An empty
    // text, as a missing key gives, fails in toInt() and ends here too.
    if (!ok || value < 0 || value > 4)
        return std::nullopt;
    return CalendarType(value);
}

bool isValidUtf8(const QByteArray &name)
{
    // Stateless makes a sequence cut off at the end of the name an error, instead of bytes held
    // back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() converts lazily: the assignment to a QString is what runs the decoder. Without it
    // hasError() would have nothing to report.
    const QString decoded = decoder.decode(name);
    Q_UNUSED(decoded)
    return !decoder.hasError();
}

// A name from the disk as the log shows it: printable ASCII as it is, every other byte as \xNN,
// so that a hostile name cannot break the log line.
QByteArray printableName(const QByteArray &name)
{
    QByteArray out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped as well, so an escape in the log cannot be confused with the
        // same characters in a name: byte 0xE9 becomes \xe9 and a real backslash \x5c.
        if (byte >= 0x20 && byte < 0x7f && byte != '\\')
            out += c;
        else
            out += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
    }
    return out;
}

// Names that are not UTF-8 cannot be named in the store's paths; they are left out, with one
// line in the log so that the user can rename them.
void logUnreadableNames(const QString &folder, const QList<QByteArray> &names)
{
    if (names.isEmpty())
        return;
    QByteArray list;
    for (const QByteArray &name : names)
        list += (list.isEmpty() ? "" : ", ") + printableName(name);
    qCWarning(lcCalstore).noquote()
        << "left out names that are not UTF-8 in" << folder << ":" << QString::fromLatin1(list);
}

// The subfolders that are not UTF-8, by their raw names.
QList<QByteArray> unreadableFolderNames(const QString &path)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(QFile::encodeName(path).constData());
    if (!dir)
        return names;
    while (const struct dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (isValidUtf8(name))
            continue;
        // Some file systems report no type; such entries are kept, so the list may then include a
        // name that is not a folder.
        if (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)
            continue;
        names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

QList<QFileInfo> subfolders(const QString &path)
{
    QDir dir(path);
    QList<QFileInfo> folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    folders.removeIf(
        [](const QFileInfo &info) { return VdirLayout::isIgnoredFolderName(info.fileName()); });
    // Qt does not list names that are not UTF-8.
    logUnreadableNames(path, unreadableFolderNames(path));
    std::sort(folders.begin(), folders.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.fileName() < b.fileName(); });
    return folders;
}

// Writes `text` to `path` unless it already holds it; an absent text removes the file.
FileResult syncFile(const QString &path, const std::optional<QByteArray> &text)
{
    // The stamp of this read goes along with the removal or write below, tying the change to the
    // content compared here.
    const auto current = AtomicFile::read(path);
    if (!text) {
        if (!current)
            return FileResult::success();
        return AtomicFile::remove(path, current->stamp);
    }
    // The comparison is by exact bytes: a file holding "Work" and a newline is rewritten for
    // "Work", though readText() gives the same text for both.
    if (current && current->data == *text)
        return FileResult::success();
    return AtomicFile::write(path, *text,
                             current ? std::optional<FileStamp>(current->stamp) : std::nullopt);
}

// An empty string stays a present, empty value, so syncFile() writes an empty file for it; only
// nullopt removes the file.
std::optional<QByteArray> utf8(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    return text->toUtf8();
}

} // namespace

VdirLayout::VdirLayout(QString root)
    : m_root(QDir::cleanPath(std::move(root)))
{}

// Builds the whole tree anew from the disk on each call; nothing is cached. Accounts come in name
// order from subfolders(), collections in their own order as sorted below.
QList<VdirLayout::Account> VdirLayout::accounts() const
{
    QList<Account> accounts;
    for (const QFileInfo &accountInfo : subfolders(m_root)) {
        Account account;
        account.name = accountInfo.fileName();
        account.path = accountInfo.absoluteFilePath();
        account.writable = isWritableFolder(account.path);
        const auto accountValues = readKeyValues(account.path + QLatin1Char('/') + kAccountFile);
        // A missing account file, a missing type and an invalid one all end as Local.
        account.type = calendarTypeFrom(accountValues.value(QStringLiteral("type")))
                           .value_or(CalendarType::Local);
        for (const QFileInfo &collectionInfo : subfolders(account.path)) {
            Collection collection;
            collection.account = account.name;
            collection.name = collectionInfo.fileName();
            collection.path = collectionInfo.absoluteFilePath();
            collection.metadata = readMetadata(collection.path);
            collection.marks = readMarks(collection.path);
            collection.writable = isWritableFolder(collection.path);
            // A type in the collection's own marks wins over the account's, so one account can
            // hold collections of different types.
            collection.type =
                collection.marks && collection.marks->type ? *collection.marks->type : account.type;
            account.collections.append(collection);
        }
        // Collections with an order come first, by number, then those without, by name: orders 2,
        // none and 1 become 1, 2, none. Equal orders fall through to the name as well, which keeps
        // the result the same from run to run.
        std::stable_sort(account.collections.begin(), account.collections.end(),
                         [](const Collection &a, const Collection &b) {
                             const auto &x = a.metadata.order;
                             const auto &y = b.metadata.order;
                             if (x.has_value() != y.has_value())
                                 return x.has_value();
                             if (x && *x != *y)
                                 return *x < *y;
                             return a.name < b.name;
                         });
        accounts.append(account);
    }
    return accounts;
}

// Plain files and ignored folders do not count, and a root that does not exist is empty too.
bool VdirLayout::isEmpty() const
{
    return subfolders(m_root).isEmpty();
}

// Meant for a root without these collections: mkpath() accepts an existing account folder, but an
// existing "reminders" or "calendar" ends in Conflict. The first failure is returned at once, and
// what was created before it stays.
FileResult VdirLayout::createInitialLayout() const
{
    const QString accountPath = m_root + QStringLiteral("/local");
    if (!QDir().mkpath(accountPath))
        return FileResult::failure(
            FileResult::Error::Other,
            QStringLiteral("Cannot create the folder “%1”").arg(accountPath));
    Metadata reminders;
    reminders.displayName = QCoreApplication::translate("jv::calstore::VdirLayout", "Reminders");
    reminders.color = QStringLiteral("#1E88E5");
    FileResult result = createCollection(accountPath, QStringLiteral("reminders"), reminders,
                                         Marks{EntityType::Reminder, CalendarType::Local, false});
    if (!result.ok())
        return result;
    Metadata events;
    events.displayName = QCoreApplication::translate("jv::calstore::VdirLayout", "Calendar");
    events.color = QStringLiteral("#E53935");
    return createCollection(accountPath, QStringLiteral("calendar"), events,
                            Marks{EntityType::Event, CalendarType::Local, false});
}

// The account folder must exist, since mkdir() creates one level only. Nothing is rolled back: if
// a later write fails, the new folder stays, and a second call with the same name gives Conflict.
FileResult VdirLayout::createCollection(const QString &accountPath, const QString &folderName,
                                        const Metadata &metadata, const Marks &marks)
{
    const QString path = accountPath + QLatin1Char('/') + folderName;
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0) {
        // Kept at once, because building the description may change errno.
        const int code = errno;
        FileResult result;
        result.error = code == EACCES || code == EPERM    ? FileResult::Error::ReadOnly
                       : code == ENOSPC || code == EDQUOT ? FileResult::Error::DiskFull
                       : code == EEXIST                   ? FileResult::Error::Conflict
                                                          : FileResult::Error::Other;
        result.description =
            QStringLiteral("Cannot create the folder “%1”: %2").arg(path, qt_error_string(code));
        return result;
    }
    // Makes the new folder's entry in the account folder durable before files are written into it.
    AtomicFile::syncFolder(accountPath);
    // The marks come before the metadata, so a failure while writing a name or colour leaves a
    // collection whose kind and type can already be read.
    const FileResult marked = AtomicFile::write(path + QLatin1Char('/') + kCollectionFile,
                                                marksText(marks), std::nullopt);
    if (!marked.ok())
        return marked;
    return writeMetadata(path, metadata);
}

// Makes the files match `metadata` as a whole: a field without a value has its file removed, so a
// caller changing one field must pass the others too. The files are synced one by one, and after a
// failure the earlier ones keep their new content.
FileResult VdirLayout::writeMetadata(const QString &collectionPath, const Metadata &metadata)
{
    const QString base = collectionPath + QLatin1Char('/');
    const std::optional<QByteArray> order =
        metadata.order ? std::optional<QByteArray>(QByteArray::number(*metadata.order))
                       : std::nullopt;
    const std::pair<QString, std::optional<QByteArray>> files[] = {
        {kDisplayName, utf8(metadata.displayName)},
        {kColor, utf8(metadata.color)},
        {kDescription, utf8(metadata.description)},
        {kOrder, order},
    };
    for (const auto &[name, text] : files) {
        const FileResult result = syncFile(base + name, text);
        if (!result.ok())
            return result;
    }
    return FileResult::success();
}

VdirLayout::Metadata VdirLayout::readMetadata(const QString &collectionPath)
{
    const QString base = collectionPath + QLatin1Char('/');
    Metadata metadata;
    metadata.displayName = readText(base + kDisplayName);
    // A text that is no valid colour leaves the field without a value, just like a missing file.
    if (const auto color = readText(base + kColor))
        metadata.color = normalizedColor(*color);
    metadata.description = readText(base + kDescription);
    if (const auto order = readText(base + kOrder)) {
        bool ok = false;
        const int value = order->toInt(&ok);
        // A text that is not a number counts as no order, which places the collection after the
        // numbered ones.
        if (ok)
            metadata.order = value;
    }
    return metadata;
}

// Nullopt means that there is no marks file; a file with nothing usable gives marks with no kind,
// no type and readOnly false.
std::optional<VdirLayout::Marks> VdirLayout::readMarks(const QString &collectionPath)
{
    const QString path = collectionPath + QLatin1Char('/') + kCollectionFile;
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    const auto values = readKeyValues(path);
    Marks marks;
    const QString kind = values.value(QStringLiteral("kind"));
    if (kind == QLatin1String("reminder"))
        marks.kind = EntityType::Reminder;
    else if (kind == QLatin1String("event"))
        marks.kind = EntityType::Event;
    marks.type = calendarTypeFrom(values.value(QStringLiteral("type")));
    // Only the exact lower-case value counts: "TRUE", "1" or a missing key give false.
    marks.readOnly = values.value(QStringLiteral("read-only")) == QLatin1String("true");
    return marks;
}

// The counterpart of readMarks(): a kind or type that is not set has no line and reads back as not
// set, while read-only is written either way. The type is stored as its number, so renumbering
// CalendarType would change the meaning of existing files.
QByteArray VdirLayout::marksText(const Marks &marks)
{
    QByteArray text;
    if (marks.kind)
        text +=
            "kind=" + QByteArray(*marks.kind == EntityType::Reminder ? "reminder" : "event") + "\n";
    if (marks.type)
        text += "type=" + QByteArray::number(int(*marks.type)) + "\n";
    text += "read-only=" + QByteArray(marks.readOnly ? "true" : "false") + "\n";
    return text;
}

QStringList VdirLayout::itemFiles(const QString &collectionPath)
{
    // readdir() directly: a collection may hold thousands of items, and QDir would stat every
    // entry. Only names are needed; whoever reads a file checks that it is a regular one.
    QList<QByteArray> names;
    QList<QByteArray> unreadable;
    DIR *dir = ::opendir(QFile::encodeName(collectionPath).constData());
    // A folder that cannot be opened gives the same empty list as one without items.
    if (!dir)
        return {};
    const QString prefix = collectionPath + QLatin1Char('/');
    const QByteArray suffix = kItemSuffix.toLatin1();
    while (const struct dirent *entry = ::readdir(dir)) {
        if (entry->d_type == DT_DIR)
            continue;
        const QByteArray name(entry->d_name);
        // The size check rejects a file whose whole name is the suffix.
        if (name.size() <= suffix.size() || !name.endsWith(suffix))
            continue;
        // Tested after the suffix, so the log mentions only names that would have been items.
        if (!isValidUtf8(name)) {
            unreadable.append(name);
            continue;
        }
        // The extra look at the file is paid only where the file system reports no type. Links
        // have a type of their own and pass without being followed.
        if (entry->d_type == DT_UNKNOWN && QFileInfo(prefix + QFile::decodeName(name)).isDir())
            continue;
        names.append(name);
    }
    ::closedir(dir);
    std::sort(unreadable.begin(), unreadable.end());
    logUnreadableNames(collectionPath, unreadable);
    // Sorted as raw bytes before decoding, so the order does not depend on the locale.
    std::sort(names.begin(), names.end());
    QStringList paths;
    paths.reserve(names.size());
    for (const QByteArray &name : std::as_const(names))
        paths.append(prefix + QFile::decodeName(name));
    return paths;
}

// Applies the rule of itemFiles() to a decoded name: something must stand before the suffix.
bool VdirLayout::isItemFileName(const QString &fileName)
{
    return fileName.size() > kItemSuffix.size() && fileName.endsWith(kItemSuffix);
}

bool VdirLayout::isIgnoredFolderName(const QString &folderName)
{
    return folderName.startsWith(QLatin1Char('.'));
}

// Accepts six hex digits with an optional pair after them, which is dropped: "#1e88e5ff" gives
// "#1E88E5". Short forms such as "#FFF" and colour names give nullopt.
std::optional<QString> VdirLayout::normalizedColor(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^#([0-9A-Fa-f]{6})([0-9A-Fa-f]{2})?$"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return QLatin1Char('#') + match.captured(1).toUpper();
}

VdirLayout::Kinds VdirLayout::sniffKinds(const QByteArray &data)
{
    // A plain byte search without parsing: it is cheap, but the text counts wherever it stands in
    // the data. Both flags can be set for a file that mixes kinds.
    Kinds kinds{data.contains("BEGIN:VTODO"), data.contains("BEGIN:VEVENT")};
    // Property names are case-insensitive; hardly anyone writes them in lower case.
    if (!kinds.reminders && !kinds.events && !data.contains("BEGIN:VCALENDAR")) {
        // The upper-case copy of the whole data is made only when none of the three markers was
        // found as written. A calendar with neither tasks nor events therefore skips it.
        const QByteArray upper = data.toUpper();
        kinds = {upper.contains("BEGIN:VTODO"), upper.contains("BEGIN:VEVENT")};
    }
    return kinds;
}

QString VdirLayout::fileNameForUid(const QString &uid)
{
    // "/" is not in the set, so a UID cannot lead into another folder. "abc-1" keeps its name,
    // while "abc@host" gets a random one because of the "@"; a file name therefore does not
    // reliably tell the UID.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_.+-]+$"));
    // A leading "." would hide the file; very long names do not fit a file system.
    if (!uid.isEmpty() && uid.size() <= 200 && !uid.startsWith(QLatin1Char('.')) &&
        safe.match(uid).hasMatch())
        return uid + kItemSuffix;
    return newUuidString() + kItemSuffix;
}

} // namespace jv::calstore
