// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/PopoverDateField.h"
#include "editors/DateFieldWidth.h"

#include "editors/PopoverDateRules.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace jv {

// Keeps a date field and its calendar popover on the same value and tells the delegate about the
// user's changes. Typing in the field goes through dateAction(), and a change in the popover goes
// through popoverDateAction(); each writes the value to the other side. m_settingValue is set
// around such writes, because the change signals arrive synchronously and would otherwise be taken
// for user input. Focus or a click opens the popover, and its Hide event is where closing is
// handled.
PopoverDateField::PopoverDateField(QWidget *parent)
    : QDateTimeEdit(parent)
{
    setCalendarPopup(false);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_settingValue)
            dateAction();
    });
    refreshDatePickerElements();
}

PopoverDateField::~PopoverDateField()
{
    // The popover is created without a parent, so no other widget deletes it.
    delete m_popover;
}

// Sets the value from code: the guard keeps dateAction() from running, so the delegate is not
// told.
void PopoverDateField::setDateValue(const QDateTime &value)
{
    m_settingValue = true;
    setDateTime(value);
    m_settingValue = false;
}

void PopoverDateField::setElements(bool withTime)
{
    setDisplayFormat(PopoverDateRules::displayFormat(
        withTime ? PopoverDateRules::Elements::DateAndTime : PopoverDateRules::Elements::Date));
    // The width depends on the display format, so it is fitted after the format is set.
    DateFieldWidth::fit(*this);
}

void PopoverDateField::refreshDatePickerElements()
{
    bool noTime = false;
    const auto elements =
        PopoverDateRules::elements(dateOnly, hasNoTimeFeature, dateTime(), &noTime);
    // Changing the format or the check box here is not a user edit and must not reach the
    // delegate.
    m_settingValue = true;
    setElements(elements == PopoverDateRules::Elements::DateAndTime);
    // The check box does not exist until the popover has been built.
    if (m_noTime && hasNoTimeFeature && !dateOnly)
        m_noTime->setChecked(noTime);
    m_settingValue = false;
}

void PopoverDateField::buildPopover()
{
    // Built on first use and then kept; showPopover() fills in the current value each time.
    if (m_popover)
        return;
    m_popover = new QFrame(nullptr, Qt::Popup);
    m_popover->setObjectName(QStringLiteral("datePopover"));
    m_popover->setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(m_popover);
    layout->setContentsMargins(8, 8, 8, 8);
    m_calendar = new QCalendarWidget(m_popover);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(m_calendar);
    auto *row = new QHBoxLayout;
    m_time = new QTimeEdit(m_popover);
    // Takes the time part of the combined format by cutting off the date format and one separator.
    // With a date format of 10 characters, the time starts at index 11. The combined format must
    // therefore begin with the date format.
    m_time->setDisplayFormat(
        PopoverDateRules::displayFormat(PopoverDateRules::Elements::DateAndTime)
            .mid(PopoverDateRules::displayFormat(PopoverDateRules::Elements::Date).size() + 1));
    row->addWidget(m_time);
    m_noTime = new QCheckBox(QStringLiteral("  ") + tr("No Time"), m_popover);
    m_noTime->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_noTime);
    row->addStretch();
    layout->addLayout(row);
    // Needs no guard: clicked comes from the mouse, not from setSelectedDate().
    connect(m_calendar, &QCalendarWidget::clicked, this, [this] { popoverDateAction(); });
    connect(m_calendar, &QCalendarWidget::activated, this, [this] {
        popoverDateAction();
        closePopover();
    });
    connect(m_time, &QTimeEdit::timeChanged, this, [this] {
        if (!m_settingValue)
            popoverDateAction();
    });
    connect(m_noTime, &QCheckBox::toggled, this, [this] {
        if (!m_settingValue)
            popoverDateAction();
    });
    m_popover->installEventFilter(this);
}

bool PopoverDateField::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

