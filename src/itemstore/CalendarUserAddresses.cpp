// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/CalendarUserAddresses.h"

#include "itemstore/JVDB.h"
#include "itemstore/StoreBridge.h"
#include "platform/Defaults.h"

#include <QRegularExpression>

namespace jv::CalendarUserAddresses {

namespace {

// Keeps the user's addresses in the defaults and hands them to the calendar store through its
// options. Both reading and saving go through parse(), so stored and typed text obey the same
// rules. applySaved() only sets the options, while choose() also reopens the store and refreshes
// the data when the addresses changed.
const QString kKey = QStringLiteral("calendarUserAddresses");

bool sameAddresses(const QStringList &one, const QStringList &other)
{
    // Order counts: the same addresses in another sequence are taken as a change.
    if (one.size() != other.size())
        return false;
    for (qsizetype index = 0; index < one.size(); ++index) {
        if (one.at(index).compare(other.at(index), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

} // namespace

QStringList saved()
{
    // Read through `parse`: whatever the stored value holds, only addresses come out.
    return parse(Defaults::standard().objectForKey(kKey).toStringList().join(QLatin1Char(',')));
}

QStringList parse(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[,;\\s]+"));
    static const QRegularExpression address(QStringLiteral("^[^@\\s<>\"]+@[^@\\s<>\"]+$"));
    QStringList addresses;
    for (QString part : text.split(separators, Qt::SkipEmptyParts)) {
        // The prefix goes before the checks below, so "mailto:a@b; A@B" yields just "a@b": the
        // second part equals the first apart from letter case, and the first spelling is kept.
        if (part.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            part = part.mid(7);
        if (!address.match(part).hasMatch())
            continue;
        const bool known =
            std::any_of(addresses.cbegin(), addresses.cend(), [&part](const QString &kept) {
                return kept.compare(part, Qt::CaseInsensitive) == 0;
            });
        if (!known)
            addresses << part;
    }
    return addresses;
}

void applySaved()
{
    // The options are read, changed in one field and set again, so that the others keep their
    // values.
    calstore::CalendarStore::Options options = StoreBridge::storeOptions();
    options.currentUserAddresses = saved();
    StoreBridge::setStoreOptions(options);
}

void choose(const QStringList &addresses)
{
    const QStringList cleaned = parse(addresses.join(QLatin1Char(',')));
    if (cleaned.isEmpty())
        Defaults::standard().removeObjectForKey(kKey);
    else
        Defaults::standard().setValue(kKey, cleaned);
    calstore::CalendarStore::Options options = StoreBridge::storeOptions();
    // Compared with the addresses in use, not with the saved ones; the defaults are already
    // updated by now, even when this returns.
    if (sameAddresses(options.currentUserAddresses, cleaned))
        return;
    options.currentUserAddresses = cleaned;
    StoreBridge::setStoreOptions(options);
    // The store marks the user's attendees as it reads a file: a new connection reads them
    // all again under the new addresses.
    StoreBridge::shared().reopenEventStore();
    // Comes last, so that the data is fetched over the new connection.
    JVDB::shared().refreshData();
}

} // namespace jv::CalendarUserAddresses
