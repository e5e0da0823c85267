// SPDX-License-Identifier: GPL-3.0-or-later

#include "DateStrip.h"

#include "DayView.h"
#include "MonthView.h"
#include "WeekView.h"

#include "itemstore/JVData.h"
#include "platform/NotificationCenter.h"
#include "window/PeriodStepping.h"
#include "window/WindowNotifications.h"

namespace jv {

// Keeps one stacked page per view state and shows the one that matches the shared view state.
// Every trigger (construction, the RefreshTopView notification, a show event, a changed theme, the
// start-up timer) ends in refreshView(), which reads the state afresh, sets page and height and
// then has the page redraw itself. The pages get the same view state and edits as the strip, and
// their requests for a new task or event are passed on as the strip's own signals. As long as no
// current date is set, the timer keeps trying in place of a redraw.
JVData &DateStrip::viewData() const
{
    return m_viewState;
}

DateStrip::DateStrip(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : QStackedWidget(parent)
    , m_viewState(viewState)
    , m_day(new DayView(viewState, edits, this))
    , m_week(new WeekView(viewState, edits, this))
    , m_month(new MonthView(viewState, edits, this))
{
    setObjectName(QStringLiteral("dateStrip"));
    auto *list = new QWidget(this);
    list->setObjectName(QStringLiteral("listTop"));
    // The order of these four calls matters: refreshView() uses the view code directly as the
    // stack index, so the empty page must be 0, day 1, week 2 and month 3, as in view().
    addWidget(list);
    addWidget(m_day);
    addWidget(m_week);
    addWidget(m_month);
    for (DateStripView *page :
         {static_cast<DateStripView *>(m_day), static_cast<DateStripView *>(m_week),
          static_cast<DateStripView *>(m_month)}) {
        connect(page, &DateStripView::openNewTaskWindowWithDateRequested, this,
                &DateStrip::openNewTaskWindowWithDateRequested);
        connect(page, &DateStripView::openNewEventSheetRequested, this,
                &DateStrip::openNewEventSheetRequested);
    }
    m_initialLoad.setInterval(100);
    // The timer repeats until a current date exists. It is stopped before the refresh, which then
    // finds the date and does not start it again.
    connect(&m_initialLoad, &QTimer::timeout, this, [this] {
        if (viewData().currentDate()) {
            m_initialLoad.stop();
            refreshView();
        }
    });
    NotificationCenter::defaultCenter().addObserver(
        WindowNotifications::RefreshTopView, this, [this](const Notification &) { refreshView(); });
    refreshView();
}

DateStripView *DateStrip::view(int state) const
{
    switch (state) {
    case 1:
        return m_day;
    case 2:
        return m_week;
    case 3:
        return m_month;
    default:
        return nullptr;
    }
}

void DateStrip::setTheme(const CalendarTheme &theme)
{
    // The day page's theme stands for all three, which holds as long as themes are set through
    // this method.
    if (theme == m_day->theme())
        return;
    m_day->setTheme(theme);
    m_week->setTheme(theme);
    m_month->setTheme(theme);
    // Only the page of the current view state is redrawn here; the others catch up when a later
    // refresh shows them.
    refreshView();
}

void DateStrip::refreshView()
{
    const int state = viewCode(viewData().currentView());
    const std::optional<int> height = PeriodStepping::topAreaHeight(state);
    // Both no height and a height of 0 mean that this view has no strip. The empty page at a fixed
    // height of 0 takes the strip's room away without hiding the widget.
    if (!height || *height == 0) {
        setCurrentIndex(0);
        setFixedHeight(0);
        return;
    }
    setCurrentIndex(state);
    setFixedHeight(*height);
    // Page and height are already set at this point, so the layout has its final size while the
    // date is awaited. The timer is started only when idle, because start() on a running QTimer
    // begins its interval anew and frequent refreshes would keep pushing the retry back.
    if (!viewData().currentDate()) {
        if (!m_initialLoad.isActive())
            m_initialLoad.start();
        return;
    }
    if (DateStripView *page = view(state))
        page->refreshView();
}

void DateStrip::showEvent(QShowEvent *event)
{
    QStackedWidget::showEvent(event);
    refreshView();
}

} // namespace jv
