// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/NewEventTimes.h"
#include "platform/calstore/CalendarTypes.h"

#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jv {

class JVData;

// The new-event sheet: a title, an all-day flag, a start, an end and one of the writable
// event calendars. Add creates the event in the calendar store and commits it; the views
// learn of it through the store's change notice. An empty title adds nothing and closes the
// sheet; a write the store refuses keeps the sheet open with what the user entered and says
// why; without a writable calendar Add is disabled and a notice says so.
//
// The opener sets `targetDate`, `targetAllDay` and `targetExactTime`, calls `setup()` and
// opens the sheet on its window with `open()`.
class NewEventSheet : public QDialog
{
    Q_OBJECT

public:
    // `data`: the item store data of the window the sheet opens on (its current list).
    explicit NewEventSheet(JVData &data, QWidget *parent = nullptr);

    QDateTime targetDate;
    bool targetAllDay = false;
    bool targetExactTime = false;

    void setup();
    // The Add button, Return in the title: true when the event was committed (or nothing was
    // to be added) and the sheet closed.
    bool addEvent();

    NewEventTimes::Range range() const { return m_range; }
    const QList<calstore::Calendar> &calendars() const { return m_calendars; }
    // The identifier of the event last added.
    const QString &addedIdentifier() const { return m_addedIdentifier; }

    QLineEdit *titleField() const { return m_title; }
    QCheckBox *allDayCheckButton() const { return m_allDay; }
    QDateTimeEdit *startDatePicker() const { return m_start; }
    QDateTimeEdit *endDatePicker() const { return m_end; }
    QComboBox *calendarSelectionButton() const { return m_calendar; }
    QLabel *noticeLabel() const { return m_notice; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupCalendarSelection();
    void showRange();
    void setDateOnly(bool dateOnly);
    void showNotice(const QString &text);

    JVData &m_data;
    QLabel *m_heading;
    QLineEdit *m_title;
    QCheckBox *m_allDay;
    QDateTimeEdit *m_start;
    QDateTimeEdit *m_end;
    QComboBox *m_calendar;
    QLabel *m_notice;
    QPushButton *m_add;
    QPushButton *m_cancel;
    QList<calstore::Calendar> m_calendars;
    NewEventTimes::Range m_range;
    QString m_addedIdentifier;
    bool m_showing = false;
};

} // namespace jv
