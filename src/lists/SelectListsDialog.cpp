// SPDX-License-Identifier: GPL-3.0-or-later

#include "SelectListsDialog.h"

#include "PickerResults.h"
#include "itemstore/JVDB.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace jv {

// Offers reminder lists as rows to tick, with a check box that inverts the choice. The shorter
// constructor fetches the rows from the store in the user's order and hands them to the other one.
// Done turns the ticks, the row count and the exclude flag into the final lists and flag, stores
// both, and then emits finished and closes.
SelectListsDialog::SelectListsDialog(const QStringList &currentReminderLists, bool isExcludeLists,
                                     QWidget *parent)
    : SelectListsDialog(offeredLists(), currentReminderLists, isExcludeLists, parent)
{}

SelectListsDialog::SelectListsDialog(const QList<calstore::Calendar> &rows,
                                     const QStringList &currentReminderLists, bool isExcludeLists,
                                     QWidget *parent)
    : CalendarPickerDialog(rows, currentReminderLists, parent)
    , m_currentReminderLists(currentReminderLists)
    , m_isExcludeLists(isExcludeLists)
{
    setWindowTitle(tr("Lists"));
    m_excludeCheck = new QCheckBox(tr("Exclude"), this);
    m_excludeCheck->setChecked(isExcludeLists);
    // Index 1 makes the check box the second entry in the base dialog's layout.
    contentLayout()->insertWidget(1, m_excludeCheck);
    // clicked follows the user alone: calling setChecked on the box from code leaves
    // m_isExcludeLists as it was.
    connect(m_excludeCheck, &QCheckBox::clicked, this, [this](bool on) { m_isExcludeLists = on; });
}

QList<calstore::Calendar> SelectListsDialog::offeredLists()
{
    JVDB &store = JVDB::shared();
    const std::optional<CalendarSelection> selection = store.selectedRemindersLists();
    if (!selection)
        return {};
    QList<calstore::Calendar> calendars = selection->calendars();
    if (selection->isAll())
        calendars = store.getAllRemindersLists().value_or(QList<calstore::Calendar>());
    const QMap<QString, QString> &map = store.calendarMaps().calendarIdentifiers;
    // The stored order uses other identifiers than the rows, so each is looked up in the map
    // first. One without an entry gives nullopt, which keeps it distinct from an empty identifier.
    const QStringList order =
        PickerResults::translated(store.refreshListOrder(), [&](const QString &identifier) {
            const auto found = map.constFind(identifier);
            return found == map.cend() ? std::nullopt : std::optional<QString>(*found);
        });
    return PickerResults::inListOrder(calendars, order);
}

void SelectListsDialog::doneButtonAction()
{
    const PickerResults::ListsChoice choice =
        PickerResults::chosenLists(tickedIdentifiers(), rows().size(), m_isExcludeLists);
    m_currentReminderLists = choice.lists;
    // The flag is taken from the result, which may differ from the check box.
    m_isExcludeLists = choice.exclude;
    emit finished(this);
    accept();
}

void SelectListsDialog::cancelButtonAction()
{
    emit cancelled(this);
    reject();
}

} // namespace jv
