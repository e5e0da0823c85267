// SPDX-License-Identifier: GPL-3.0-or-later

#include "DateStripView.h"

#include "DateStripActions.h"
#include "DateStripDrop.h"

#include "itemstore/JVData.h"

#include <QDragEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace jv {

// Carries what the day, week and month pages have in common: the header with its buttons, the add
// menu, the drawing of marks, and mouse and drag handling. The concrete page deals in cell
// numbers, through hooks such as redraw(), paintCells() and cellAt(), and a negative number means
// no cell. m_kind tells DateStripActions and DateStripDrop how to turn a cell into a date.
// refreshView() prepares the content and schedules a repaint; paintEvent() then paints the
// background, the cells and the drag frame in that order. The view state and the edits are
// references, so they must outlive the page.
JVData &DateStripView::viewData() const
{
    return m_viewState;
}

DateStripView::DateStripView(ViewKind kind, JVData &viewState, TaskEdits &edits, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_viewState(viewState)
    , m_edits(edits)
    , m_theme(CalendarTheme::fromPalette(palette()))
    , m_header(new QWidget(this))
    , m_mainLabel(new QLabel(m_header))
    , m_yearLabel(new QLabel(m_header))
    , m_subLabel(new QLabel(m_header))
    , m_leftButton(new QToolButton(m_header))
    , m_todayButton(new QToolButton(m_header))
    , m_rightButton(new QToolButton(m_header))
{
    setAcceptDrops(true);
    // paintEvent() fills the whole widget with the theme's background itself.
    setAutoFillBackground(false);
    m_mainLabel->setObjectName(QStringLiteral("mainLabel"));
    m_yearLabel->setObjectName(QStringLiteral("yearLabel"));
    m_subLabel->setObjectName(QStringLiteral("subLabel"));
    m_leftButton->setObjectName(QStringLiteral("leftButton"));
    m_todayButton->setObjectName(QStringLiteral("todayButton"));
    m_rightButton->setObjectName(QStringLiteral("rightButton"));
    // One font object serves both labels: bold for the main label, then the same size without bold
    // for the year. A label font of 10 points becomes 14.5.
    QFont big = m_mainLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.45);
    big.setBold(true);
    m_mainLabel->setFont(big);
    big.setBold(false);
    m_yearLabel->setFont(big);
    // Text set on this label is parsed as markup, so a literal "<" or "&" in it has to be escaped.
    m_subLabel->setTextFormat(Qt::RichText);
    m_leftButton->setArrowType(Qt::LeftArrow);
    m_rightButton->setArrowType(Qt::RightArrow);
    m_todayButton->setText(tr("Today"));
    for (QToolButton *button : {m_leftButton, m_todayButton, m_rightButton})
        button->setAutoRaise(true);
    m_leftButton->setToolTip(tr("Previous"));
    m_rightButton->setToolTip(tr("Next"));

    auto *header = new QGridLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    header->setHorizontalSpacing(0);
    header->setVerticalSpacing(0);
    header->addWidget(m_mainLabel, 0, 0);
    header->addWidget(m_yearLabel, 0, 1);
    // The empty column 2 takes all spare width, which keeps the main label and year at the left
    // and the three buttons at the right.
    header->setColumnStretch(2, 1);
    header->addWidget(m_leftButton, 0, 3);
    header->addWidget(m_todayButton, 0, 4);
    header->addWidget(m_rightButton, 0, 5);
    header->addWidget(m_subLabel, 1, 0, 1, 6);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 6, 12, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    // The stretch holds the header at the top. The cells are not child widgets of this layout but
    // are painted into the room below, see bodyRect().
    layout->addStretch(1);

    connect(m_leftButton, &QToolButton::clicked, this, [this] { step(-1); });
    connect(m_rightButton, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_todayButton, &QToolButton::clicked, this, &DateStripView::goToToday);
}

// Stores the colours and schedules a repaint without calling redraw(). DateStrip::setTheme()
// follows up with a refresh, so content prepared with the old colours is replaced there.
void DateStripView::setTheme(const CalendarTheme &theme)
{
    m_theme = theme;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, theme.textColor);
    m_mainLabel->setPalette(palette);
    m_yearLabel->setPalette(palette);
    m_subLabel->setPalette(palette);
    update();
}

// Returns what redraw() reported. The order matters: redraw() may read the sections, so they can
// be emptied only afterwards.
bool DateStripView::refreshView()
{
    const bool drawn = redraw();
    // The sections (copies of the list's items by day) serve the redraw alone: what is painted
    // was taken from them. Kept, they would hold every item of the last list shown as a date
    // view for as long as the program runs.
    m_sections = CalendarSections();
    update();
    return drawn;
}

// Has to run within a redraw before m_sections is read, since refreshView() leaves the sections
// empty after each pass.
void DateStripView::rebuildSections()
{
    const JVData &data = viewData();
    m_sections =
        CalendarSections(data.viewState().currentListAllItems(), viewCode(data.currentView()));
}

