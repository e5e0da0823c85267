// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/RelativeDateTimeSheet.h"

#include "editors/PopoverDateRules.h"
#include "editors/RelativeDays.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace jv {

RelativeDateTimeSheet::RelativeDateTimeSheet(QWidget *parent)
    : QDialog(parent)
    , m_title(new QLabel(this))
    , m_days(new QComboBox(this))
    , m_time(new QTimeEdit(this))
    , m_noTime(new QCheckBox(tr("No Time"), this))
    , m_none(new QPushButton(tr("None"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_done(new QPushButton(tr("Done"), this))
{
    setWindowModality(Qt::WindowModal);
    m_time->setDisplayFormat(PopoverDateRules::timeFormat());
    m_done->setDefault(true);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    auto *row = new QHBoxLayout;
    row->addWidget(m_days);
    row->addWidget(m_time);
    row->addWidget(m_noTime);
    row->addStretch(1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_none);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);

    connect(m_days, &QComboBox::activated, this, [this](int index) {
        relativeDateNumber = RelativeDays::offsetAt(index, negativeCount);
    });
    connect(m_noTime, &QCheckBox::clicked, this, [this](bool on) {
        isNoTime = on;
        m_time->setEnabled(!on);
        if (on) {
            date = QDateTime(m_day, QTime(0, 0));
            const QSignalBlocker blocker(m_time);
            m_time->setTime(QTime(0, 0));
        }
    });
    connect(m_done, &QPushButton::clicked, this, [this] {
        date = pickerValue();
        emit timeChosen(this);
        accept();
    });
    connect(m_none, &QPushButton::clicked, this, [this] {
        date.reset();
        emit timeChosen(this);
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QDateTime RelativeDateTimeSheet::pickerValue() const
{
    return QDateTime(m_day, m_time->time());
}

void RelativeDateTimeSheet::setup()
{
    if (relativeDateNumber == RelativeDays::noDay)
        relativeDateNumber = 0;
    m_title->setText(titleString);
    m_noTime->setVisible(!hideNoTime);
    m_none->setVisible(!hideNone);
    m_days->setVisible(!hideRelativeDate);
    if (!date) {
        const QDateTime now = Clock::currentDateTime().toLocalTime();
        date = QDateTime(now.date(), QTime(now.time().hour(), 0)).addSecs(3600);
    }
    const QDateTime local = date->toLocalTime();
    m_day = local.date();
    m_time->setTime(QTime(local.time().hour(), local.time().minute()));
    date = pickerValue();
    if (maxDate && maxDate->toLocalTime().date() == m_day)
        m_time->setMaximumTime(maxDate->toLocalTime().time());
    m_days->clear();
    m_days->addItems(RelativeDays::titles(negativeCount));
    m_days->setCurrentIndex(RelativeDays::indexOf(relativeDateNumber, negativeCount));
    updateNoTimeState();
    adjustSize();
}

void RelativeDateTimeSheet::updateNoTimeState()
{
    m_noTime->setChecked(false);
    m_time->setEnabled(true);
    if (!date || hideNoTime)
        return;
    const QTime time = date->toLocalTime().time();
    if (isNoTime || (time.hour() == 0 && time.minute() == 0 && time.second() == 0)) {
        m_noTime->setChecked(true);
        m_time->setEnabled(false);
    }
}

} // namespace jv
