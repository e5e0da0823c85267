// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/RelativeDateTimeSheet.h"

#include "editors/PopoverDateRules.h"
#include "editors/RelativeDays.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace jv {

// This dialog picks either a day offset with a time of day or a number of minutes or hours, and
// hands the choice back in its own fields. The owner fills the fields, calls setup to load them
// into the widgets, and reads them again when timeChosen arrives, which Done and None emit. Picks
// of day, count, unit and type reach the fields at once, while the time is collected from m_time
// by Done. The calendar day stays that of the incoming date in m_day; the chosen offset is kept
// apart in relativeDateNumber.
RelativeDateTimeSheet::RelativeDateTimeSheet(QWidget *parent)
    : QDialog(parent)
    , m_title(new QLabel(this))
    , m_type(new QComboBox(this))
    , m_defaultView(new QWidget(this))
    , m_days(new QComboBox(m_defaultView))
    , m_time(new QTimeEdit(m_defaultView))
    , m_noTime(new QCheckBox(tr("No Time"), m_defaultView))
    , m_relativeTimeView(new QWidget(this))
    , m_count(new QComboBox(m_relativeTimeView))
    , m_unit(new QComboBox(m_relativeTimeView))
    , m_none(new QPushButton(tr("None"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_done(new QPushButton(tr("Done"), this))
{
    setObjectName(QStringLiteral("RelativeDateTimeSheet"));
    setWindowModality(Qt::WindowModal);
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_days->setObjectName(QStringLiteral("daysButton"));
    m_time->setObjectName(QStringLiteral("timePicker"));
    m_noTime->setObjectName(QStringLiteral("noTimeButton"));
    m_none->setObjectName(QStringLiteral("noneButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_type->setObjectName(QStringLiteral("typePopUpButton"));
    m_count->setObjectName(QStringLiteral("relativeTimePopUpButton"));
    m_unit->setObjectName(QStringLiteral("relativeTimePopUpButton2"));
    m_time->setDisplayFormat(PopoverDateRules::timeFormat());
    m_done->setDefault(true);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_type);
    auto *dayLine = new QHBoxLayout(m_defaultView);
    dayLine->setContentsMargins(0, 0, 0, 0);
    dayLine->addWidget(m_days);
    dayLine->addWidget(m_time);
    dayLine->addWidget(m_noTime);
    dayLine->addStretch(1);
    layout->addWidget(m_defaultView);
    auto *relativeLine = new QHBoxLayout(m_relativeTimeView);
    relativeLine->setContentsMargins(0, 0, 0, 0);
    relativeLine->addWidget(m_count);
    relativeLine->addWidget(m_unit);
    relativeLine->addStretch(1);
    layout->addWidget(m_relativeTimeView);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_none);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);

    // The activated signal comes only from the user's choice, so filling and presetting the lists
    // in setup does not write back to the fields.
    connect(m_days, &QComboBox::activated, this, [this](int index) {
        relativeDateNumber = RelativeDays::offsetAt(index, negativeCount);
    });
    connect(m_noTime, &QCheckBox::clicked, this, [this](bool on) {
        isNoTime = on;
        m_time->setEnabled(!on);
        // Ticking moves the value to midnight of the same day. Unticking only enables the editor
        // again; the earlier time is not restored.
        if (on) {
            date = QDateTime(m_day, QTime(0, 0));
            const QSignalBlocker blocker(m_time);
            m_time->setTime(QTime(0, 0));
        }
    });
    connect(m_type, &QComboBox::activated, this, [this] { refreshTypeViews(); });
    connect(m_count, &QComboBox::activated, this,
            [this](int index) { selectedNumber = index + 1; });
    connect(m_unit, &QComboBox::activated, this, [this](int index) { selectedNumber2 = index; });
    connect(m_done, &QPushButton::clicked, this, &RelativeDateTimeSheet::doneButtonAction);
    connect(m_none, &QPushButton::clicked, this, &RelativeDateTimeSheet::noneButtonAction);
    // Cancel emits no timeChosen, but fields already written by picks keep their new values, so an
    // owner should take them over only on that signal.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QDateTime RelativeDateTimeSheet::pickerValue() const
{
    return QDateTime(m_day, m_time->time());
}

// The fields must be set before this call. The date is settled first, since the time editor, its
// limit and the No Time state are all derived from it.
void RelativeDateTimeSheet::setup()
{
    // -100 means no date to the openers; such a value opens at "The day".
    if (relativeDateNumber == RelativeDays::noDay)
        relativeDateNumber = 0;
    m_title->setText(titleString);
    setWindowTitle(titleString);
    m_noTime->setVisible(!hideNoTime);
    m_none->setVisible(!hideNone);
    m_days->setVisible(!hideRelativeDate);
    if (!date) {
        const QDateTime now = Clock::currentDateTime().toLocalTime();
        // The default is the next full hour: 14:20 gives 15:00, and 23:40 gives 00:00 of the
        // following day, which m_day then takes over.
        date = QDateTime(now.date(), QTime(now.time().hour(), 0)).addSecs(3600);
    }
    const QDateTime local = date->toLocalTime();
    m_day = local.date();
    m_time->setTime(QTime(local.time().hour(), local.time().minute()));
    // Reading the value back drops the seconds, so 00:00:30 arrives in updateNoTimeState as
    // 00:00:00.
    date = pickerValue();
    // The editor knows a time but no day, so the limit is applied only when it falls on the day
    // being edited.
    if (maxDate && maxDate->toLocalTime().date() == m_day)
        m_time->setMaximumTime(maxDate->toLocalTime().time());
    m_days->clear();
    m_days->addItems(RelativeDays::titles(negativeCount));
    m_days->setCurrentIndex(
        RelativeDays::indexOf(static_cast<int>(relativeDateNumber), negativeCount));
    updateNoTimeState();
    m_type->setVisible(showType);
    if (showType) {
        m_type->clear();
        m_type->addItems({tr("Default"), tr("Relative Time")});
        m_type->setCurrentIndex(isRelativeTime ? 1 : 0);
        m_count->clear();
        for (int count = 1; count <= 1440; ++count)
            m_count->addItem(QString::number(count));
        // A number outside the list, such as the -1 that None leaves behind, selects no entry.
        m_count->setCurrentIndex(selectedNumber >= 1 && selectedNumber <= 1440 ? selectedNumber - 1
                                                                               : -1);
        m_unit->clear();
        m_unit->addItems({tr("Minutes"), tr("Hours")});
        m_unit->setCurrentIndex(selectedNumber2 == 1 ? 1 : 0);
        refreshTypeViews();
    } else {
        m_relativeTimeView->hide();
        m_defaultView->show();
    }
    adjustSize();
}

// The unticked, enabled state is set first, so it also holds on the early return for a missing
// date or a hidden check box.
void RelativeDateTimeSheet::updateNoTimeState()
{
    m_noTime->setChecked(false);
    m_time->setEnabled(true);
    if (!date || hideNoTime)
        return;
    const QTime time = date->toLocalTime().time();
    // A time of 00:00:00 looks like No Time without setting `isNoTime`.
    if (isNoTime || (time.hour() == 0 && time.minute() == 0 && time.second() == 0)) {
        m_noTime->setChecked(true);
        m_time->setEnabled(false);
    }
}

// The type list is the source here and isRelativeTime follows it, so setup must select the entry
// before calling this.
void RelativeDateTimeSheet::refreshTypeViews()
{
    isRelativeTime = m_type->currentIndex() != 0;
    m_defaultView->setVisible(!isRelativeTime);
    m_relativeTimeView->setVisible(isRelativeTime);
}

void RelativeDateTimeSheet::doneButtonAction()
{
    // The date is stored before the signal and the dialog closes after it, so a listener finds the
    // final fields.
    date = pickerValue();
    emit timeChosen(this);
    accept();
}

void RelativeDateTimeSheet::noneButtonAction()
{
    // An empty date together with a count of -1 tells the listener that nothing is chosen; the day
    // offset and the unit keep their values.
    date.reset();
    selectedNumber = -1;
    emit timeChosen(this);
    accept();
}

} // namespace jv
