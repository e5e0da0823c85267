// SPDX-License-Identifier: GPL-3.0-or-later

#include "SelectTypeDialog.h"

#include "RuleEdits.h"
#include "RuleTexts.h"
#include "SegmentedControl.h"
#include "compute/RuleValues.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace jv {

namespace {

// Edits one smart-list rule, held as a map of keys and values. The constructor builds the
// controls, fills them from the map and queues a layout pass for the selected type. From then on
// the handlers write changes into m_currentFilter, mostly through RuleEdits, and refresh dependent
// controls from it, so the map and not the widgets holds the result. resetUponType shows the
// panels that belong to the type and asks for a matching height, and doneButtonAction applies the
// typed text once more before the rule is handed over.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets, bool stretch = true)
{
    auto *container = new QWidget(parent);
    auto *layout = new QHBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets) {
        // A choice is never cut short: "Within N days", not "Withi".
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Callers pass widgets that have no parent yet; adding them to the layout makes the
        // container their parent, and so their owner.
        layout->addWidget(widget);
    }
    if (stretch)
        layout->addStretch(1);
    return container;
}

} // namespace

SelectTypeDialog::SelectTypeDialog(const QVariantMap &rule, int totalFiltersCount, bool isCalFilter,
                                   QWidget *parent)
    : QDialog(parent)
    , m_currentFilter(rule)
    , m_totalFiltersCount(totalFiltersCount)
    , m_isCalFilter(isCalFilter)
{
    // The order of the calls below matters: loadRule writes to widgets that buildControls has to
    // create first.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Filter"));
    buildControls();
    loadRule();
    // Runs on a later turn of the event loop. loadRule leaves the type panels hidden, so none of
    // them shows until then. With the dialog as context object, the call is dropped if the dialog
    // is destroyed first.
    QTimer::singleShot(0, this, &SelectTypeDialog::resetUponType);
}

