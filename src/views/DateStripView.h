// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CalendarSections.h"
#include "CalendarTheme.h"
#include "DayMarks.h"

#include "model/ViewKind.h"

#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QMimeData;
class QPainter;

class QToolButton;

namespace jv {

class JVData;
class TaskEdits;

// What the day, week and month views of the date strip share: the header (month, year and the
// period's relative text, with the back, Today and forward buttons), the right-click "Add" menu
// with its three actions, the drop of dragged tasks on a cell, and the click on a cell. Each
// view paints its cells itself below the header and says which cell lies under a point.
//
// A view draws only while the view state is its own; `refreshView` rebuilds everything from the
// view state and the current list's items (`ViewState::currentListAllItems`).
class DateStripView : public QWidget
{
    Q_OBJECT

public:
    // `viewState`: the strip's view state; `edits`: what a drop on a cell changes through.
    DateStripView(ViewKind kind, JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);

    ViewKind kind() const { return m_kind; }
    void setTheme(const CalendarTheme &theme);
    const CalendarTheme &theme() const { return m_theme; }

    // Redraws when the view state is this view's and its period is known; false otherwise.
    bool refreshView();

    // The cell under a point of the widget: the hour, the weekday column or the grid cell,
    // clamped into the cells when the point lies beside them; -1 outside the cells' area.
    virtual int cellAt(const QPoint &position) const = 0;
    virtual QRect cellRect(int cell) const = 0;

    QLabel *mainLabel() const { return m_mainLabel; }
    QLabel *yearLabel() const { return m_yearLabel; }
    QLabel *subLabel() const { return m_subLabel; }
    QToolButton *leftButton() const { return m_leftButton; }
    QToolButton *rightButton() const { return m_rightButton; }
    QToolButton *todayButton() const { return m_todayButton; }
    // The "Add" menu of the last right-click while it is open.
    QMenu *addMenu() const { return m_addMenu; }
    // The date of the last right-click that opened the menu.
    const std::optional<QDateTime> &tempDate() const { return m_tempDate; }
    // The cell a drag is over; -1 for none.
    int dragCell() const { return m_dragCell; }

    // The right-click at `position`: remembers its date and opens the menu there. False when
    // the point names no date (outside the cells, no period, a day beside the shown month).
    bool openAddMenu(const QPoint &position);
    void addTaskAction();
    void addEventAction();
    void addTaskTemplate(int index);
    // The drop of tasks on a cell (the drop event calls it once the drag came from this
    // program): true when at least one task took the cell's date.
    bool performDrop(const QMimeData &data, int cell);

signals:
    void openNewTaskWindowWithDateRequested(const QDateTime &date, bool timeCounts);
    void openNewEventSheetRequested(const QDateTime &date, bool allDay, bool exactTime);

protected:
    // Rebuilds the view's state from the view state; false when it has nothing to show.
    virtual bool redraw() = 0;
    virtual void paintCells(QPainter &painter) = 0;
    // A click on a cell (left button).
    virtual void cellClicked(int cell) { (void)cell; }
    // The cell a drop at `position` goes to; -1 for none.
    virtual int dropCellAt(const QPoint &position) const { return cellAt(position); }

    // The view state handed in.
    JVData &viewData() const;
    // The area below the header.
    QRect bodyRect() const;
    // Marks in rows centred in `area`, task squares first, wrapping when a row is full.
    static void paintMarks(QPainter &painter, const QRect &area,
                           const QList<DayMarks::Mark> &marks);
    const CalendarSections &sections() const { return m_sections; }
    void rebuildSections();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void step(int direction);
    void goToToday();
    void setDragCell(int cell);

    ViewKind m_kind;
    JVData &m_viewState;
    TaskEdits &m_edits;
    CalendarTheme m_theme;
    CalendarSections m_sections;
    QWidget *m_header;
    QLabel *m_mainLabel;
    QLabel *m_yearLabel;
    QLabel *m_subLabel;
    QToolButton *m_leftButton;
    QToolButton *m_todayButton;
    QToolButton *m_rightButton;
    QPointer<QMenu> m_addMenu;
    std::optional<QDateTime> m_tempDate;
    int m_dragCell = -1;
};

} // namespace jv
