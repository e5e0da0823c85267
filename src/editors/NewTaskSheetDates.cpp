// SPDX-License-Identifier: GPL-3.0-or-later

// The new-task sheet's dates section: the default due and start dates and alert, the due date
// field and its popover, the priority and alert buttons and the icons beside the title.

#include "editors/NewTaskSheet.h"
#include "editors/NewTaskSheetParts.h"

#include "actions/TaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/DefaultDates.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

using namespace newtasksheet;

namespace {

// Gathers what DefaultDates::alertFor needs besides the day. The clock is read anew on each call.
DefaultAlertInput alertInput(bool contextualTime)
{
    DefaultAlertInput input;
    input.alertMatchDueDate = setting(SettingsKey::alertMatchDueDate);
    input.alertTimeString = JVUser::shared().string(SettingsKey::alertTimeString);
    input.contextualTime = contextualTime;
    input.now = Clock::currentDateTime();
    return input;
}

// A small clock; with `other` a dot beside it: the alert is not at the due time.
QIcon alarmIcon(const QColor &color, bool other)
{
    // The ring is 22 wide from (4, 5), so its centre is (15, 16), where both hands start. The two
    // short lines on top are the bells.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2.6));
    painter.drawEllipse(QRectF(4, 5, 22, 22));
    painter.drawLine(QPointF(15, 16), QPointF(15, 10));
    painter.drawLine(QPointF(15, 16), QPointF(20, 19));
    painter.drawLine(QPointF(5, 6), QPointF(9, 3));
    painter.drawLine(QPointF(25, 6), QPointF(21, 3));
    if (other) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 149, 0));
        painter.drawEllipse(QRectF(23, 22, 8, 8));
    }
    // Painting ends before the pixmap goes into the icon, which then holds the finished drawing.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

// --- default dates and alert

void NewTaskSheet::applyDefaultAlert(const std::optional<QDateTime> &day, bool contextualTime)
{
    // Works from the task's own `isAllDay` and `dueDateInt`, so the due date must be written to
    // the task before this is called. When the setting is off, an alert already there stays.
    if (!m_currentItem || !setting(SettingsKey::alertMatchDueDate))
        return;
    // A timed task gets its alert exactly at the due time, and `day` is not used. A `dueDateInt`
    // of 0 stands for no due date and sets nothing.
    if (!m_currentItem->isAllDay) {
        if (m_currentItem->dueDateInt != 0)
            edits().changeAlertInt(*m_currentItem, m_currentItem->dueDateInt, false);
        return;
    }
    if (!day)
        return;
    // For an all-day task the time comes from the alert settings. If alertFor gives no result, the
    // alert is left alone.
    if (const std::optional<QDateTime> alert =
            DefaultDates::alertFor(*day, true, alertInput(contextualTime)))
        edits().changeAlertDate(*m_currentItem, alert, false);
}

void NewTaskSheet::applyDefaultDates()
{
    const DefaultDatesInput input = DefaultDatesInput::read(m_data);
    const DefaultDates::Result result = DefaultDates::compute(input);
    // With `write` on, setDueDate already applies a default alert. The pass at the end repeats it
    // with the day read back from the task and the contextual flag of `input`.
    if (result.due)
        setDueDate(result.due, true);
    // Start and due are independent: either can be set without the other.
    if (result.start && m_currentItem)
        edits().changeStartDateInt(*m_currentItem, toReferenceSeconds(*result.start));
    // The alert of an all-day due date lands on the due day itself.
    if (m_currentItem && m_currentItem->dueDateInt != 0)
        applyDefaultAlert(fromReferenceSeconds(m_currentItem->dueDateInt), input.contextualTime);
}

// Like applyDefaultDates, but with both contextual flags off, so the shown list's date and time
// play no part. Without a known today it changes nothing.
void NewTaskSheet::applyNewTaskDefaultDates()
{
    DefaultDatesInput input = DefaultDatesInput::read(m_data);
    input.contextualDate = false;
    input.contextualTime = false;
    const std::optional<QDateTime> today = m_data.today();
    if (!today)
        return;
    input.today = today;
    const DefaultDates::Result result = DefaultDates::compute(input);
    if (result.due)
        setDueDate(result.due, true);
    if (result.start && m_currentItem)
        edits().changeStartDateInt(*m_currentItem, toReferenceSeconds(*result.start));
    // setDueDate chose its alert by the contextual-time setting; this second pass goes without it,
    // and the button is refreshed afterwards because the alert may have changed again.
    if (m_currentItem && m_currentItem->dueDateInt != 0)
        applyDefaultAlert(fromReferenceSeconds(m_currentItem->dueDateInt), false);
    refreshAlarmButton();
}

