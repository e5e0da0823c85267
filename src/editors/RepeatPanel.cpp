// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/RepeatPanel.h"
#include "editors/DateFieldWidth.h"

#include "editors/CustomRepeatEditor.h"
#include "platform/Clock.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// Builds the repeat dialog and keeps its widgets in step with `m_state`, which holds the values
// and the rules. A user's action goes into the state first; where it can change what other widgets
// show, `showEnd` or `showOffset` then redraws that section from the state. Both ways of opening
// load the choice through `setupRepeat` before the panel appears. Done hands out
// `m_state.result()`, so nothing is read back from the widgets at that point.
RepeatPanel::RepeatPanel(QWidget *parent)
    : PickerPanel(parent)
    , m_title(new QLabel(tr("Repeat"), this))
    , m_preset(new QComboBox(this))
    , m_endCheckBox(new QCheckBox(this))
    , m_endTextual(new QDateEdit(this))
    , m_endCount(new QLabel(this))
    , m_endGraphical(new QCalendarWidget(this))
    , m_after(new QCheckBox(QStringLiteral("  ") + tr("Repeat after completion"), this))
    , m_clearNotes(new QComboBox(this))
    , m_offsetType(new QComboBox(this))
    , m_offsetNumber(new QComboBox(this))
    , m_done(new QPushButton(tr("Done"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Repeat"));
    m_preset->addItems(RepeatPanelState::presetTitles());
    m_endTextual->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    DateFieldWidth::fit(*m_endTextual);
    m_endGraphical->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_clearNotes->addItems(RepeatPanelState::clearNotesTitles());
    m_offsetType->addItems(RepeatPanelState::offsetTypeTitles());
    for (int n = RepeatPanelState::offsetNumberMin; n <= RepeatPanelState::offsetNumberMax; ++n)
        m_offsetNumber->addItem(QString::number(n));
    m_done->setDefault(true);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_title->setPalette(titlePalette);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(m_title);
    layout->addWidget(m_preset);
    layout->addWidget(new QLabel(tr("End Repeat"), this));
    auto *endRow = new QHBoxLayout;
    endRow->addWidget(m_endCheckBox);
    endRow->addWidget(m_endTextual, 1);
    endRow->addWidget(m_endCount, 1);
    layout->addLayout(endRow);
    layout->addWidget(m_endGraphical);
    layout->addWidget(m_after);
    layout->addWidget(
        new QLabel(tr("Advanced") + QStringLiteral(" - ") + tr("Jorvane Only"), this));
    auto *advanced = new QFormLayout;
    advanced->addRow(tr("Clear Notes") + QStringLiteral(":"), m_clearNotes);
    auto *offsetRow = new QHBoxLayout;
    offsetRow->addWidget(m_offsetType, 1);
    offsetRow->addWidget(m_offsetNumber);
    advanced->addRow(tr("Offset") + QStringLiteral(":"), offsetRow);
    layout->addLayout(advanced);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);

    connect(m_preset, &QComboBox::activated, this, &RepeatPanel::presetChosen);
    // `clicked` comes from the user only, so the `setChecked` in `showEnd` does not come back
    // here.
    connect(m_endCheckBox, &QCheckBox::clicked, this, [this](bool on) {
        m_state.setEndOn(on);
        showEnd();
    });
    // Unlike `clicked`, `dateChanged` also fires when code sets the date, which is why `showEnd`
    // blocks it.
    connect(m_endTextual, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        m_state.setEndDate(date);
        showEnd();
    });
    connect(m_endGraphical, &QCalendarWidget::clicked, this, [this](const QDate &date) {
        m_state.setEndDate(date);
        showEnd();
    });
    connect(m_after, &QCheckBox::toggled, this, [this](bool on) { m_state.setAfter(on); });
    connect(m_clearNotes, &QComboBox::activated, this,
            [this](int index) { m_state.setClearNotes(index); });
    connect(m_offsetType, &QComboBox::activated, this, [this](int index) {
        m_state.setOffsetType(index);
        showOffset();
    });
    connect(m_offsetNumber, &QComboBox::activated, this, [this](int index) {
        bool ok = false;
        // The number is read from the row's text because the index is not the number: row 0 reads
        // -50 and row 51 reads 1.
        const int number = m_offsetNumber->itemText(index).toInt(&ok);
        if (ok)
            m_state.setOffsetNumber(number);
    });
    // The choice is emitted before the dialog closes, so a directly connected receiver has it
    // before `exec()` returns.
    connect(m_done, &QPushButton::clicked, this, [this] {
        emit repeatSelected(m_state.result());
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        emit cancelled();
        reject();
    });

    // Starts from an empty choice, so that state and widgets agree even before an opener loads its
    // own.
    setupRepeat(RepeatChoice(), Clock::today());
}

