// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/CustomRepeatEditor.h"

#include "editors/MonthGrid.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

using Mode = CustomRepeatState::MonthMode;

namespace {

QToolButton *segment(const QString &text, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setCheckable(true);
    button->setMinimumWidth(30);
    // A selected segment has to stand out from the others at a glance.
    button->setStyleSheet(QStringLiteral(
        "QToolButton { border: 1px solid palette(mid); border-radius: 3px; padding: 2px; "
        "background: palette(base); }"
        "QToolButton:checked { background: palette(highlight); color: palette(highlighted-text); }"
        "QToolButton:disabled:checked { background: palette(midlight); }"));
    return button;
}

// Qt numbers weekdays from Monday (1) to Sunday (7); the store from Sunday (1) to Saturday (7).
int qtDayOfWeek(int weekday)
{
    // 1 (Sunday) becomes 7, 2 (Monday) becomes 1 and 7 (Saturday) becomes 6.
    return weekday == 1 ? 7 : weekday - 1;
}

} // namespace

// The minimum size of the whole dialog while the given frequency is shown, applied by showPane.
// Daily and Yearly share the default because their panes hold just the interval row.
QSize CustomRepeatEditor::paneSize(int frequency)
{
    switch (frequency) {
    case CustomRepeatState::Weekly:
        return {276, 210};
    case CustomRepeatState::Monthly:
        return {276, 440};
    default:
        return {276, 170};
    }
}

// Creates all the widgets first and fills them last through setRule. The first weekday is read
// from the settings once, so a later change of the setting does not reach the segments of a dialog
// already built.
CustomRepeatEditor::CustomRepeatEditor(QWidget *parent)
    : QDialog(parent)
    , m_state(CustomRepeatState::firstWeekdayFromSetting(
          JVUser::shared().integer(SettingsKey::v3StartWeek)))
    , m_frequency(new QComboBox(this))
    , m_panes(new QStackedWidget(this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Custom"));
    // The entry's index is used directly as the frequency in the state and as the page number in
    // m_panes, so these entries, the CustomRepeatState frequencies and the order in which the
    // panes are added below must agree.
    m_frequency->addItems({tr("Daily"), tr("Weekly"), tr("Monthly"), tr("Yearly")});

    auto *dayPane = new QWidget;
    auto *dayLayout = new QVBoxLayout(dayPane);
    dayLayout->addWidget(makeIntervalRow(CustomRepeatState::Daily, tr("day(s)")));
    dayLayout->addStretch(1);

    auto *weekPane = new QWidget;
    auto *weekLayout = new QVBoxLayout(weekPane);
    weekLayout->addWidget(makeIntervalRow(CustomRepeatState::Weekly, tr("week(s)")));
    auto *weekRow = new QHBoxLayout;
    weekRow->setSpacing(0);
    const QLocale locale;
    for (int s = 0; s < 7; ++s) {
        // Segments are counted by position, and the state keeps the selection by position too.
        // weekdayOfSegment yields the store's weekday number, which qtDayOfWeek converts for
        // QLocale.
        const int weekday = CustomRepeatState::weekdayOfSegment(s, m_state.firstWeekday());
        m_weekdays[size_t(s)] =
            segment(locale.dayName(qtDayOfWeek(weekday), QLocale::ShortFormat), weekPane);
        weekRow->addWidget(m_weekdays[size_t(s)]);
        connect(m_weekdays[size_t(s)], &QToolButton::toggled, this,
                [this, s](bool on) { m_state.fields().weekdaySegments[size_t(s)] = on; });
    }
    weekLayout->addLayout(weekRow);
    weekLayout->addStretch(1);

    auto *yearPane = new QWidget;
    auto *yearLayout = new QVBoxLayout(yearPane);
    yearLayout->addWidget(makeIntervalRow(CustomRepeatState::Yearly, tr("year(s)")));
    yearLayout->addStretch(1);

    m_panes->addWidget(dayPane);
    m_panes->addWidget(weekPane);
    m_panes->addWidget(makeMonthPane());
    m_panes->addWidget(yearPane);

    auto *buttons = new QDialogButtonBox(this);
    // OK has to be added first: okButton and cancelButton find the buttons by position.
    m_buttons << buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole)
              << buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    static_cast<QPushButton *>(m_buttons.first())->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    auto *frequencyRow = new QHBoxLayout;
    frequencyRow->addWidget(new QLabel(tr("Frequency") + QStringLiteral(":"), this));
    frequencyRow->addWidget(m_frequency, 1);
    layout->addLayout(frequencyRow);
    layout->addWidget(m_panes, 1);
    layout->addWidget(buttons);

    connect(m_frequency, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || index > 3)
            return;
        // Only the frequency changes; the intervals and selections of the other panes stay in the
        // state and are there again when the user switches back.
        m_state.fields().frequency = index;
        showPane(index);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The field still being edited may not have sent editingFinished, so its text is put into
        // the state before build reads it.
        for (int f = 0; f < 4; ++f)
            if (m_intervals[size_t(f)]->hasFocus())
                m_state.fields().intervalTexts[size_t(f)] = m_intervals[size_t(f)]->text();
        emit ruleSelected(m_state.build());
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        emit cancelled();
        reject();
    });

    // Has to come last, as showState reaches into the fields, segments and combo boxes created
    // above.
    setRule(std::nullopt, std::nullopt);
}