void PopoverDateField::showPopover()
{
    if (!isEnabled() || isPopoverShown())
        return;
    setElements(PopoverDateRules::editingElements(dateOnly) ==
                PopoverDateRules::Elements::DateAndTime);
    buildPopover();
    // Opening the popup can take the focus from the field; while this is set, focusOutEvent() does
    // not start a dismissal.
    m_showingPopover = true;
    m_settingValue = true;
    const QDateTime value = dateTime();
    m_calendar->setSelectedDate(value.date());
    m_time->setTime(value.time());
    m_time->setVisible(!dateOnly);
    m_noTime->setVisible(hasNoTimeFeature && !dateOnly);
    m_noTime->setChecked(!PopoverDateRules::hasTimeOfDay(value));
    m_settingValue = false;
    const bool allowed = !tmbDelegate || tmbDelegate->datePickerShouldShowPopover(this);
    if (allowed) {
        m_popover->adjustSize();
        // The rules' size is a minimum; a larger size hint wins, so translated text still fits.
        const QSize size = m_popover->sizeHint().expandedTo(
            PopoverDateRules::popoverSize(hasNoTimeFeature, dateOnly));
        m_popover->resize(size);
        const QRect field(mapToGlobal(QPoint(0, 0)), this->size());
        const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 4096, 4096);
        m_popover->move(PopoverDateRules::popoverTopLeft(field, size, available));
        m_popover->show();
    }
    m_showingPopover = false;
}

void PopoverDateField::closePopover()
{
    if (isPopoverShown())
        m_popover->hide();
}

bool PopoverDateField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_popover) {
        // Every way of closing ends here, be it closePopover() or a click outside, so the delegate
        // calls and the return to the resting format belong here and not in closePopover().
        if (event->type() == QEvent::Hide) {
            if (tmbDelegate)
                tmbDelegate->datePickerWillDismissPopover(this);
            refreshDatePickerElements();
            if (tmbDelegate)
                tmbDelegate->datePickerDidDismissPopover(this);
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                closePopover();
                return true;
            }
        }
    }
    return QDateTimeEdit::eventFilter(watched, event);
}

void PopoverDateField::popoverDateAction()
{
    // Date-only fields store midnight. With "No Time" checked, a time of 14:30 is replaced by the
    // start of the day, and the time editor is then set to match.
    QDateTime value(m_calendar->selectedDate(), dateOnly ? QTime(0, 0) : m_time->time());
    if (hasNoTimeFeature && m_noTime->isChecked())
        value = PopoverDateRules::startOfDay(value);
    m_settingValue = true;
    m_time->setTime(value.time());
    setDateTime(value);
    m_settingValue = false;
    // The guard above kept dateAction() quiet, so the delegate gets this one call for a change in
    // the popover.
    if (tmbDelegate)
        tmbDelegate->datePickerPopUpChanged(this);
}

void PopoverDateField::dateAction()
{
    if (m_popover) {
        m_settingValue = true;
        m_calendar->setSelectedDate(dateTime().date());
        m_time->setTime(dateTime().time());
        if (hasNoTimeFeature)
            m_noTime->setChecked(!PopoverDateRules::hasTimeOfDay(dateTime()));
        m_settingValue = false;
    }
    if (tmbDelegate)
        tmbDelegate->datePickerChanged(this);
}

void PopoverDateField::focusInEvent(QFocusEvent *event)
{
    QDateTimeEdit::focusInEvent(event);
    // When a popup closes, the focus comes back with this reason; opening then would bring the
    // popover straight back.
    if (event->reason() != Qt::PopupFocusReason)
        showPopover();
}

void PopoverDateField::focusOutEvent(QFocusEvent *event)
{
    QDateTimeEdit::focusOutEvent(event);
    if (m_showingPopover || event->reason() == Qt::PopupFocusReason)
        return;
    // Waits 10 ms so that the focus can settle on its new widget before the delegate is asked. The
    // timer is bound to this object and does not fire after its destruction.
    QTimer::singleShot(10, this, [this] { checkPopoverDismiss(); });
}

// Without a delegate the popover stays open here.
void PopoverDateField::checkPopoverDismiss()
{
    if (isPopoverShown() && tmbDelegate && tmbDelegate->datePickerShouldDismissPopover(this))
        closePopover();
}

void PopoverDateField::mousePressEvent(QMouseEvent *event)
{
    // A click on a field that already has the focus causes no focus-in event, so a popover closed
    // earlier is reopened here.
    if (hasFocus())
        showPopover();
    QDateTimeEdit::mousePressEvent(event);
}

void PopoverDateField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        closePopover();
        // Accepted and not passed on, so Return closes the popover without also triggering a
        // default button of the window.
        event->accept();
        return;
    }
    QDateTimeEdit::keyPressEvent(event);
}

} // namespace jv
