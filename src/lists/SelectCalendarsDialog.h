// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CalendarPickerDialog.h"

namespace jv {

// The sheet that picks the event calendars a list shows: every calendar ticked means all of
// them, none means no events at all.
class SelectCalendarsDialog : public CalendarPickerDialog
{
    Q_OBJECT

public:
    // The rows are the event calendars the item store offers.
    explicit SelectCalendarsDialog(const QStringList &currentEventCalendars,
                                   QWidget *parent = nullptr);
    SelectCalendarsDialog(const QList<calstore::Calendar> &rows,
                          const QStringList &currentEventCalendars, QWidget *parent = nullptr);

    static QList<calstore::Calendar> offeredCalendars();

    const QStringList &currentEventCalendars() const { return m_currentEventCalendars; }
    bool showCalendars() const { return m_showCalendars; }

    void doneButtonAction() override;
    void cancelButtonAction() override;

signals:
    void finished(jv::SelectCalendarsDialog *picker);
    void cancelled(jv::SelectCalendarsDialog *picker);

private:
    QStringList m_currentEventCalendars;
    bool m_showCalendars = false;
};

} // namespace jv