QRect DateStripView::bodyRect() const
{
    // QRect::bottom() is the last row inside the header, so adding 6 leaves five free rows. A
    // header at y 6 with height 40 has bottom 45, and the body starts at 51; in a widget 300 high
    // it is 249 high. A widget shorter than that gets a body of height 0, not a negative one.
    const int top = m_header->geometry().bottom() + 6;
    return QRect(0, top, width(), std::max(0, height() - top));
}

// Lays the marks out in rows from the top of the area, each row centred by itself. Rows that do
// not fit in full are left out without any sign that there were more.
void DateStripView::paintMarks(QPainter &painter, const QRect &area,
                               const QList<DayMarks::Mark> &marks)
{
    constexpr int spacing = 3;
    constexpr int rowHeight = DayMarks::kTaskMarkSize + spacing;
    // A row of n marks has only n - 1 gaps, hence the extra spacing added to the width. If the
    // mark size were 6, a width of 60 would give 63 / 9 = 7 marks, which fill exactly 7 * 6 + 6 *
    // 3 = 60. Every mark is counted at task size here. The minimum of 1 keeps the loop advancing
    // and avoids a division by zero in a very narrow area.
    const int perRow = std::max(1, (area.width() + spacing) / (DayMarks::kTaskMarkSize + spacing));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    for (qsizetype first = 0; first < marks.size(); first += perRow) {
        const qsizetype count = std::min<qsizetype>(perRow, marks.size() - first);
        // The width is summed from the marks actually in this row, as task and event marks have
        // sizes of their own; otherwise a mixed or partly filled row would sit off centre.
        int rowWidth = 0;
        for (qsizetype i = first; i < first + count; ++i)
            rowWidth += (marks.at(i).isTask ? DayMarks::kTaskMarkSize : DayMarks::kEventMarkSize) +
                        (i > first ? spacing : 0);
        const int y = area.top() + int(first / perRow) * rowHeight;
        // bottom() + 1 is the first row of pixels below the area, so a row of marks ending exactly
        // at the edge is still drawn. Later rows lie lower still, so the loop can end here.
        if (y + DayMarks::kTaskMarkSize > area.bottom() + 1)
            break;
        double x = area.left() + (area.width() - rowWidth) / 2.0;
        for (qsizetype i = first; i < first + count; ++i) {
            const DayMarks::Mark &mark = marks.at(i);
            painter.setBrush(mark.color);
            if (mark.isTask) {
                painter.drawRect(QRectF(x, y, DayMarks::kTaskMarkSize, DayMarks::kTaskMarkSize));
                x += DayMarks::kTaskMarkSize + spacing;
            } else {
                // Centres the event mark on the height of a task mark, so both kinds share one
                // middle line.
                const double offset = (DayMarks::kTaskMarkSize - DayMarks::kEventMarkSize) / 2.0;
                painter.drawRoundedRect(
                    QRectF(x, y + offset, DayMarks::kEventMarkSize, DayMarks::kEventMarkSize),
                    DayMarks::kEventMarkRadius, DayMarks::kEventMarkRadius);
                x += DayMarks::kEventMarkSize + spacing;
            }
        }
    }
    painter.restore();
}

