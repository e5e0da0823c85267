// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/DatePickerPanel.h"

#include "editors/DateFieldWidth.h"
#include "editors/DatePickerKind.h"
#include "editors/PopoverDateRules.h"
#include "platform/Clock.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// Lets the user choose one date through a text field and a calendar that follow each other. The
// text field holds the value that is answered; the calendar supplies only the day. setupPicker()
// adapts the controls to a kind and loads a date before the panel is shown. Edits in either picker
// pass through updateNoTimeState(), which keeps the "No Time" box and the display format in step
// with the value. Signal blockers and m_syncing stop these updates from triggering one another.
DatePickerPanel::DatePickerPanel(QWidget *parent)
    : PickerPanel(parent)
    , m_title(new QLabel(this))
    , m_textual(new QDateTimeEdit(this))
    , m_checkBox(new QCheckBox(this))
    , m_graphical(new QCalendarWidget(this))
    , m_noTime(new QCheckBox(QStringLiteral("  ") + tr("No Time"), this))
    , m_done(new QPushButton(tr("Done"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Date"));
    m_checkBox->setChecked(true);
    m_graphical->setGridVisible(false);
    m_graphical->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_done->setDefault(true);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_title->setPalette(titlePalette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(m_title);
    auto *row = new QHBoxLayout;
    row->addWidget(m_checkBox);
    row->addWidget(m_textual, 1);
    layout->addLayout(row);
    layout->addWidget(m_graphical);
    layout->addWidget(m_noTime);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);

    const QDateTime now = Clock::currentDateTime().toLocalTime();
    // Starts at the next full hour: 14:20 gives 15:00, and 23:10 gives 00:00 of the next day. The
    // calendar therefore takes its day from the field, not from `now`.
    m_textual->setDateTime(QDateTime(now.date(), QTime(now.time().hour(), 0)).addSecs(3600));
    m_graphical->setSelectedDate(m_textual->date());
    setTextualDateOnly(false);

    // Connected after the initial values are set, so that none of the handlers runs during
    // construction.
    connect(m_textual, &QDateTimeEdit::dateTimeChanged, this, &DatePickerPanel::textualChanged);
    connect(m_graphical, &QCalendarWidget::selectionChanged, this,
            &DatePickerPanel::graphicalChanged);
    connect(m_noTime, &QCheckBox::toggled, this, &DatePickerPanel::noTimeToggled);
    connect(m_checkBox, &QCheckBox::toggled, this, &DatePickerPanel::checkBoxToggled);
    connect(m_done, &QPushButton::clicked, this, [this] {
        const std::optional<QDateTime> chosen =
            m_checkBox->isChecked() ? std::optional(date()) : std::nullopt;
        // Emitted before accept(), so directly connected receivers have the answer before exec()
        // returns.
        emit dateSelected(chosen, m_kind);
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        emit cancelled();
        reject();
    });
}

QDateTime DatePickerPanel::date() const
{
    return m_textual->dateTime();
}

void DatePickerPanel::setTextualDateOnly(bool dateOnly)
{
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!dateOnly)
        format += QStringLiteral(" ") + PopoverDateRules::timeFormat(locale);
    if (m_textual->displayFormat() != format) {
        // Changing to a format without time sections can reset the time in the field, so the value
        // is saved and put back. Signals are blocked because this exchange is not an edit and must
        // not reach textualChanged().
        const QDateTime value = m_textual->dateTime();
        const QSignalBlocker blocker(m_textual);
        m_textual->setDisplayFormat(format);
        m_textual->setDateTime(value);
        DateFieldWidth::fit(*m_textual);
    }
}

void DatePickerPanel::setupPicker(int kind, const std::optional<QDateTime> &date)
{
    m_hasNoTimeFeature = DatePickerKind::offersNoTime(kind);
    m_title->setText(DatePickerKind::title(kind));
    m_checkBox->setEnabled(DatePickerKind::canSwitchOff(kind));
    setTextualDateOnly(DatePickerKind::dateOnly(kind));
    m_kind = kind;
    // Without a date the pickers keep what they hold, at first the next full hour set by the
    // constructor.
    if (date) {
        const QSignalBlocker blocker(m_textual);
        m_textual->setDateTime(date->toLocalTime());
        const QSignalBlocker calendarBlocker(m_graphical);
        m_graphical->setSelectedDate(m_textual->date());
    }
    m_noTime->setVisible(m_hasNoTimeFeature);
    // Runs after the field has its new value: a due date at 00:00 ticks "No Time" and takes the
    // time out of the format set above.
    if (m_hasNoTimeFeature && date)
        updateNoTimeState(date->toLocalTime());
    m_textual->setFocus();
}

int DatePickerPanel::runModalAsChildWindow(QWidget *parent, int kind,
                                           const std::optional<QDateTime> &date,
                                           const QPoint &topLeft)
{
    setupPicker(kind, date);
    attachAndPlace(parent, topLeft);
    // Returns the dialog's result code; the date itself arrives through dateSelected.
    return exec();
}

void DatePickerPanel::closePanel()
{
    done(QDialog::Rejected);
}

void DatePickerPanel::updateNoTimeState(const QDateTime &date)
{
    // For kinds without "No Time" the format set by setupPicker() must stay, even if the time is
    // 00:00.
    if (!m_hasNoTimeFeature)
        return;
    const bool wholeDay = DatePickerKind::isWholeDay(date);
    setTextualDateOnly(wholeDay);
    // Blocked so that ticking the box from here does not call noTimeToggled(), which would write
    // to the pickers again.
    const QSignalBlocker blocker(m_noTime);
    m_noTime->setChecked(wholeDay);
}

void DatePickerPanel::textualChanged()
{
    if (m_syncing)
        return;
    // Selecting the day makes the calendar emit selectionChanged; the flag makes
    // graphicalChanged() return at once instead of writing back to the field.
    m_syncing = true;
    m_graphical->setSelectedDate(m_textual->date());
    m_syncing = false;
    updateNoTimeState(m_textual->dateTime());
}

void DatePickerPanel::graphicalChanged()
{
    if (m_syncing)
        return;
    m_syncing = true;
    // Replaces the day alone, so a time of 15:00 survives a click on another day.
    m_textual->setDate(m_graphical->selectedDate());
    m_syncing = false;
    updateNoTimeState(m_textual->dateTime());
}

void DatePickerPanel::noTimeToggled(bool on)
{
    // Ticking sets the value to 00:00 and the earlier time is not remembered. Unticking only
    // brings the time back into the format, where it shows midnight until edited.
    if (on) {
        const QDate day = m_textual->date();
        m_syncing = true;
        m_textual->setDateTime(QDateTime(day, QTime(0, 0)));
        m_graphical->setSelectedDate(day);
        m_syncing = false;
    }
    setTextualDateOnly(on);
}

void DatePickerPanel::checkBoxToggled(bool on)
{
    m_checkBox->setText(on ? QString() : QStringLiteral(" ") + tr("None"));
    // The field is hidden but keeps its value, so switching the date on again shows the same date.
    m_textual->setVisible(on);
    m_graphical->setEnabled(on);
    m_noTime->setEnabled(on);
    if (on)
        m_noTime->setVisible(m_hasNoTimeFeature);
}

} // namespace jv