// Creates the controls of all types once; later code only fills, shows and hides them. Combo boxes
// are connected through activated and check boxes through clicked, which setCurrentIndex and
// setChecked do not emit, so filling the controls from the rule does not write back into it.
void SelectTypeDialog::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    // Frees the dialog's size from the layout's own limits so that applyHeight can set and animate
    // it. The minimum is worked out there instead.
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    // Order of operations.
    m_orderSegments = new SegmentedControl({QStringLiteral("AND"), QStringLiteral("OR")}, false);
    m_orderLabel = new QLabel(tr("Order of operations"));
    m_orderPopUp = new QComboBox;
    m_orderView = row(this, {m_orderSegments, m_orderLabel, m_orderPopUp});
    layout->addWidget(m_orderView);
    // Segment 0 is AND and stores isAnd as true; segment 1 is OR and stores false.
    connect(m_orderSegments, &SegmentedControl::activated, this,
            [this](int segment) { m_currentFilter.insert(QStringLiteral("isAnd"), segment == 0); });
    // Ranks count from 1, so index 0 is rank 1. The choice goes into m_targetOrder only; the order
    // key in the rule keeps its old value, and whoever takes the rule has to read targetOrder() as
    // well.
    connect(m_orderPopUp, &QComboBox::activated, this,
            [this](int index) { m_targetOrder = index + 1; });

    // Type.
    m_typePopUp = new QComboBox;
    layout->addWidget(row(this, {new QLabel(tr("Type")), m_typePopUp}));
    // The list index is the type number. With m_isCalFilter the list has a single entry whose
    // index says nothing about the type, so the key is left alone. A change of type replaces just
    // this one key; the keys set for the former type stay in the map.
    connect(m_typePopUp, &QComboBox::activated, this, [this](int index) {
        if (!m_isCalFilter)
            m_currentFilter.insert(QStringLiteral("type"), qlonglong(index));
        resetUponType();
    });

    // Invert, location.
    m_invertCheck = new QCheckBox(tr("Invert"));
    m_invertView = row(this, {m_invertCheck});
    layout->addWidget(m_invertView);
    // The box is set again from the map, so it shows what toggleNot stored and not merely its own
    // click.
    connect(m_invertCheck, &QCheckBox::clicked, this, [this] {
        RuleEdits::toggleNot(m_currentFilter);
        m_invertCheck->setChecked(RuleValue::flag(m_currentFilter, "not"));
    });
    m_locationPopUp = new QComboBox;
    m_locationPopUp->setObjectName(QStringLiteral("locationPopUp"));
    m_locationView = row(this, {new QLabel(tr("Place")), m_locationPopUp});
    layout->addWidget(m_locationView);
    // Any Location is stored as the absence of the title key. Other entries are stored by their
    // visible text, which is what loadRule compares with to find the entry again.
    connect(m_locationPopUp, &QComboBox::activated, this, [this](int index) {
        if (index == 0)
            m_currentFilter.remove(QStringLiteral("title"));
        else
            m_currentFilter.insert(QStringLiteral("title"), m_locationPopUp->itemText(index));
    });

    // Scheduled.
    m_scheduledView = new QWidget(this);
    auto *scheduled = new QVBoxLayout(m_scheduledView);
    scheduled->setContentsMargins(0, 0, 0, 0);
    m_scheduledInvertCheck = new QCheckBox(tr("Invert"));
    m_scheduledPopUp = new QComboBox;
    m_scheduledPopUp->addItems({tr("All"), tr("Today"), tr("Tomorrow"), tr("Within N days"),
                                tr("Within N weeks"), tr("Overdue")});
    m_scheduledPopUp->setObjectName(QStringLiteral("scheduledPopUp"));
    m_scheduledNumberPopUp = new QComboBox;
    m_scheduledNumberPopUp->setObjectName(QStringLiteral("scheduledNumberPopUp"));
    // Index 0 stands for -60, index 60 for 0 and index 63 for 3. The handlers pass the index and
    // not the number to RuleEdits, so a change of these bounds has to be matched there.
    for (int value = -60; value <= 60; ++value)
        m_scheduledNumberPopUp->addItem(QString::number(value));
    // The number reads with its unit: "Within N days [3] days".
    m_scheduledNumberUnit = new QLabel;
    m_scheduledNumberUnit->setObjectName(QStringLiteral("scheduledNumberUnit"));
    scheduled->addWidget(
        row(m_scheduledView, {new QLabel(tr("Range")), m_scheduledPopUp, m_scheduledNumberPopUp,
                              m_scheduledNumberUnit, m_scheduledInvertCheck}));
    m_scheduledCountField = new QLineEdit;
    m_scheduledCountField->setMaximumWidth(60);
    m_scheduledCountField->setPlaceholderText(tr("All"));
    m_scheduledCountField->setToolTip(tr("Show at most this many tasks"));
    m_dueCheck = new QCheckBox(tr("Ignore Start Date"));
    scheduled->addWidget(
        row(m_scheduledView, {new QLabel(tr("Count")), m_scheduledCountField, m_dueCheck}));
    m_hideLabel = new QLabel(tr("Hide") + QStringLiteral(" (") + tr("Tasks") + QLatin1Char(')'));
    m_hideNoTimeCheck = new QCheckBox(tr("No Time"));
    m_hideLaterCheck = new QCheckBox(tr("Future Due Date/Time"));
    m_hideUnstartedCheck = new QCheckBox(tr("Future Start Date/Time"));
    scheduled->addWidget(row(m_scheduledView, {m_hideLabel, m_hideNoTimeCheck}));
    scheduled->addWidget(row(m_scheduledView, {m_hideLaterCheck, m_hideUnstartedCheck}));
    m_scheduledTimeView = new QWidget(m_scheduledView);
    auto *times = new QHBoxLayout(m_scheduledTimeView);
    times->setContentsMargins(0, 0, 0, 0);
    m_noTimeCheck = new QCheckBox(tr("Ignore Time"));
    m_startPicker = new QTimeEdit;
    m_endPicker = new QTimeEdit;
    for (QTimeEdit *picker : {m_startPicker, m_endPicker})
        picker->setDisplayFormat(QStringLiteral("HH:mm"));
    times->addWidget(m_noTimeCheck);
    times->addWidget(m_startPicker);
    times->addWidget(new QLabel(tr("to")));
    times->addWidget(m_endPicker);
    times->addStretch(1);
    scheduled->addWidget(m_scheduledTimeView);
    layout->addWidget(m_scheduledView);

    connect(m_scheduledInvertCheck, &QCheckBox::clicked, this, [this] {
        RuleEdits::toggleNot(m_currentFilter);
        m_scheduledInvertCheck->setChecked(RuleValue::flag(m_currentFilter, "not"));
    });
    // The rule is changed first, because the steps after it read the rule. Ranges 1 and 2 are
    // Today and Tomorrow, the two that can carry a time window, so the time row is loaded and
    // shown just for them.
    connect(m_scheduledPopUp, &QComboBox::activated, this, [this](int range) {
        RuleEdits::chooseScheduledRange(m_currentFilter, range,
                                        m_scheduledNumberPopUp->currentIndex());
        showScheduledNumber(range);
        m_scheduledTimeView->setVisible(range == 1 || range == 2);
        if (range == 1 || range == 2)
            loadTimes();
        loadScheduledChecks();
        // The type and the flag are constants here, since this pop-up is visible only while the
        // panel of type 1 is laid out.
        applyHeight(RuleEdits::sheetHeight(m_currentFilter, 1, false));
    });
    // Which checks are offered is worked out from the whole rule, so a new number is followed by a
    // reload of them.
    connect(m_scheduledNumberPopUp, &QComboBox::activated, this, [this](int index) {
        RuleEdits::chooseScheduledNumber(m_currentFilter, m_scheduledPopUp->currentIndex(), index);
        loadScheduledChecks();
    });
    const std::pair<QCheckBox *, const char *> toggles[] = {{m_dueCheck, "due"},
                                                            {m_hideUnstartedCheck, "hideUnstarted"},
                                                            {m_hideNoTimeCheck, "hideNoTime"},
                                                            {m_hideLaterCheck, "hideLater"}};
    for (const auto &[check, key] : toggles) {
        // A structured binding cannot be captured by a lambda before C++20, hence the plain copy.
        // The pointer stays valid after the loop because it points to a string literal.
        const char *name = key;
        connect(check, &QCheckBox::clicked, this, [this, name] {
            RuleEdits::toggle(m_currentFilter, name);
            loadScheduledChecks();
        });
    }
    // editingFinished comes with Return or with the loss of focus, so the rule is not rewritten at
    // each keystroke.
    connect(m_scheduledCountField, &QLineEdit::editingFinished, this, [this] {
        RuleEdits::applyScheduledCount(m_currentFilter, m_scheduledCountField->text());
    });
    connect(m_noTimeCheck, &QCheckBox::clicked, this, [this](bool ignore) {
        RuleEdits::setIgnoreTime(m_currentFilter, ignore);
        loadTimes();
    });
    // userTimeChanged is also emitted when code calls setTime, which is why the methods that fill
    // the pickers block their signals. A disabled picker means that the rule has no time window,
    // and a change there must not create one.
    connect(m_startPicker, &QTimeEdit::userTimeChanged, this, [this] {
        if (m_startPicker->isEnabled())
            writeWindow(true);
    });
    connect(m_endPicker, &QTimeEdit::userTimeChanged, this, [this] {
        if (m_endPicker->isEnabled())
            writeWindow(false);
    });

    // Count (recent, completed).
    m_countField = new QLineEdit;
    m_countField->setMaximumWidth(60);
    m_countField->setPlaceholderText(tr("All"));
    m_countField->setToolTip(tr("Show at most this many tasks"));
    m_countView = row(this, {new QLabel(tr("Count")), m_countField});
    layout->addWidget(m_countView);
    connect(m_countField, &QLineEdit::editingFinished, this,
            [this] { RuleEdits::applyCount(m_currentFilter, m_countField->text()); });

    // Priorities.
    m_prioritySegments = new SegmentedControl(
        {QString(QChar(0x2022)), QStringLiteral("!"), QStringLiteral("!!"), QStringLiteral("!!!")},
        true);
    m_priorityView = row(this, {m_prioritySegments});
    layout->addWidget(m_priorityView);
    // All four segments are read after each click, because applyPriorities takes the full set and
    // not the one segment that changed.
    connect(m_prioritySegments, &SegmentedControl::activated, this, [this] {
        QList<bool> segments;
        for (int i = 0; i < 4; ++i)
            segments.append(m_prioritySegments->isSelected(i));
        RuleEdits::applyPriorities(m_currentFilter, segments);
    });

    // Text.
    m_textTypeSegments = new SegmentedControl({tr("Include"), tr("Exclude")}, false);
    m_textField = new QLineEdit;
    m_textField->setPlaceholderText(tr("Tag"));
    m_textView = new QWidget(this);
    auto *textLayout = new QVBoxLayout(m_textView);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->addWidget(m_textTypeSegments);
    textLayout->addWidget(m_textField);
    layout->addWidget(m_textView);
    // Exclude is stored as not = true. Both segments are set by hand, so exactly one is selected
    // after a click, also when the selected one is clicked again.
    connect(m_textTypeSegments, &SegmentedControl::activated, this, [this](int segment) {
        m_currentFilter.insert(QStringLiteral("not"), segment == 1);
        m_textTypeSegments->setSelected(0, segment == 0);
        m_textTypeSegments->setSelected(1, segment == 1);
    });
    connect(m_textField, &QLineEdit::editingFinished, this,
            [this] { RuleEdits::applyText(m_currentFilter, m_textField->text(), m_isCalFilter); });

    // Completed.
    m_completedPopUp = new QComboBox;
    m_completedPopUp->addItems({tr("All"), tr("Today"), tr("Yesterday"), tr("This Week"),
                                tr("Last Week"), tr("This Month"), tr("Last Month"), tr("Days")});
    m_completedNumberPopUp = new QComboBox;
    // This list starts at 1, unlike the scheduled one: index 0 stands for 1 and index 9 for 10.
    for (int value = 1; value <= 100; ++value)
        m_completedNumberPopUp->addItem(QString::number(value));
    m_completedNumberUnit = new QLabel(tr("days"));
    m_completedView = row(this, {new QLabel(tr("Completed")), m_completedPopUp,
                                 m_completedNumberPopUp, m_completedNumberUnit});
    layout->addWidget(m_completedView);
    // Range 7 is Days, the last entry and the only one that needs a number, so the number and its
    // unit appear for it alone.
    connect(m_completedPopUp, &QComboBox::activated, this, [this](int range) {
        RuleEdits::chooseCompletedRange(m_currentFilter, range,
                                        m_completedNumberPopUp->currentIndex());
        m_completedNumberPopUp->setVisible(range == 7);
        m_completedNumberUnit->setVisible(range == 7);
    });
    connect(m_completedNumberPopUp, &QComboBox::activated, this, [this](int index) {
        RuleEdits::chooseCompletedNumber(m_currentFilter, m_completedPopUp->currentIndex(), index);
    });

    // Takes up the spare height, so the rows stay at the top and the buttons at the bottom while
    // the height is animated.
    layout->addStretch(1);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    // The default button also answers Return in a text field, so Return there finishes the edit
    // and closes the sheet.
    done->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(done, &QPushButton::clicked, this, &SelectTypeDialog::doneButtonAction);
    layout->addWidget(buttons);

    // Animates the widget's size property, width and height together. The one object is reused,
    // and applyHeight gives it new start and end values for each run.
    m_heightAnimation = new QPropertyAnimation(this, "size", this);
    m_heightAnimation->setDuration(150);
}