void NewTaskSheet::applyContextDate(const std::optional<QDateTime> &date, bool timeGiven)
{
    const QVariantMap defaults = JVUser::shared().dictionary(SettingsKey::jvNewTaskDefault);
    const QVariant dueDays = defaults.value(QStringLiteral("dueDate"));
    // `ok` tells a stored 0 from no value: 0 is passed on as 0, while a missing or non-numeric
    // entry becomes kNone.
    bool ok = false;
    const qint64 days = dueDays.toLongLong(&ok);
    const std::optional<QDateTime> due =
        DefaultDates::contextDate(date, timeGiven, ok ? days : DefaultDates::kNone,
                                  defaults.value(QStringLiteral("dueTime")).toString());
    // An empty result is written too: it clears the due date the task had.
    setDueDate(due, true);
}

// The date field and its clear button share their place with the no-due-date button: one side or
// the other is shown.
void NewTaskSheet::setDueControlsVisible(bool shown)
{
    m_due->setVisible(shown);
    m_clearDue->setVisible(shown);
    m_noDue->setVisible(!shown);
}

// With `write` false only the controls change, for showing a date the task already has. With
// `write` true the task changes as well, provided there is one.
void NewTaskSheet::setDueDate(const std::optional<QDateTime> &date, bool write)
{
    m_due->setFont(detailFont(font()));
    m_due->setLocale(QLocale());
    if (date) {
        m_due->setDateValue(*date);
        m_due->refreshDatePickerElements();
        setDueControlsVisible(true);
        if (write && m_currentItem) {
            // The order counts: the default alert is worked out from the due date just written,
            // and the button then shows that alert.
            edits().changeDateSimple(*m_currentItem, *date);
            applyDefaultAlert(*date, setting(SettingsKey::v3NewTaskContextualTime));
            refreshAlarmButton();
        }
        return;
    }
    // This branch does not touch the alert button; callers that clear the date call
    // refreshAlarmButton themselves.
    setDueControlsVisible(false);
    if (write && m_currentItem)
        edits().changeDueDate(*m_currentItem, std::nullopt, true, true);
}

void NewTaskSheet::noDueDateButtonAction()
{
    const QVariantMap defaults = JVUser::shared().dictionary(SettingsKey::jvNewTaskDefault);
    bool ok = false;
    const qint64 days = defaults.value(QStringLiteral("dueDate")).toLongLong(&ok);
    const QDateTime now = Clock::currentDateTime();
    // If the store has no today yet, the start of the current day stands in: at 14:30 that is
    // 00:00 of the same date.
    const QDateTime today = m_data.today().value_or(now.date().startOfDay());
    const std::optional<QDateTime> date = DefaultDates::noDueDateButtonDate(
        int(JVUser::shared().integer(SettingsKey::dueTimeWhenAddingDueDate)), today, now,
        ok ? days : DefaultDates::kNone, defaults.value(QStringLiteral("dueTime")).toString());
    setDueDate(date, true);
    // Comes after setDueDate, which has made the field visible if there is a date.
    m_due->setFocus(Qt::OtherFocusReason);
}

void NewTaskSheet::clearDueDateButtonAction()
{
    setDueDate(std::nullopt, true);
    refreshAlarmButton();
}

bool NewTaskSheet::datePickerShouldShowPopover(PopoverDateField *field)
{
    if (field != m_due)
        return false;
    // The list and the quick actions are locked while the popover is open;
    // datePickerDidDismissPopover unlocks them, so the two methods must stay paired.
    m_list->setEnabled(false);
    m_quickAction->setEnabled(false);
    return true;
}