QWidget *CustomRepeatEditor::makeIntervalRow(int frequency, const QString &unit)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *field = new QLineEdit(row);
    field->setMaximumWidth(60);
    field->setAlignment(Qt::AlignRight);
    m_intervals[size_t(frequency)] = field;
    layout->addWidget(new QLabel(tr("Every"), row));
    layout->addWidget(field);
    layout->addWidget(new QLabel(unit, row));
    layout->addStretch(1);
    // textEdited reports only the user's typing, so the setText calls in showState and below do
    // not come back here.
    connect(field, &QLineEdit::textEdited, this, [this, frequency](const QString &text) {
        m_state.fields().intervalTexts[size_t(frequency)] = text;
    });
    // The raw text is stored while the user types; it is normalised only when editing ends, and
    // the result is written back so that field and state agree.
    connect(field, &QLineEdit::editingFinished, this, [this, field, frequency] {
        m_state.fields().intervalTexts[size_t(frequency)] = field->text();
        m_state.normaliseInterval(frequency);
        field->setText(m_state.fields().intervalTexts[size_t(frequency)]);
    });
    return row;
}

QWidget *CustomRepeatEditor::makeMonthPane()
{
    auto *pane = new QWidget;
    auto *layout = new QVBoxLayout(pane);
    layout->addWidget(makeIntervalRow(CustomRepeatState::Monthly, tr("month(s)")));

    const QList<QPair<Mode, QString>> modes = {
        {Mode::None, tr("None")},
        {Mode::OnDays, tr("On Days")},
        {Mode::OnWeek, tr("On Week")},
        // "&&" shows one ampersand on a button.
        {Mode::WeekdaysAndWeekends, tr("Weekdays") + QStringLiteral(" && ") + tr("Weekends")}};
    auto *modeGroup = new QButtonGroup(pane);
    // The buttons are created in one loop but placed further down, so that the controls of a mode
    // can follow its button. m_modes is indexed by the mode's value, not by the order of creation.
    for (const auto &entry : modes) {
        const Mode mode = entry.first;
        auto *button = new QRadioButton(entry.second, pane);
        m_modes[size_t(mode)] = button;
        modeGroup->addButton(button);
        // A change of mode sends toggled twice, from the button going off and from the one going
        // on; only the latter names the new mode.
        connect(button, &QRadioButton::toggled, this, [this, mode](bool on) {
            if (!on)
                return;
            m_state.fields().monthMode = mode;
            showMonthMode();
        });
    }

    layout->addWidget(m_modes[size_t(Mode::None)]);
    layout->addWidget(m_modes[size_t(Mode::OnDays)]);
    auto *grid = new QGridLayout;
    grid->setSpacing(0);
    for (int row = 0; row < MonthGrid::rowCount; ++row) {
        for (int s = 0; s < MonthGrid::segmentCount(row); ++s) {
            const int day = MonthGrid::dayAt({row, s});
            auto *button =
                segment(day == MonthGrid::lastDay ? tr("Last") : QString::number(day), pane);
            grid->addWidget(button, row, s, 1, day == MonthGrid::lastDay ? 4 : 1);
            // clicked is not sent by setChecked, unlike toggled, so showState can set the buttons
            // without calling setMonthDay again. The days are then shown afresh from the state,
            // which decides what is selected.
            connect(button, &QToolButton::clicked, this, [this, day](bool on) {
                m_state.setMonthDay(day, on);
                showState();
            });
        }
    }
    // m_monthDays follows MonthGrid::order(), since showState and monthDayButton use the position
    // in that list as index. The cell is used unchecked, so each day in order() must have a button
    // placed by the loop above.
    for (const int day : MonthGrid::order()) {
        const std::optional<MonthGrid::Cell> cell = MonthGrid::cellOf(day);
        m_monthDays << static_cast<QToolButton *>(
            grid->itemAtPosition(cell->row, cell->segment)->widget());
    }
    layout->addLayout(grid);

    layout->addWidget(m_modes[size_t(Mode::OnWeek)]);
    m_monthWeek = new QComboBox(pane);
    // The index goes into the state as it is, so the order of the entries matters: 0 is the first
    // week, 4 the fifth and 5 the last.
    m_monthWeek->addItems(
        {tr("1st"), tr("2nd"), tr("3rd"), tr("%1th").arg(4), tr("%1th").arg(5), tr("Last")});
    m_monthWeekday = new QComboBox(pane);
    m_monthWeekday->addItems({tr("Sunday"), tr("Monday"), tr("Tuesday"), tr("Wednesday"),
                              tr("Thursday"), tr("Friday"), tr("Saturday")});
    auto *weekRow = new QHBoxLayout;
    weekRow->addWidget(m_monthWeek);
    weekRow->addWidget(m_monthWeekday);
    layout->addLayout(weekRow);

    layout->addWidget(m_modes[size_t(Mode::WeekdaysAndWeekends)]);
    m_monthPosition = new QComboBox(pane);
    m_monthPosition->addItems({tr("1st"), tr("2nd"), tr("3rd")});
    for (int n = 4; n <= 10; ++n)
        m_monthPosition->addItem(tr("%1th").arg(n));
    // The 4th to the 10th take the indices 3 to 9, which leaves 10 for the last.
    m_monthPosition->addItem(tr("Last"));
    m_monthDayKind = new QComboBox(pane);
    m_monthDayKind->addItems({tr("weekday"), tr("weekend day")});
    auto *othersRow = new QHBoxLayout;
    othersRow->addWidget(m_monthPosition);
    othersRow->addWidget(m_monthDayKind);
    layout->addLayout(othersRow);
    layout->addStretch(1);

    // activated is sent only for a choice by the user, so showState can set these four boxes
    // without blocking signals and without writing back to the state.
    connect(m_monthWeek, &QComboBox::activated, this,
            [this](int index) { m_state.fields().monthWeekIndex = index; });
    connect(m_monthWeekday, &QComboBox::activated, this,
            [this](int index) { m_state.fields().monthWeekdayIndex = index; });
    connect(m_monthPosition, &QComboBox::activated, this,
            [this](int index) { m_state.fields().monthPositionIndex = index; });
    connect(m_monthDayKind, &QComboBox::activated, this,
            [this](int index) { m_state.fields().monthDayKindIndex = index; });
    return pane;
}