// Fills the controls from the rule without changing the rule, and ends with the type panels
// hidden, since resetUponType decides which of them to show.
void SelectTypeDialog::loadRule()
{
    // Order of operations: only a rule that is joined to the one before it.
    const std::optional<qint64> order = RuleValue::integer(m_currentFilter, "order");
    m_orderView->setVisible(order.has_value());
    if (order) {
        const QVariant isAnd = m_currentFilter.value(QStringLiteral("isAnd"));
        // Only a stored bool selects a segment; with isAnd absent or of another type both are left
        // as they are.
        if (isAnd.typeId() == QMetaType::Bool) {
            m_orderSegments->setSelected(0, isAnd.toBool());
            m_orderSegments->setSelected(1, !isAnd.toBool());
        }
        m_orderPopUp->clear();
        // There is one rank fewer than there are rules. With 3 rules the list offers 1 and 2, and
        // a rule whose order is 2 selects index 1.
        for (int rank = 1; rank <= m_totalFiltersCount - 1; ++rank)
            m_orderPopUp->addItem(QString::number(rank));
        m_orderPopUp->setCurrentIndex(int(*order) - 1);
    }

    // The position in this list has to equal the type number, because selectedType reads it back
    // as the type.
    m_typePopUp->clear();
    if (m_isCalFilter) {
        m_typePopUp->addItem(tr("Text"));
    } else {
        for (int type = 0; type <= 10; ++type)
            m_typePopUp->addItem(RuleTexts::filterTypeTitle(type));
    }

    m_invertCheck->setChecked(RuleValue::flag(m_currentFilter, "not"));

    m_locationPopUp->clear();
    m_locationPopUp->addItem(tr("Any Location"));
    int selectedLocation = 0;
    const std::optional<QString> title = RuleValue::text(m_currentFilter, "title");
    const QVariantList locations = JVUser::shared().array(SettingsKey::v3Locations);
    for (int i = 0; i < locations.size(); ++i) {
        const QVariant entryTitle = locations.at(i).toMap().value(QStringLiteral("title"));
        // Entries that are not a map with a string title are skipped, so the pop-up index can
        // differ from i and is taken from the pop-up's own count. If the second of three entries
        // is skipped, the third one lands at index 2, after Any Location and the first. Among
        // equal titles the last one is selected.
        if (locations.at(i).typeId() != QMetaType::QVariantMap ||
            entryTitle.typeId() != QMetaType::QString)
            continue;
        m_locationPopUp->addItem(entryTitle.toString());
        if (title && *title == entryTitle.toString())
            selectedLocation = m_locationPopUp->count() - 1;
    }
    // Index 0, Any Location, is shown when the rule has no title or names a place that is not in
    // the list. The title key itself stays until the user picks an entry.
    m_locationPopUp->setCurrentIndex(selectedLocation);

    const std::optional<QString> text = RuleValue::text(m_currentFilter, "text");
    m_textField->setText(text.value_or(m_isCalFilter ? QString() : QStringLiteral("#")));
    const QList<bool> priorities = RuleEdits::prioritySegments(m_currentFilter);
    // prioritySegments has to return at least four entries, as at() requires a valid index.
    for (int i = 0; i < 4; ++i)
        m_prioritySegments->setSelected(i, priorities.at(i));

    const std::optional<qint64> type = RuleValue::integer(m_currentFilter, "type");
    if (type) {
        m_typePopUp->setCurrentIndex(m_isCalFilter ? 0 : int(*type));
        const std::optional<qint64> count = RuleValue::integer(m_currentFilter, "count");
        // No count in the rule gives an empty field, which then shows its placeholder, All.
        const QString countText = count ? QString::number(*count) : QString();
        if (*type == 1) {
            m_scheduledInvertCheck->setChecked(RuleValue::flag(m_currentFilter, "not"));
            loadScheduledPanel();
            m_scheduledCountField->setText(countText);
        } else if (*type == 4 || *type == 9) {
            m_countField->setText(countText);
            if (*type == 9)
                loadCompletedPanel();
        }
    }
    // The not key also feeds the two Invert boxes. These three controls sit in different panels,
    // of which resetUponType shows one at a time.
    const bool exclude = RuleValue::flag(m_currentFilter, "not");
    m_textTypeSegments->setSelected(0, !exclude);
    m_textTypeSegments->setSelected(1, exclude);

    for (QWidget *panel :
         {m_invertView, m_scheduledView, m_countView, m_textView, m_priorityView, m_completedView})
        panel->hide();
    m_locationView->hide();
}