bool NewTaskSheet::datePickerShouldDismissPopover(PopoverDateField *field)
{
    (void)field;
    // The popover may go only when the focus is on one of these four controls. With the focus
    // elsewhere, or on no widget, the answer is no.
    QWidget *focus = QApplication::focusWidget();
    return focus == m_title || focus == m_url || focus == m_quickAction || focus == m_noDue;
}

void NewTaskSheet::datePickerDidDismissPopover(PopoverDateField *field)
{
    (void)field;
    m_list->setEnabled(true);
    m_quickAction->setEnabled(true);
    QWidget *focus = QApplication::focusWidget();
    // Focus returns to the title unless the user has already moved to one of these controls.
    if (focus != m_url && focus != m_quickAction && focus != m_noDue)
        focusField(m_title, true);
    // The picked date is written once, as the popover closes. A hidden field means the due date
    // was cleared meanwhile, and its old value must not come back.
    if (m_currentItem && m_due->isVisible())
        edits().changeDueDate(*m_currentItem, m_due->dateValue(), true, true);
    refreshAlarmButton();
}

// --- priority, alert, icons

void NewTaskSheet::priorityButtonAction()
{
    // The mark on the button is the state of the cycle. From none, the priority goes 9, 5, 1 and
    // back to 0; on an Exchange list it only switches between 1 and 0. Values with the same mark
    // step alike: 3 shows "!!!", so the next press gives 0.
    if (!m_currentItem)
        return;
    const QString shown = m_priority->text();
    int next = -1;
    if (shown == QStringLiteral("\u2022"))
        next = isExchangeList() ? 1 : 9;
    else if (shown == QStringLiteral("!"))
        next = 5;
    else if (shown == QStringLiteral("!!"))
        next = 1;
    else if (shown == QStringLiteral("!!!"))
        next = 0;
    // A text that is none of the marks leaves `next` at -1 and the priority unchanged.
    if (next >= 0)
        edits().changePriority(*m_currentItem, next);
    refreshPriorityButton();
}

void NewTaskSheet::refreshPriorityButton()
{
    if (!m_currentItem)
        return;
    // Groups the values: 1 to 4 are high, 5 is medium, 6 and up are low. An Exchange list shows
    // only high or none, so a 5 or a 9 appears there as the dot. priorityButtonAction reads these
    // texts back, so a changed mark must be changed there too.
    const int priority = m_currentItem->priority;
    QString title = QStringLiteral("\u2022");
    QString said = tr("None");
    QColor color = palette().color(QPalette::PlaceholderText);
    if (priority >= 1 && priority <= 4) {
        title = QStringLiteral("!!!");
        said = tr("High");
        color = QColor(255, 59, 48);
    } else if (!isExchangeList() && priority == 5) {
        title = QStringLiteral("!!");
        said = tr("Medium");
        color = QColor(255, 149, 0);
    } else if (!isExchangeList() && priority >= 6) {
        title = QStringLiteral("!");
        said = tr("Low");
        color = QColor(255, 149, 0);
    }
    m_priority->setText(title);
    // The marks say nothing to a screen reader or in a tooltip: the words do.
    m_priority->setAccessibleName(tr("Priority: %1").arg(said));
    m_priority->setToolTip(m_priority->accessibleName());
    // Starts from the button's own palette so that only the text colour changes.
    QPalette palette = m_priority->palette();
    palette.setColor(QPalette::ButtonText, color);
    m_priority->setPalette(palette);
}

void NewTaskSheet::alarmButtonAction()
{
    // isHidden() asks whether the button itself was hidden, so the action also works while the
    // window is not on screen, where isVisible() would be false.
    if (m_alarm->isHidden() || !m_currentItem)
        return;
    // A press toggles: with no time alert it sets one at the due time, otherwise it removes the
    // alert, wherever that was set.
    if (!m_alarmOpaque)
        edits().changeAlertInt(*m_currentItem, m_currentItem->dueDateInt, false);
    else
        edits().changeAlertDate(*m_currentItem, std::nullopt, false);
    refreshAlarmButton();
}

