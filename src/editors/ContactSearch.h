// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/SettingsKeys.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace jv {

// One contact with an address, as the place search offers it.
struct ContactAddress
{
    QString name;        // the full name, or the organisation when there is none
    QString address;     // the first postal address, one line per part of a mailing address
    QString addressType; // its label, capitalised ("Home", "Work")

    friend bool operator==(const ContactAddress &, const ContactAddress &) = default;
};

// The contacts of the location-alarm editor's search, read from a folder of vCard files or of
// address books (folders of vCard files), as vdirsyncer and khard keep them: the setting
// "contactsFolder", else "~/.contacts", else "contacts" in the data home, when present.
// A contact is offered only when its first postal address carries a label (a TYPE), like
// the design's contacts with labelled addresses.
class ContactSearch
{
public:
    // The settings key of the folder.
    static SettingsKey folderKey();
    // Files larger than this are skipped (no vCard of a contact is that large).
    static constexpr qint64 fileLimitBytes = 1024 * 1024;

    // The folder the search reads: the setting, else the first present default folder; empty
    // when there is none.
    static QString folder();
    static QString defaultFolder();

    // Every usable contact of the vCard files in `folder` and in its address books, one level
    // down (sorted by file name). Links are not followed; a file above the limit is skipped.
    static QList<ContactAddress> readFolder(const QString &folder);
    // The usable contacts of one vCard text (several cards may follow each other).
    static QList<ContactAddress> parse(const QByteArray &vcard);

    // Contacts whose name holds every word of the query (split at single spaces, lower case,
    // plain substring test); an empty word matches nothing, an empty query gives nothing.
    static QList<ContactAddress> matching(const QList<ContactAddress> &contacts,
                                          const QString &query);

    // The strings of the search list: a contact as "Name (Label)" (just the name without a
    // label), a place as "Name: line, line" (just the name without address lines).
    static QString displayString(const ContactAddress &contact);
    static QString placeDisplayString(const QString &name, const QStringList &addressLines);

    // The first shown string whose first n characters (n the shorter length, in UTF-16 units)
    // equal the typed text ignoring case; empty when none does.
    static QString completedString(const QString &typed, const QStringList &shown);
};

} // namespace jv