// Brings the scheduled panel in line with the rule. The time row is loaded before it is shown, and
// for ranges other than 1 and 2 it stays hidden with its pickers untouched.
void SelectTypeDialog::loadScheduledPanel()
{
    m_scheduledTimeView->hide();
    const int range = RuleEdits::scheduledRangeIndex(m_currentFilter);
    if (range == 1 || range == 2) {
        loadTimes();
        m_scheduledTimeView->show();
    }
    showScheduledNumber(range);
    m_scheduledPopUp->setCurrentIndex(range);
    m_scheduledNumberPopUp->setCurrentIndex(RuleEdits::scheduledNumberIndex(m_currentFilter));
    loadScheduledChecks();
}

// RuleEdits decides which checks apply, from the rule and the user's start-date setting. The
// checked states are set on hidden boxes too, so a box that comes back shows the value in the
// rule.
void SelectTypeDialog::loadScheduledChecks()
{
    const RuleEdits::ScheduledChecks visible = RuleEdits::visibleChecks(
        m_currentFilter, JVUser::shared().boolValue(SettingsKey::v3UseStartDate));
    m_dueCheck->setVisible(visible.due);
    m_hideLabel->setVisible(visible.hideLabel);
    m_hideUnstartedCheck->setVisible(visible.hideUnstarted);
    m_hideNoTimeCheck->setVisible(visible.hideNoTime);
    m_hideLaterCheck->setVisible(visible.hideLater);
    m_dueCheck->setChecked(RuleValue::flag(m_currentFilter, "due"));
    m_hideUnstartedCheck->setChecked(RuleValue::flag(m_currentFilter, "hideUnstarted"));
    m_hideNoTimeCheck->setChecked(RuleValue::flag(m_currentFilter, "hideNoTime"));
    m_hideLaterCheck->setChecked(RuleValue::flag(m_currentFilter, "hideLater"));
}

