// SPDX-License-Identifier: GPL-3.0-or-later

#include "SelectCalendarsDialog.h"

#include "PickerResults.h"
#include "itemstore/JVDB.h"

namespace jv {

// Offers event calendars as rows to tick and keeps the result for the opener to read. The shorter
// constructor fetches the rows from the store and hands them to the other one. Until Done, the
// current calendars are the ones passed in; Done replaces them and the show flag, then emits
// finished and closes.
SelectCalendarsDialog::SelectCalendarsDialog(const QStringList &currentEventCalendars,
                                             QWidget *parent)
    : SelectCalendarsDialog(offeredCalendars(), currentEventCalendars, parent)
{}

SelectCalendarsDialog::SelectCalendarsDialog(const QList<calstore::Calendar> &rows,
                                             const QStringList &currentEventCalendars,
                                             QWidget *parent)
    : CalendarPickerDialog(rows, currentEventCalendars, parent)
    , m_currentEventCalendars(currentEventCalendars)
{
    setWindowTitle(tr("Calendars"));
}

QList<calstore::Calendar> SelectCalendarsDialog::offeredCalendars()
{
    JVDB &store = JVDB::shared();
    const std::optional<CalendarSelection> selection = store.selectedEventCalendars();
    if (!selection)
        return {};
    // A selection of "all" is resolved by asking the store for the calendars; if that yields
    // nothing, the sheet has no rows.
    if (selection->isAll())
        return store.getAllEventCalendars().value_or(QList<calstore::Calendar>());
    return selection->calendars();
}

void SelectCalendarsDialog::doneButtonAction()
{
    // The row count is passed along because ticking every row has a meaning of its own. Both
    // results are stored before finished is emitted, so a directly connected slot can read them
    // from the picker.
    const PickerResults::CalendarsChoice choice =
        PickerResults::chosenCalendars(tickedIdentifiers(), rows().size());
    m_currentEventCalendars = choice.calendars;
    m_showCalendars = choice.show;
    emit finished(this);
    accept();
}

void SelectCalendarsDialog::cancelButtonAction()
{
    emit cancelled(this);
    reject();
}

} // namespace jv
