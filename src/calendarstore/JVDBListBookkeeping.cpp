// Single-calendar lists as the calendar check finds their reminder lists, and the list order.

#include "calendarstore/JVDB.h"
#include "model/ColorUtils.h"
#include "model/ListDictionary.h"
#include "model/ModelUtils.h"

namespace jv {

namespace {

List *singleList(QList<List> &lists, const QString &identifier)
{
    for (List &list : lists) {
        if (list.type == ListType::Single && list.identifier == identifier)
            return &list;
    }
    return nullptr;
}

} // namespace

void JVDB::updateListTitleAndColor(const QString &identifier, const calstore::Calendar &calendar)
{
    if (List *list = singleList(listsArray, identifier)) {
        list->title = calendar.title;
        list->color = calendarColor(&calendar);
    }
}

void JVDB::addListIfMissing(const QString &identifier, const calstore::Calendar &calendar)
{
    if (singleList(listsArray, identifier))
        return;
    const List list =
        List::make(identifier, calendar.title, 0, calendarColor(&calendar), QStringList(),
                   QStringList(), ListType::Single, std::nullopt, std::nullopt, std::nullopt,
                   std::nullopt, false, false, false, 0, QString(), QString(), {}, {});
    if (const std::optional<qsizetype> index = indexAfterFolder(localized("Lists"), listsArray)) {
        listsArray.insert(*index, list);
        return;
    }
    // Without the lists folder a trailing separator after the last list gives way.
    const qsizetype count = listsArray.size();
    if (count > 2 && listsArray.last().type == ListType::Blank &&
        listsArray.at(count - 2).type == ListType::Single)
        listsArray.removeLast();
    listsArray.append(list);
}

// The sidebar order and the removal of lists whose calendars vanished come with the list
// order reconciliation; until then the order is what was stored.
void JVDB::updateListOrder(bool) {}

void JVDB::syncListsWithCalendars() {}

} // namespace jv