// Ignore Time is the opposite of having a window. Without a window the pickers are disabled and
// keep their last times; with one, an end that has no valid time leaves its picker unchanged.
void SelectTypeDialog::loadTimes()
{
    const bool window = RuleEdits::hasTimeWindow(m_currentFilter);
    m_noTimeCheck->setChecked(!window);
    m_startPicker->setEnabled(window);
    m_endPicker->setEnabled(window);
    if (!window)
        return;
    // The pickers are enabled by now, so without the blockers setting the start would run
    // writeWindow and store the new start with the old end, before the end has been loaded.
    const QSignalBlocker blockStart(m_startPicker);
    const QSignalBlocker blockEnd(m_endPicker);
    if (const QTime start = RuleEdits::startTime(m_currentFilter); start.isValid())
        m_startPicker->setTime(start);
    if (const QTime end = RuleEdits::endTime(m_currentFilter); end.isValid())
        m_endPicker->setTime(end);
}

// Hands both times to setWindow, with a flag for the end the user moved, and then reads both back,
// so the pickers show what the rule holds even where that differs from what was typed.
void SelectTypeDialog::writeWindow(bool startChanged)
{
    RuleEdits::setWindow(m_currentFilter, m_startPicker->time(), m_endPicker->time(), startChanged);
    // An unblocked setTime that changes a time would run the pickers' handlers and enter this
    // method again.
    const QSignalBlocker blockStart(m_startPicker);
    const QSignalBlocker blockEnd(m_endPicker);
    m_startPicker->setTime(RuleEdits::startTime(m_currentFilter));
    m_endPicker->setTime(RuleEdits::endTime(m_currentFilter));
}