void CustomRepeatEditor::setRule(const std::optional<calstore::RecurrenceRule> &rule,
                                 const std::optional<calstore::RecurrenceEnd> &savedEnd)
{
    m_state.load(rule, savedEnd);
    showState();
    // showState blocks the frequency box's signal, so the pane would not change by itself and is
    // switched here.
    showPane(m_state.fields().frequency);
}

void CustomRepeatEditor::showPane(int frequency)
{
    // Only the pane shown counts for the size, so the sheet fits the frequency's pane.
    for (int i = 0; i < m_panes->count(); ++i) {
        const QSizePolicy::Policy policy =
            i == frequency ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_panes->widget(i)->setSizePolicy(policy, policy);
    }
    m_panes->setCurrentIndex(frequency);
    // Set before the sizes are adjusted: going from Monthly to Daily, the minimum height drops
    // from 440 to 170, and with the old minimum still in force the dialog could not shrink to the
    // smaller pane.
    setMinimumSize(paneSize(frequency));
    m_panes->adjustSize();
    adjustSize();
}

void CustomRepeatEditor::showState()
{
    const CustomRepeatState::Fields &f = m_state.fields();
    // Without the blocker, a new index would run the handler that stores the frequency and calls
    // showPane in the middle of this refresh.
    const QSignalBlocker frequencyBlocker(m_frequency);
    m_frequency->setCurrentIndex(f.frequency);
    for (int i = 0; i < 4; ++i)
        m_intervals[size_t(i)]->setText(f.intervalTexts[size_t(i)]);
    for (int s = 0; s < 7; ++s) {
        const QSignalBlocker blocker(m_weekdays[size_t(s)]);
        m_weekdays[size_t(s)]->setChecked(f.weekdaySegments[size_t(s)]);
    }
    for (int i = 0; i < m_monthDays.size(); ++i)
        m_monthDays.at(i)->setChecked(f.monthDays.contains(MonthGrid::order().at(i)));
    m_monthWeek->setCurrentIndex(f.monthWeekIndex);
    m_monthWeekday->setCurrentIndex(f.monthWeekdayIndex);
    m_monthPosition->setCurrentIndex(f.monthPositionIndex);
    m_monthDayKind->setCurrentIndex(f.monthDayKindIndex);
    {
        // Only the button being checked is silenced; the one it replaces still sends
        // toggled(false), which the handler ignores. As no handler runs for the new mode,
        // showMonthMode is called explicitly below.
        const QSignalBlocker blocker(m_modes[size_t(f.monthMode)]);
        m_modes[size_t(f.monthMode)]->setChecked(true);
    }
    showMonthMode();
}

