// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CalendarTheme.h"

#include <QDateTime>
#include <QStackedWidget>
#include <QTimer>

namespace jv {

class DateStripView;
class JVData;
class TaskEdits;
class DayView;
class MonthView;
class WeekView;

// The date strip above the task list (the design's `TopViewController`): one page per view
// state, in the order list (empty), day, week, month. It follows "RefreshTopViewNotification",
// which the task list posts after each recompute of the current list: it shows the page of the
// current view state at that view's height (none in the list view and the boards) and redraws
// it. Until the shown date is known it looks again every 0.1 s.
class DateStrip : public QStackedWidget
{
    Q_OBJECT

public:
    // The view state it shows and changes, and the edits a drop on a day or an hour goes
    // through, are handed in by whoever makes it.
    DateStrip(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);

    DayView *dayView() const { return m_day; }
    WeekView *weekView() const { return m_week; }
    MonthView *monthView() const { return m_month; }
    // The page of a view state (0 list .. 3 month); nullptr for the list and the boards.
    DateStripView *view(int state) const;

    void setTheme(const CalendarTheme &theme);
    // Shows the page and height of the current view state and redraws it.
    void refreshView();

signals:
    void openNewTaskWindowWithDateRequested(const QDateTime &date, bool timeCounts);
    void openNewEventSheetRequested(const QDateTime &date, bool allDay, bool exactTime);

protected:
    void showEvent(QShowEvent *event) override;

private:
    JVData &viewData() const;

    JVData &m_viewState;
    DayView *m_day;
    WeekView *m_week;
    MonthView *m_month;
    QTimer m_initialLoad;
};

} // namespace jv