void SelectTypeDialog::loadCompletedPanel()
{
    m_completedNumberPopUp->hide();
    const int range = RuleEdits::completedRangeIndex(m_currentFilter);
    m_completedPopUp->setCurrentIndex(range);
    // The index is set even while the pop-up is hidden, because chooseCompletedRange is given it
    // when the user changes the range.
    m_completedNumberPopUp->setCurrentIndex(RuleEdits::completedNumberIndex(m_currentFilter));
    m_completedNumberPopUp->setVisible(range == 7);
    m_completedNumberUnit->setVisible(range == 7);
}

void SelectTypeDialog::showScheduledNumber(int range)
{
    // 3 and 4 are the places of the two Within entries in the range list, so reordering that list
    // means changing these numbers too.
    const bool shown = range == 3 || range == 4;
    m_scheduledNumberPopUp->setVisible(shown);
    m_scheduledNumberUnit->setVisible(shown);
    m_scheduledNumberUnit->setText(range == 4 ? tr("weeks") : tr("days"));
}

// Reads the pop-up and not the rule, so it also gives a type when the rule has no type key yet. It
// is -1 if nothing is selected, which resetUponType turns away.
int SelectTypeDialog::selectedType() const
{
    return m_typePopUp->currentIndex();
}

void SelectTypeDialog::resetUponType()
{
    const int type = selectedType();
    if (!m_isCalFilter && (type < 0 || type > 10))
        return;
    for (QWidget *panel :
         {m_invertView, m_scheduledView, m_countView, m_textView, m_priorityView, m_completedView})
        panel->hide();
    m_locationView->hide();
    const bool exclude = RuleValue::flag(m_currentFilter, "not");
    // With m_isCalFilter the pop-up index is 0 and not 6, so the flag itself has to select the
    // text panel. Type 0 otherwise matches no branch and gets no panel.
    if (m_isCalFilter || type == 6) {
        m_textView->show();
        m_textTypeSegments->setSelected(0, !exclude);
        m_textTypeSegments->setSelected(1, exclude);
    } else if (type == 1) {
        m_scheduledView->show();
        m_scheduledInvertCheck->setChecked(exclude);
        loadScheduledPanel();
    } else if (type == 2 || type == 5 || type == 8 || type == 10 || type == 3) {
        m_invertView->show();
        m_invertCheck->setChecked(exclude);
        if (type == 3)
            m_locationView->show();
    } else if (type == 4) {
        m_countView->show();
    } else if (type == 7) {
        m_priorityView->show();
    } else if (type == 9) {
        m_countView->show();
        m_completedView->show();
        // The 10 is put into the field only. It reaches the rule when the field is left or when
        // Done applies it, so choosing type 9 and pressing Done at once stores a count from this
        // text.
        if (!RuleValue::integer(m_currentFilter, "count"))
            m_countField->setText(QStringLiteral("10"));
        loadCompletedPanel();
    }
    // Comes last, because applyHeight measures the layout and has to see the panels that were just
    // shown.
    applyHeight(RuleEdits::sheetHeight(m_currentFilter, type, m_isCalFilter));
}