void CustomRepeatEditor::showMonthMode()
{
    // Controls of the other modes are disabled, not cleared, so their values are kept and a
    // selected day stays visible in the muted colour set by segment.
    const Mode mode = m_state.fields().monthMode;
    for (QToolButton *button : std::as_const(m_monthDays))
        button->setEnabled(mode == Mode::OnDays);
    m_monthWeek->setEnabled(mode == Mode::OnWeek);
    m_monthWeekday->setEnabled(mode == Mode::OnWeek);
    m_monthPosition->setEnabled(mode == Mode::WeekdaysAndWeekends);
    m_monthDayKind->setEnabled(mode == Mode::WeekdaysAndWeekends);
}

QToolButton *CustomRepeatEditor::monthDayButton(int day) const
{
    // A day that is not in MonthGrid::order() gives a null pointer, so callers have to test the
    // result.
    const qsizetype index = MonthGrid::order().indexOf(day);
    return index < 0 ? nullptr : m_monthDays.at(index);
}

QRadioButton *CustomRepeatEditor::monthModeButton(Mode mode) const
{
    return m_modes[size_t(mode)];
}

QAbstractButton *CustomRepeatEditor::okButton() const
{
    return m_buttons.at(0);
}

QAbstractButton *CustomRepeatEditor::cancelButton() const
{
    return m_buttons.at(1);
}

} // namespace jv