// The state is loaded first because everything after it reads from it. Setting the current row of
// a combo box does not emit `activated`, so those boxes need no blocker here.
void RepeatPanel::setupRepeat(const RepeatChoice &choice, const QDate &today)
{
    m_state.setup(choice, today);
    m_preset->setCurrentIndex(m_state.selectedPreset());
    {
        // `toggled` fires for `setChecked` too; blocked, loading a choice is not handled as an
        // edit by the user.
        const QSignalBlocker blocker(m_after);
        m_after->setChecked(choice.isAfter);
    }
    m_clearNotes->setCurrentIndex(choice.clearNotes);
    showEnd();
    showOffset();
}

// Blocks until the panel closes. The return value only tells accepted from rejected; the choice
// itself arrives through `repeatSelected`.
int RepeatPanel::runModalAsChildWindow(QWidget *parent, const RepeatChoice &choice,
                                       const QPoint &topLeft)
{
    setupRepeat(choice, Clock::today());
    attachAndPlace(parent, topLeft);
    return exec();
}

// Returns at once, so the caller learns the outcome from the signals alone.
void RepeatPanel::showAsChildWindow(QWidget *parent, const RepeatChoice &choice,
                                    const QPoint &topLeft)
{
    setupRepeat(choice, Clock::today());
    attachAndPlace(parent, topLeft);
    show();
    raise();
    activateWindow();
}

// A preset replaces the rule at once and may change the end shown, hence `showEnd`. "Custom" only
// marks the selection and leaves the rule alone until the custom editor answers.
void RepeatPanel::presetChosen(int index)
{
    if (index == RepeatPanelState::Custom) {
        m_state.choosePreset(index);
        openCustomEditor();
        return;
    }
    m_state.choosePreset(index);
    showEnd();
}

void RepeatPanel::openCustomEditor()
{
    // `m_custom` is a QPointer and turns null when the editor deletes itself on close, so this
    // finds only an editor that still exists.
    if (m_custom)
        m_custom->deleteLater();
    m_custom = new CustomRepeatEditor(this);
    m_custom->setAttribute(Qt::WA_DeleteOnClose);
    // The saved end is passed separately because it outlives the rule: after "None" there is no
    // current rule, but the end may still be there.
    m_custom->setRule(m_state.currentRule(), m_state.savedEnd());
    connect(m_custom, &CustomRepeatEditor::ruleSelected, this,
            [this](const calstore::RecurrenceRule &rule) { m_state.customRuleChosen(rule); });
    // The pop-up already reads "Custom" by now, so both the state and the pop-up have to go back
    // to the preset before it.
    connect(m_custom, &CustomRepeatEditor::cancelled, this, [this] {
        m_state.customCancelled();
        m_preset->setCurrentIndex(m_state.selectedPreset());
    });
    m_custom->open();
}

// Redraws the end section from the state. For a rule that ends after 5 times, the box is checked,
// the label reads "After 5 times", the date field is hidden and the calendar stays enabled, so
// that clicking a day turns the count into an end date.
void RepeatPanel::showEnd()
{
    using EndMode = RepeatPanelState::EndMode;
    const EndMode mode = m_state.endMode();
    m_endCheckBox->setEnabled(m_state.endEnabled());
    m_endCheckBox->setChecked(mode != EndMode::None);
    m_endCheckBox->setText(mode == EndMode::None ? QStringLiteral(" ") + tr("None") : QString());
    {
        // Without the blocker, a changed date would reach `setEndDate` through `dateChanged` and
        // turn a count or a missing end into an end date.
        const QSignalBlocker blocker(m_endTextual);
        m_endTextual->setDate(m_state.endDate());
    }
    {
        const QSignalBlocker blocker(m_endGraphical);
        m_endGraphical->setSelectedDate(m_state.endDate());
    }
    m_endTextual->setVisible(mode != EndMode::Count && mode != EndMode::None);
    m_endCount->setVisible(mode == EndMode::Count);
    m_endCount->setText(m_state.endCount() == 1 ? tr("After one time")
                                                : tr("After %1 times").arg(m_state.endCount()));
    m_endGraphical->setEnabled(mode != EndMode::None);
}

void RepeatPanel::showOffset()
{
    m_offsetType->setCurrentIndex(m_state.offsetType());
    const bool days = m_state.offsetType() == RepeatPanelState::offsetDays;
    m_offsetNumber->setVisible(days);
    // The row is looked up by its text, as the rows hold numbers from -50 up. A number outside the
    // range is not found, and the index of -1 leaves the box without a selection.
    if (days)
        m_offsetNumber->setCurrentIndex(
            m_offsetNumber->findText(QString::number(m_state.offsetNumber())));
}

} // namespace jv