// Returns false and opens nothing when the position is on no cell or the cell has no date to add
// on, such as a month cell outside the shown period.
bool DateStripView::openAddMenu(const QPoint &position)
{
    const int cell = cellAt(position);
    if (cell < 0)
        return false;
    const std::optional<QDateTime> date =
        DateStripActions::rightClickDate(viewData(), m_kind, cell);
    if (!date)
        return false;
    // The menu's actions run after this method has returned, so the date is kept in a member for
    // them. The next successful right-click overwrites it.
    m_tempDate = date;
    // Only one add menu stays open. The earlier one is closed, and its WA_DeleteOnClose attribute
    // makes Qt delete it.
    if (m_addMenu)
        m_addMenu->close();
    const QString text = DateStripActions::menuDateText(m_kind, *date);
    auto *menu = new QMenu(tr("Add"), this);
    menu->setObjectName(QStringLiteral("dateStripAddMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *task = menu->addAction(tr("Add New Task") + QStringLiteral(": ") + text);
    task->setObjectName(QStringLiteral("addNewTask"));
    connect(task, &QAction::triggered, this, &DateStripView::addTaskAction);
    QAction *event = menu->addAction(tr("Add New Event") + QStringLiteral(": ") + text);
    event->setObjectName(QStringLiteral("addNewEvent"));
    connect(event, &QAction::triggered, this, &DateStripView::addEventAction);
    QMenu *templates = menu->addMenu(tr("Templates") + QStringLiteral(": ") + text);
    templates->menuAction()->setObjectName(QStringLiteral("templates"));
    // Clears before filling, so repeated runs do not pile up entries. The row number is captured
    // as the template index, which relies on templateTitles() keeping untitled entries in place.
    const auto fillTemplates = [this, templates] {
        templates->clear();
        const QStringList titles = DateStripActions::templateTitles();
        for (int index = 0; index < titles.size(); ++index) {
            QAction *action = templates->addAction(titles.at(index));
            action->setData(index);
            // Adding changes the store: run it after the menu has closed.
            connect(action, &QAction::triggered, this, [this, index] {
                QTimer::singleShot(0, this, [this, index] { addTaskTemplate(index); });
            });
        }
    };
    // Filled once now, so the submenu has its entries from the start, and again each time it is
    // about to show, so that it follows changes to the setting. With the submenu as context object
    // the connection ends when the submenu is destroyed.
    fillTemplates();
    connect(templates, &QMenu::aboutToShow, templates, fillTemplates);
    m_addMenu = menu;
    // popup() returns at once, unlike exec(), so the view keeps handling events while the menu is
    // open.
    menu->popup(mapToGlobal(position));
    return true;
}

void DateStripView::addTaskAction()
{
    if (m_tempDate)
        emit openNewTaskWindowWithDateRequested(*m_tempDate,
                                                DateStripActions::newTaskTimeCounts(m_kind));
}

void DateStripView::addEventAction()
{
    if (m_tempDate)
        emit openNewEventSheetRequested(*m_tempDate, DateStripActions::newEventAllDay(m_kind),
                                        DateStripActions::newEventExactTime(m_kind));
}

void DateStripView::addTaskTemplate(int index)
{
    if (m_tempDate)
        DateStripActions::addTemplateTasks(viewData(), index, *m_tempDate);
}

// True when at least one task was moved. A negative cell is refused before the payload is looked
// at.
bool DateStripView::performDrop(const QMimeData &data, int cell)
{
    return cell >= 0 && DateStripDrop::drop(m_edits, viewData(), m_kind, cell, data) > 0;
}

void DateStripView::step(int direction)
{
    // Without a period to step from nothing has changed, so the redraw is skipped.
    if (DateStripActions::shiftPeriod(viewData(), direction))
        refreshView();
}

void DateStripView::goToToday()
{
    DateStripActions::goToToday(viewData());
    refreshView();
}

// Drag moves arrive with nearly every movement of the mouse; a repaint is scheduled only when the
// cell differs from the last one. -1 takes the frame away.
void DateStripView::setDragCell(int cell)
{
    if (cell == m_dragCell)
        return;
    m_dragCell = cell;
    update();
}

void DateStripView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_theme.backgroundColor);
    paintCells(painter);
    // Painted after the cells so that the frame lies on top of them. The pen is 2 wide and centred
    // on the outline, so pulling the rectangle in by 1 on each side keeps the whole stroke inside
    // the cell.
    if (m_dragCell >= 0) {
        // The keyboard-focus look around the cell a drag is over.
        QPen pen(palette().color(QPalette::Highlight), 2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cellRect(m_dragCell).adjusted(1, 1, -1, -1));
    }
}

void DateStripView::mousePressEvent(QMouseEvent *event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        openAddMenu(position);
        // Accepted even when no menu opened, so the click does not travel on to the parent widget.
        // The left button is treated the same way when it misses every cell.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        const int cell = cellAt(position);
        if (cell >= 0)
            cellClicked(cell);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DateStripView::dragEnterEvent(QDragEnterEvent *event)
{
    // Only tasks dragged inside this program can name our tasks.
    if (event->source() && DateStripDrop::accepts(*event->mimeData())) {
        // Accepted wherever the pointer enters, even over no cell, because Qt sends move events
        // only to a widget that accepted the enter event. dragMoveEvent() then decides cell by
        // cell.
        event->acceptProposedAction();
        setDragCell(dropCellAt(event->position().toPoint()));
        return;
    }
    event->ignore();
}

void DateStripView::dragMoveEvent(QDragMoveEvent *event)
{
    const int cell = dropCellAt(event->position().toPoint());
    // Set before the event is judged, so moving from a cell to a place without one clears the
    // frame while the move is ignored.
    setDragCell(cell);
    if (cell >= 0 && event->source() && DateStripDrop::accepts(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DateStripView::dragLeaveEvent(QDragLeaveEvent *event)
{
    setDragCell(-1);
    event->accept();
}

void DateStripView::dropEvent(QDropEvent *event)
{
    const int cell = dropCellAt(event->position().toPoint());
    // Qt sends no leave event after a drop, so the frame is cleared here, ahead of the early
    // return, or it would stay on a refused drop.
    setDragCell(-1);
    if (cell < 0 || !event->source() || !DateStripDrop::accepts(*event->mimeData())) {
        event->ignore();
        return;
    }
    // When no task was moved, for instance because all of them are completed, the drop is ignored
    // and the source of the drag learns that nothing was taken. The refresh after a move is
    // requested from the view state inside DateStripDrop::drop().
    if (performDrop(*event->mimeData(), cell))
        event->acceptProposedAction();
    else
        event->ignore();
}

} // namespace jv