// The button exists for the user only with a due date. Without a time alert it is shown at opacity
// 0 instead of being hidden, so a click in its place still reaches it and adds one.
void NewTaskSheet::refreshAlarmButton()
{
    m_alarm->setVisible(false);
    if (!m_currentItem)
        return;
    m_alarm->setVisible(m_currentItem->dueDateInt != 0);
    m_alarmOpaque = m_currentItem->hasTimeAlarm;
    // The cast is unchecked: the button must have been given a QGraphicsOpacityEffect before the
    // first refresh with a task.
    auto *effect = static_cast<QGraphicsOpacityEffect *>(m_alarm->graphicsEffect());
    effect->setOpacity(m_alarmOpaque ? 1.0 : 0.0);
    // Both values are compared as they are: due 1000 and alert 1000 give the plain clock, due 1000
    // and alert 400 the clock with the dot.
    const bool atDue = m_currentItem->alertInt == m_currentItem->dueDateInt;
    m_alarm->setIcon(alarmIcon(palette().color(QPalette::WindowText), !atDue));
    m_alarm->setProperty("imageName", m_alarmOpaque ? (atDue ? QStringLiteral("IconAlarm")
                                                             : QStringLiteral("IconAlarmDiff"))
                                                    : QString());
    m_alarm->setToolTip(m_alarmOpaque
                            ? (atDue ? tr("Alert at the due time") : tr("Alert at another time"))
                            : tr("Add an alert at the due time"));
}

// Call again after the task's list changes: both the bar and the check mark take their colour from
// it. The bar falls back to yellow if the list has no valid colour.
void NewTaskSheet::refreshIcons()
{
    if (!m_currentItem)
        return;
    const QColor color =
        m_data.calendarColorForIdentifier(m_currentItem->calendarJVIdentifier, true);
    QPalette bar = m_colorBar->palette();
    bar.setColor(QPalette::Window, color.isValid() ? color : QColor(Qt::yellow));
    m_colorBar->setPalette(bar);
    QPixmap check(18, 18);
    check.fill(Qt::transparent);
    QPainter painter(&check);
    painter.setRenderHint(QPainter::Antialiasing);
    const qint64 icon = JVUser::shared().integer(SettingsKey::taskIcon);
    // A `taskIcon` of 1 is a circle with a thicker line, 2 a rounded square, other values a thin
    // circle. The shape is 13 wide with 2.5 left on each side of the 18 pixels, so even the thick
    // line, reaching 1.25 outwards, is not cut off.
    painter.setPen(QPen(color, icon == 1 ? 2.5 : 1.5));
    if (icon == 2)
        painter.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 3, 3);
    else
        painter.drawEllipse(QRectF(2.5, 2.5, 13, 13));
    painter.end();
    m_checkIcon->setPixmap(check);
}

// Fades the text in for 200 ms, holds it for a second, fades it out for 200 ms and then empties
// the label. No start value is set, so the fade-in begins at the 0.0 set here.
void NewTaskSheet::showNoti(const QString &text)
{
    auto *effect = static_cast<QGraphicsOpacityEffect *>(m_notice->graphicsEffect());
    effect->setOpacity(0.0);
    m_notice->setText(text);
    auto *fadeIn = new QPropertyAnimation(effect, "opacity", m_notice);
    fadeIn->setDuration(200);
    fadeIn->setEndValue(1.0);
    connect(fadeIn, &QPropertyAnimation::finished, m_notice, [this] {
        // Only the last notice's hide runs.
        const int generation = m_notice->property("generation").toInt() + 1;
        m_notice->setProperty("generation", generation);
        QTimer::singleShot(1000, m_notice, [this, generation] {
            // Two notices 500 ms apart: the first takes generation 1 at 200 ms, the second 2 at
            // 700 ms. The first timer, at 1200 ms, finds 2 and stops; the second, at 1700 ms,
            // starts the fade-out.
            if (m_notice->property("generation").toInt() != generation)
                return;
            auto *effect = static_cast<QGraphicsOpacityEffect *>(m_notice->graphicsEffect());
            auto *fadeOut = new QPropertyAnimation(effect, "opacity", m_notice);
            fadeOut->setDuration(200);
            fadeOut->setEndValue(0.0);
            connect(fadeOut, &QPropertyAnimation::finished, m_notice, [this, generation] {
                // Checked again because a newer notice may have put its text in the label during
                // the fade-out.
                if (m_notice->property("generation").toInt() == generation)
                    m_notice->clear();
            });
            fadeOut->start(QAbstractAnimation::DeleteWhenStopped);
        });
    });
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace jv
