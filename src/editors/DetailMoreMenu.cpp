// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailMoreMenu.h"

#include "model/JVItem.h"

#include <QCoreApplication>
#include <QUrl>

namespace jv {

namespace {

QString tr(const char *text)
{
    // DetailMoreMenu is no QObject and has no tr of its own, so this one looks the texts up under
    // the class's name.
    return QCoreApplication::translate("DetailMoreMenu", text);
}

} // namespace

QList<DetailMoreMenu::Entry> DetailMoreMenu::entries(const JVItem *item, int participantStatus)
{
    QList<Entry> list;
    // A birthday leaves early with Share alone, before the Delete entry that the other lists end
    // with.
    if (item && !item->isTask && item->isBirthday)
        return {{Command::Share, tr("Share"), false}};
    if (item && !item->isTask) {
        // A status of 0 shows the three replies with none checked, 2 checks Accept, and -1 leaves
        // out the replies and their separator.
        if (participantStatus >= 0) {
            list << Entry{Command::Accept, tr("Accept"), participantStatus == 2}
                 << Entry{Command::Maybe, tr("Maybe"), participantStatus == 4}
                 << Entry{Command::Decline, tr("Decline"), participantStatus == 3}
                 << Entry{Command::Separator, {}, false};
        }
        list << Entry{Command::Duplicate, tr("Duplicate"), false}
             << Entry{Command::DuplicateAsTask, tr("Duplicate as Task"), false}
             << Entry{Command::Share, tr("Share"), false};
    } else if (item) {
        list << Entry{Command::CopyLink, tr("Copy Link"), false}
             << Entry{Command::TaskToList, tr("Task") + QStringLiteral(" \u2192 ") + tr("List"),
                      false}
             << Entry{Command::DuplicateAsEvent, tr("Duplicate as Event"), false}
             << Entry{Command::Share, tr("Share"), false};
    }
    // Added for a null item too, whose list is then just these two entries.
    list << Entry{Command::Separator, {}, false} << Entry{Command::Delete, tr("Delete"), false};
    return list;
}

QString DetailMoreMenu::taskLink(const JVItem &item)
{
    // Encoding keeps characters such as & or / from breaking the query: "a/b" becomes "a%2Fb". The
    // result is plain ASCII, so fromLatin1 loses nothing.
    return QStringLiteral("jorvane3://task?identifier=") +
           QString::fromLatin1(QUrl::toPercentEncoding(item.externalIdentifier));
}

int DetailMoreMenu::replyStatus(Command command)
{
    // These numbers must match the ones entries() compares with, or the wrong reply would be
    // checked.
    switch (command) {
    case Command::Accept:
        return 2;
    case Command::Maybe:
        return 4;
    case Command::Decline:
        return 3;
    default:
        return 0;
    }
}

} // namespace jv
