// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/AtomicFile.h"
#include "platform/calstore/CalendarTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv::calstore {

// The folder tree of a vdir store: ROOT/ACCOUNT/COLLECTION/ITEM.ics. An account folder is a
// source; a collection folder is a calendar. Folders whose names start with "." are not part
// of the store. A collection carries the vdir metadata files "displayname", "color",
// "description" and "order", which other vdir clients read and write too, and our hidden file
// ".jorvane-collection" with what only we need (kind, calendar type, read-only). An account
// may carry ".jorvane-account" with its type (a synced account: "type=1").
class VdirLayout
{
public:
    static inline const QString kCollectionFile = QStringLiteral(".jorvane-collection");
    static inline const QString kAccountFile = QStringLiteral(".jorvane-account");
    static inline const QString kItemSuffix = QStringLiteral(".ics");

    // The vdir metadata of a collection.
    struct Metadata
    {
        std::optional<QString> displayName;
        std::optional<QString> color; // "#RRGGBB"
        std::optional<QString> description;
        std::optional<int> order;

        bool operator==(const Metadata &) const = default;
    };

    // Our hidden per-collection file.
    struct Marks
    {
        std::optional<EntityType> kind;
        std::optional<CalendarType> type;
        bool readOnly = false;

        bool operator==(const Marks &) const = default;
    };

    struct Collection
    {
        QString account; // folder names
        QString name;
        QString path; // absolute
        Metadata metadata;
        std::optional<Marks> marks; // none: a collection another program made
        bool writable = false;      // new files can be created in the folder

        // The calendar type: our mark, else the account's.
        CalendarType type = CalendarType::Local;
    };

    struct Account
    {
        QString name;
        QString path;
        CalendarType type = CalendarType::Local;
        bool writable = false;
        QList<Collection> collections; // in the documented order
    };

    // What an .ics file holds, as far as classification needs it.
    struct Kinds
    {
        bool reminders = false;
        bool events = false;

        bool operator==(const Kinds &) const = default;
    };

    explicit VdirLayout(QString root);

    QString root() const { return m_root; }

    // The accounts sorted by folder name, each with its collections sorted by "order" (lower
    // first, those without one after) and then by folder name. Names compare by code point.
    QList<Account> accounts() const;

    // The root holds no account folder (dot-folders don't count).
    bool isEmpty() const;

    // On first use: one local account with one reminder list and one event calendar.
    FileResult createInitialLayout() const;

    // Makes the collection folder `folderName` in an account folder, with its metadata and
    // marks. Fails when the folder exists already.
    static FileResult createCollection(const QString &accountPath, const QString &folderName,
                                       const Metadata &metadata, const Marks &marks);

    // Writes the changed metadata files of a collection (an absent value removes the file).
    static FileResult writeMetadata(const QString &collectionPath, const Metadata &metadata);

    static Metadata readMetadata(const QString &collectionPath);
    static std::optional<Marks> readMarks(const QString &collectionPath);
    static QByteArray marksText(const Marks &marks);

    // Item files of a collection: regular files ending in ".ics", sorted by name. "*.tmp" and
    // every other file are left out.
    static QStringList itemFiles(const QString &collectionPath);
    static bool isItemFileName(const QString &fileName);
    static bool isIgnoredFolderName(const QString &folderName);

    // A colour as "#RRGGBB" (upper case); "#RRGGBBAA" loses its alpha; anything else is none.
    static std::optional<QString> normalizedColor(const QString &text);

    // Which components a file holds, from its text alone (no parse).
    static Kinds sniffKinds(const QByteArray &data);

    // The file name for a new item: the UID when it holds only [A-Za-z0-9_.+-] (and makes a
    // sensible file name), else a random UUID.
    static QString fileNameForUid(const QString &uid);

private:
    QString m_root;
};

} // namespace jv::calstore