void SelectTypeDialog::applyHeight(int height)
{
    if (height <= 0)
        return;
    // The sheet's height by type, but never less than its shown controls need.
    const QSize needed = layout()->minimumSize();
    height = qMax(height, needed.height());
    // Holds the final height at once, while height() still moves during the animation.
    m_targetHeight = height;
    // The width only ever grows: a sheet 400 wide whose controls need 360 stays at 400, and one
    // whose controls need 440 is widened to 440.
    const QSize end(qMax(width(), needed.width()), height);
    // A run still in progress is stopped first, so it cannot pull the sheet towards the old
    // target. The next one starts from the size reached so far. Before the sheet is on screen
    // there is nothing to animate, and the size is set directly.
    m_heightAnimation->stop();
    if (!isVisible()) {
        resize(end);
        return;
    }
    m_heightAnimation->setStartValue(size());
    m_heightAnimation->setEndValue(end);
    m_heightAnimation->start();
}

// Applies only the field that belongs to the rule's type, so text left in the field of another
// type does not get into the rule.
void SelectTypeDialog::doneButtonAction()
{
    // Typed text counts even without Return.
    const std::optional<qint64> type = RuleValue::integer(m_currentFilter, "type");
    // An empty optional equals no number, so a rule without a type takes none of these branches.
    if (type == 1)
        RuleEdits::applyScheduledCount(m_currentFilter, m_scheduledCountField->text());
    else if (type == 4 || type == 9)
        RuleEdits::applyCount(m_currentFilter, m_countField->text());
    else if (type == 6)
        RuleEdits::applyText(m_currentFilter, m_textField->text(), m_isCalFilter);
    // Emitted before accept, so a directly connected receiver can read the rule and the target
    // order while the dialog is still open.
    emit filterSelected(this);
    accept();
}

} // namespace jv
