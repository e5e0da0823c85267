// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefEditActionDialog.h"

#include "StepTextListSheet.h"
#include "StepValues.h"

#include "actions/JVQuickAction.h"
#include "actions/QuickActionValues.h"
#include "editors/CustomRepeatEditor.h"
#include "itemstore/JVDB.h"
#include "lists/SegmentedControl.h"
#include "lists/SelectListsDialog.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/RecurrenceConversions.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateFormatter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace jv {

namespace {

using Row = StepRows::Row;
using QuickActionValues::boolOf;
using QuickActionValues::intOf;
using QuickActionValues::mapOf;
using QuickActionValues::stepsOf;
using QuickActionValues::textOf;
using QuickActionValues::textsOf;

// A step with no usable "type" value comes back as None, so callers can compare the result
// directly against the action constants without handling a missing key.
int typeOf(const QVariantMap &step)
{
    const std::optional<qint64> raw = intOf(step, "type");
    return raw ? int(JVQuickAction::actionType(*raw)) : int(JVQuickAction::None);
}

// Puts the widgets side by side in one container, which becomes their parent through the layout.
// Hiding the container therefore hides them all, and the show and hide code relies on that for the
// groups it keeps as members. The trailing stretch keeps the widgets packed to the left.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch();
    return box;
}

// Reads the titles afresh from the user settings at each call, in stored order. A value that is
// not a list gives an empty result, and an entry that is not a map with a text title is skipped,
// so positions here count only the usable entries.
QStringList savedLocationTitles()
{
    QStringList titles;
    const QVariant stored = JVUser::shared().object(SettingsKey::v3Locations);
    if (!SettingsValue::isList(stored))
        return titles;
    for (const QVariant &entry : stored.toList()) {
        if (SettingsValue::isMap(entry) &&
            SettingsValue::isText(entry.toMap().value(QStringLiteral("title"))))
            titles << entry.toMap().value(QStringLiteral("title")).toString();
    }
    return titles;
}

// A single choice among the segments.
void selectOnly(SegmentedControl *control, int segment)
{
    for (int i = 0; i < control->count(); ++i)
        control->setSelected(i, i == segment);
}

// Shows no choice (-1) when the stored index is missing or out of range, instead of falling back
// to the first item. In a box of six items, 5 selects the last one, while 6 or an absent value
// leaves the box blank.
void selectIndex(QComboBox *box, const std::optional<qint64> &index)
{
    box->setCurrentIndex(index && *index >= 0 && *index < box->count() ? int(*index) : -1);
}

} // namespace

// Builds every control once, connects them, then loads a step. The step being edited lives in
// m_action: most controls write into it as the user changes them, while the tag field and the time
// and relative date controls are read only when Done is pressed. The connections use activated and
// clicked, which Qt emits for user input but not for setCurrentIndex or setChecked, so loading
// values into the controls does not write back into the step.
PrefEditActionDialog::PrefEditActionDialog(const QList<QVariantMap> &currentActions,
                                           int currentIndex, bool isSelect, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrefEditActionDialog"));
    setWindowTitle(tr("Action"));
    setWindowModality(Qt::WindowModal);
    // The dialog works on its own list. Changes reach it in doneButtonAction, and the opener reads
    // the result from there, so Cancel leaves the steps as they were passed in.
    m_state.currentActions = currentActions;
    m_state.currentIndex = currentIndex;
    m_state.isSelect = isSelect;

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    m_select = new QComboBox(this);
    m_select->setObjectName(QStringLiteral("selectButton"));
    form->addRow(tr("Action") + QStringLiteral(":"), m_select);
    m_empty = new QLabel(tr("N/A"), this);
    m_empty->setObjectName(QStringLiteral("valueLabel"));
    m_listEdit = new QPushButton(tr("Edit"), this);
    m_listEdit->setObjectName(QStringLiteral("listEditButton"));
    form->addRow(QString(), row(this, {m_empty, m_listEdit}));

    m_location = new QComboBox(this);
    // These two entries must stay first: the handler and the loading code treat positions 0 and 1
    // as the current location and count saved titles from position 2.
    m_location->addItem(tr("Current Location") + QStringLiteral(": ") + tr("When I arrive..."));
    m_location->addItem(tr("Current Location") + QStringLiteral(": ") + tr("When I leave..."));
    m_location->addItems(savedLocationTitles());
    m_locationView = row(this, {m_location});
    m_priority = new QComboBox(this);
    // The position in this box is the number stored as "detailType". Picking the single "!" stores
    // 3, so reordering the items would change what already stored steps mean.
    m_priority->addItems({QStringLiteral("• → ! → !! → !!!"), QStringLiteral("!!! → !! → ! → •"),
                          QStringLiteral("•"), QStringLiteral("!"), QStringLiteral("!!"),
                          QStringLiteral("!!!")});
    m_priorityView = row(this, {m_priority});
    m_repeat = new QComboBox(this);
    m_repeat->setObjectName(QStringLiteral("repeatPopUpButton"));
    m_repeat->addItems(StepValues::repeatItemTitles());
    m_repeatAfter = new QCheckBox(tr("Repeat after completion"), this);
    m_repeatView = row(this, {m_repeat, m_repeatAfter});
    m_tag = new QLineEdit(this);
    m_tag->setObjectName(QStringLiteral("tagTextField"));
    m_tagView = row(this, {m_tag});
    m_timestamp = new QComboBox(this);
    // One instant feeds all five samples, so they differ in format alone. As with the priorities,
    // the position of the sample is the stored value.
    const QDateTime now = Clock::currentDateTime();
    const JVFormatter &formatters = JVFormatter::shared();
    m_timestamp->addItems({formatters.timeFormatter().string(now),
                           formatters.dateTimeFormatter().string(now),
                           formatters.dateOnlyFormatter().string(now),
                           formatters.todayOneLineDateFormatter().string(now),
                           formatters.longDateFormatter().string(now)});
    m_timestampView = row(this, {m_timestamp});
    m_alert = new QComboBox(this);
    m_alert->addItems({tr("Toggle"), tr("Alert") + QStringLiteral(": ") + tr("On"),
                       tr("Alert") + QStringLiteral(": ") + tr("Off")});
    m_alertView = row(this, {m_alert});
    for (QWidget *group :
         {m_locationView, m_priorityView, m_repeatView, m_tagView, m_timestampView, m_alertView})
        form->addRow(QString(), group);

    // Left empty here because the choices depend on whether the step is a due, start or alert
    // date; setupDateControls fills it.
    m_datePopUp = new QComboBox(this);
    m_datePopUp->setObjectName(QStringLiteral("datePopUpButton"));
    form->addRow(QString(), m_datePopUp);
    m_time = new QTimeEdit(this);
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_timeCheck = new QCheckBox(tr("Calculate from Today when Overdue"), this);
    m_timeView = row(this, {m_time, m_timeCheck});
    form->addRow(QString(), m_timeView);
    m_plusMinus = new SegmentedControl({QStringLiteral("-"), QStringLiteral("+")}, false, this);
    m_units = new SegmentedControl(
        {tr("Minutes"), tr("Hours"), tr("Days"), tr("Weeks"), tr("Months")}, false, this);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("dateNumber"));
    m_number->setMaximumWidth(60);
    // A second check box with the same title as the one beside the time field, since the time and
    // relative panels are shown separately. Both stand for the inverse of the step's "simple"
    // value.
    m_dateCheck = new QCheckBox(tr("Calculate from Today when Overdue"), this);
    auto *relative = new QWidget(this);
    auto *relativeLayout = new QVBoxLayout(relative);
    relativeLayout->setContentsMargins(0, 0, 0, 0);
    relativeLayout->addWidget(row(relative, {m_plusMinus, m_number, m_units}));
    relativeLayout->addWidget(m_dateCheck);
    m_dateView = relative;
    form->addRow(QString(), m_dateView);

    m_promptPopUp = new QComboBox(this);
    m_promptPopUp->setObjectName(QStringLiteral("promptPopUpButton"));
    m_promptPopUp->addItems(StepValues::promptItemTitles());
    m_promptStart = new QCheckBox(tr("At Start"), this);
    m_promptReplace = new QCheckBox(tr("Replace"), this);
    // This row has no stored container: its three widgets are shown one by one, because the title,
    // notes and timestamp rows reuse the two check boxes without the prompt choice.
    form->addRow(QString(), row(this, {m_promptPopUp, m_promptStart, m_promptReplace}));
    m_promptView = new QWidget(this);
    auto *promptLayout = new QVBoxLayout(m_promptView);
    promptLayout->setContentsMargins(0, 0, 0, 0);
    m_promptTable = new QListWidget(m_promptView);
    m_promptTable->setObjectName(QStringLiteral("promptTableView"));
    m_promptTable->setMinimumHeight(110);
    promptLayout->addWidget(m_promptTable);
    m_promptAdd = new QPushButton(tr("Add"), m_promptView);
    m_promptDelete = new QPushButton(tr("Delete"), m_promptView);
    m_promptEdit = new QPushButton(tr("Edit"), m_promptView);
    promptLayout->addWidget(row(m_promptView, {m_promptAdd, m_promptDelete, m_promptEdit}));
    form->addRow(QString(), m_promptView);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    // An index of -1 means a new step is being added; other values refer to an existing one, which
    // the button title reflects.
    m_done = buttons->addButton(currentIndex == -1 ? tr("Add") : tr("Done"),
                                QDialogButtonBox::AcceptRole);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setDefault(true);
    layout->addStretch();
    layout->addWidget(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_done, &QPushButton::clicked, this, &PrefEditActionDialog::doneButtonAction);

    // The controls write into the step as they change.
    connect(m_location, &QComboBox::activated, this, [this](int item) {
        if (item == 0 || item == 1) {
            m_action.insert(QStringLiteral("text"),
                            item == 0 ? QStringLiteral("current0") : QStringLiteral("current1"));
            return;
        }
        // Saved titles start at item 2, so item 3 is titles.at(1). The list is read again here,
        // and the bounds check leaves the step untouched if the settings now hold fewer locations
        // than the box shows.
        const QStringList titles = savedLocationTitles();
        if (item - 2 < titles.size())
            m_action.insert(QStringLiteral("text"), titles.at(item - 2));
    });
    // The three boxes share the "detailType" key. They cannot clash, since each belongs to a
    // different kind of step and only one of the groups is visible at a time.
    for (QComboBox *box : {m_priority, m_timestamp, m_alert}) {
        connect(box, &QComboBox::activated, this,
                [this](int item) { m_action.insert(QStringLiteral("detailType"), qint64(item)); });
    }
    connect(m_select, &QComboBox::activated, this, &PrefEditActionDialog::showControlsForSelection);
    connect(m_datePopUp, &QComboBox::activated, this, &PrefEditActionDialog::datePopUpChanged);
    connect(m_repeat, &QComboBox::activated, this, &PrefEditActionDialog::repeatChanged);
    connect(m_repeatAfter, &QCheckBox::clicked, this, [this](bool on) {
        // The rule is copied out, changed and put back whole, because the lookup returns a copy.
        // The other keys of the rule survive, and a step without a rule gets one holding just
        // "after".
        QVariantMap rule = mapOf(m_action, "recurrenceRuleDict").value_or(QVariantMap());
        rule.insert(QStringLiteral("after"), on);
        m_action.insert(QStringLiteral("recurrenceRuleDict"), rule);
    });
    connect(m_promptPopUp, &QComboBox::activated, this, &PrefEditActionDialog::promptKindChanged);
    // Switching off removes the key rather than storing false. The readers treat a missing key as
    // false, so both forms load the same way.
    connect(m_promptStart, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_action.insert(QStringLiteral("isStart"), true);
        else
            m_action.remove(QStringLiteral("isStart"));
    });
    connect(m_promptReplace, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_action.insert(QStringLiteral("isReplace"), true);
        else
            m_action.remove(QStringLiteral("isReplace"));
        // With replace on, the button edits the whole text; otherwise the text is added to what is
        // there. The label has to follow at once, as it is otherwise set only when the row is
        // loaded.
        m_listEdit->setText(on ? tr("Edit") : tr("Add"));
    });
    connect(m_listEdit, &QPushButton::clicked, this, &PrefEditActionDialog::listEditButtonAction);
    connect(m_promptTable, &QListWidget::itemSelectionChanged, this,
            &PrefEditActionDialog::updatePromptButtons);
    connect(m_promptAdd, &QPushButton::clicked, this, [this] { openPromptOptionEditor(-1); });
    connect(m_promptEdit, &QPushButton::clicked, this, [this] {
        // A list widget can keep a current row after its selection has been cleared, so both are
        // checked before an option is opened.
        if (m_promptTable->currentRow() >= 0 && m_promptTable->currentItem()->isSelected())
            openPromptOptionEditor(m_promptTable->currentRow());
    });
    connect(m_promptTable, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { openPromptOptionEditor(m_promptTable->row(item)); });
    connect(m_promptDelete, &QPushButton::clicked, this, [this] {
        const int selected = m_promptTable->currentRow();
        // The options are taken from the step, not from the table's text. The table is filled in
        // the same order, so its row number is also the index into this list.
        QList<QVariantMap> options = stepsOf(m_action, "select").value_or(QList<QVariantMap>());
        if (selected < 0 || selected >= options.size())
            return;
        options.removeAt(selected);
        storePromptOptions(options);
    });

    // The set-up: the rows, then the loaded step or the first row's template.
    m_selections = StepRows::buildSelections(m_state);
    for (const Row selection : m_selections)
        m_select->addItem(StepRows::title(selection));
    updatePromptButtons();
    if (currentIndex != -1) {
        if (currentIndex >= 0 && currentIndex < m_state.currentActions.size()) {
            m_action = m_state.currentActions.at(currentIndex);
            // Tells the first showControlsForSelection call to keep the loaded step. Without it,
            // the row's template would overwrite the stored values before they were shown.
            m_needToSetChange = false;
        }
        m_select->setCurrentIndex(
            StepRows::rowOfStep(m_selections, m_action, m_state.currentStepType()));
    }
    // Needed explicitly, because setting the index from code does not emit activated. For a new
    // step the box already stands on its first item, which Qt selects when items are added to an
    // empty box.
    showControlsForSelection();
}

// Selects a row from code with the same effect as a user's choice. A row that this dialog does not
// offer is ignored and leaves the current step alone.
void PrefEditActionDialog::selectRow(Row selection)
{
    const qsizetype index = m_selections.indexOf(selection);
    if (index < 0)
        return;
    m_select->setCurrentIndex(int(index));
    showControlsForSelection();
}

// Brings the form back to a blank state so that each row needs to show only what it uses. A new
// optional control must be added to this list, or it would stay visible after switching to another
// row. The label text is reset too, since updateValueSummary may have replaced it.
void PrefEditActionDialog::hideGroups()
{
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_datePopUp, m_dateView, m_timeView, m_promptView, m_promptStart, m_promptReplace,
             m_promptPopUp, m_tagView, m_listEdit, m_alertView, m_repeatView, m_locationView,
             m_priorityView, m_timestampView, m_empty})
        widget->hide();
    m_empty->setText(tr("N/A"));
}

// Runs for the initial load and after each choice in the action box. It first settles which step
// m_action holds, then shows the controls for the row and fills them from that step.
void PrefEditActionDialog::showControlsForSelection()
{
    hideGroups();
    const int index = m_select->currentIndex();
    if (index < 0 || index >= m_selections.size())
        return;
    const Row selection = m_selections.at(index);
    if (!m_needToSetChange) {
        // The flag protects the loaded step for one call only. From then on, choosing a row
        // replaces m_action with that row's template, so values entered for the former row are
        // dropped.
        m_needToSetChange = true;
    } else {
        const QList<QVariantMap> templates = StepRows::presetActions(selection);
        // The template is used only when the row has exactly one preset; with none or several,
        // m_action stays as it is.
        if (templates.size() == 1)
            m_action = templates.first();
    }
    // Rows without settings show just the "N/A" label, whose text hideGroups has restored.
    if (!StepRows::hasOption(selection)) {
        m_empty->show();
        return;
    }
    switch (selection) {
    case Row::Prompt:
        m_promptPopUp->show();
        setupPromptControls();
        break;
    case Row::DueDate:
    case Row::StartDate:
    case Row::AlertDate:
        setupDateControls();
        m_datePopUp->show();
        break;
    case Row::Alert:
        selectIndex(m_alert, intOf(m_action, "detailType"));
        m_alertView->show();
        break;
    case Row::Title:
    case Row::Notes: {
        m_listEdit->show();
        m_empty->show();
        // Replaces the "N/A" text with a summary of the step, which is why it has to come after
        // hideGroups.
        updateValueSummary();
        m_promptStart->show();
        m_promptReplace->show();
        m_promptStart->setChecked(boolOf(m_action, "isStart").value_or(false));
        const bool replace = boolOf(m_action, "isReplace").value_or(false);
        m_listEdit->setText(replace ? tr("Edit") : tr("Add"));
        m_promptReplace->setChecked(replace);
        break;
    }
    case Row::Timestamp:
        selectIndex(m_timestamp, intOf(m_action, "detailType"));
        m_promptStart->setChecked(boolOf(m_action, "isStart").value_or(false));
        m_timestampView->show();
        m_promptStart->show();
        break;
    // These rows share one Edit button. Which sheet it opens is decided in listEditButtonAction
    // from the type stored in the step, not from the row selected here.
    case Row::Subtasks:
    case Row::Switch:
    case Row::ClearTags:
    case Row::List:
        m_listEdit->setText(tr("Edit"));
        m_listEdit->show();
        m_empty->show();
        updateValueSummary();
        break;
    case Row::Tag: {
        m_tag->setText(textOf(m_action, "text").value_or(QString()));
        m_tagView->show();
        // The "#" is only a starting point for typing and is not written into the step. The
        // field's text is handed over when Done is pressed.
        if (m_tag->text().isEmpty())
            m_tag->setText(QStringLiteral("#"));
        m_tag->setFocus();
        // Moves the cursor behind the text once the focus change has been handled, so with "#"
        // typing continues at position 1. The field is the timer's context object, so the call is
        // dropped if the dialog is destroyed within the 100 ms.
        QTimer::singleShot(
            100, m_tag, [field = m_tag] { field->setCursorPosition(int(field->text().size())); });
        break;
    }
    case Row::Repeat:
        loadRepeatControls();
        m_repeatView->show();
        break;
    case Row::Priorities:
        selectIndex(m_priority, intOf(m_action, "detailType"));
        m_priorityView->show();
        break;
    case Row::Location: {
        const QString text = textOf(m_action, "text").value_or(QString());
        if (text == QStringLiteral("current0"))
            m_location->setCurrentIndex(0);
        else if (text == QStringLiteral("current1"))
            m_location->setCurrentIndex(1);
        else
            m_location->setCurrentIndex(m_location->findText(text, Qt::MatchExactly));
        m_locationView->show();
        break;
    }
    default:
        break;
    }
}

// --- dates

void PrefEditActionDialog::setupDateControls()
{
    m_dateView->hide();
    m_timeView->hide();
    m_datePopUp->clear();
    const int type = typeOf(m_action);
    if (type != JVQuickAction::DueDate && type != JVQuickAction::StartDate &&
        type != JVQuickAction::AlertDate)
        return;
    // The items are added in the order StepValues lists them, because dateItemOf, timeItem and
    // relativeItem all speak in positions of that list.
    for (const StepValues::DateItem &item : StepValues::dateItems(type))
        m_datePopUp->addItem(item.title);
    const int item = StepValues::dateItemOf(type, m_action);
    m_datePopUp->setCurrentIndex(item);
    if (item == StepValues::timeItem(type)) {
        // Text that does not parse as a time leaves the field at its earlier value.
        if (const auto time =
                StepValues::parseHourTime(textOf(m_action, "text").value_or(QString())))
            m_time->setTime(*time);
        // The box shows the opposite of "simple": a step without the key is loaded as checked, and
        // one with "simple" set to true as unchecked.
        m_timeCheck->setChecked(!boolOf(m_action, "simple").value_or(false));
        m_timeView->show();
    } else if (item == StepValues::relativeItem(type)) {
        // One code holds both the sign and the unit: the ten values from 101 to 110 match two
        // signs times five units. A missing code counts as 101, and a code outside the range
        // leaves both segment controls unchanged.
        const int code = int(intOf(m_action, "detailType").value_or(101));
        if (code >= 101 && code <= 110) {
            selectOnly(m_plusMinus, StepValues::isMinusCode(code) ? 0 : 1);
            selectOnly(m_units, StepValues::unitOfCode(code));
        }
        m_dateCheck->setChecked(!boolOf(m_action, "simple").value_or(false));
        m_number->setText(QString::number(intOf(m_action, "number").value_or(1)));
        m_dateView->show();
    }
}

// Handles a new choice by the user, whereas setupDateControls loads a stored one. The step is
// updated first, then the panel opens with fixed starting values: 09:00 for a time, or plus 1
// minute for a relative date. Later changes in these panels reach the step through
// doneButtonAction.
void PrefEditActionDialog::datePopUpChanged()
{
    m_dateView->hide();
    m_timeView->hide();
    const int type = typeOf(m_action);
    const int item = m_datePopUp->currentIndex();
    StepValues::chooseDateItem(m_action, item);
    if (item == StepValues::timeItem(type)) {
        m_time->setTime(QTime(9, 0));
        m_timeCheck->setChecked(true);
        m_timeView->show();
    } else if (item == StepValues::relativeItem(type)) {
        selectOnly(m_plusMinus, 1);
        selectOnly(m_units, 0);
        m_dateCheck->setChecked(true);
        m_number->setText(QStringLiteral("1"));
        m_dateView->show();
    }
}

// --- repeat

void PrefEditActionDialog::loadRepeatControls()
{
    const QVariantMap rule = mapOf(m_action, "recurrenceRuleDict").value_or(QVariantMap());
    const int item = StepValues::repeatItemOf(rule);
    m_repeat->setCurrentIndex(item);
    m_repeatAfter->setVisible(item != 0);
    m_repeatAfter->setChecked(item != 0 && StepValues::repeatsAfterCompletion(rule));
}

void PrefEditActionDialog::repeatChanged()
{
    m_repeatAfter->show();
    const int item = m_repeat->currentIndex();
    if (item == StepValues::kRepeatCustomItem) {
        auto *sheet = new CustomRepeatEditor(this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setRule(std::nullopt, std::nullopt);
        // open() returns at once, so the rule arrives later through this signal. Until then
        // m_action keeps its former rule, which is what makes cancelling possible.
        connect(sheet, &CustomRepeatEditor::ruleSelected, this,
                [this](const calstore::RecurrenceRule &rule) {
                    storeCustomRule(recurrenceRuleDictionary(rule));
                });
        connect(sheet, &CustomRepeatEditor::cancelled, this,
                &PrefEditActionDialog::loadRepeatControls);
        sheet->open();
        return;
    }
    if (item == 0)
        m_repeatAfter->hide();
    m_action.insert(QStringLiteral("recurrenceRuleDict"),
                    StepValues::fixedRepeatRule(item, m_repeatAfter->isChecked()));
}

// Combines the editor's rule with the check box as it stands when the rule arrives. An unchecked
// box adds no "after" key.
void PrefEditActionDialog::storeCustomRule(const QVariantMap &ruleDictionary)
{
    QVariantMap rule = ruleDictionary;
    if (m_repeatAfter->isChecked())
        rule.insert(QStringLiteral("after"), true);
    m_action.insert(QStringLiteral("recurrenceRuleDict"), rule);
}

// --- prompts

void PrefEditActionDialog::setupPromptControls()
{
    m_promptStart->hide();
    m_promptView->hide();
    const int kind = int(intOf(m_action, "detailType").value_or(-1));
    m_promptPopUp->setCurrentIndex(kind >= 0 && kind < m_promptPopUp->count() ? kind : -1);
    if (kind > 1) {
        m_promptReplace->hide();
        if (kind > 2) {
            if (kind == StepValues::kPromptSelectItem) {
                reloadPromptTable();
                m_promptView->show();
            }
            return;
        }
    } else {
        m_promptReplace->setChecked(boolOf(m_action, "isReplace").value_or(false));
        m_promptReplace->show();
    }
    m_promptStart->setChecked(boolOf(m_action, "isStart").value_or(false));
    m_promptStart->show();
}

// Unlike setupPromptControls, this first lets choosePromptKind adapt the step to the new kind. The
// check boxes are then read back from the step, so they show what it holds after the change and
// not what was ticked before.
void PrefEditActionDialog::promptKindChanged()
{
    const int kind = m_promptPopUp->currentIndex();
    StepValues::choosePromptKind(m_action, kind);
    m_promptReplace->setChecked(boolOf(m_action, "isReplace").value_or(false));
    m_promptReplace->setVisible(StepValues::promptShowsReplace(kind));
    m_promptStart->setChecked(boolOf(m_action, "isStart").value_or(false));
    m_promptStart->setVisible(StepValues::promptShowsAtStart(kind));
    if (kind == StepValues::kPromptSelectItem) {
        reloadPromptTable();
        m_promptView->show();
    } else {
        m_promptView->hide();
    }
}

// Rebuilds the table from the step's "select" list. Clearing it drops the selection, so the
// buttons are updated at the end even when no selection signal arrives.
void PrefEditActionDialog::reloadPromptTable()
{
    m_promptTable->clear();
    const QList<QVariantMap> options = stepsOf(m_action, "select").value_or(QList<QVariantMap>());
    for (const QVariantMap &option : options)
        m_promptTable->addItem(JVQuickAction::actionDescription(option, false, nullptr).fullText);
    updatePromptButtons();
}

// Delete and Edit depend on the table's selection, but Add depends on the step itself. This
// therefore has to run after a change to the options as well as after a change of selection.
void PrefEditActionDialog::updatePromptButtons()
{
    const bool selected = !m_promptTable->selectedItems().isEmpty();
    m_promptDelete->setEnabled(selected);
    m_promptEdit->setEnabled(selected);
    m_promptAdd->setEnabled(StepRows::canAddPromptOption(m_action));
}

// The one place where options are written back, used for adding, editing and deleting. The maps
// are wrapped in a QVariantList so that the step holds plain variant data, and the table is
// rebuilt from the stored result.
void PrefEditActionDialog::storePromptOptions(const QList<QVariantMap> &options)
{
    QVariantList list;
    for (const QVariantMap &option : options)
        list.append(option);
    m_action.insert(QStringLiteral("select"), list);
    reloadPromptTable();
}

// Edits an option with a second instance of this same dialog, which receives the options as its
// list of steps and runs in select mode. An index outside the list becomes -1 and so adds an
// option: with two options, 1 edits the second and 2 adds a third.
void PrefEditActionDialog::openPromptOptionEditor(int index)
{
    const QList<QVariantMap> options = stepsOf(m_action, "select").value_or(QList<QVariantMap>());
    const int edited = index >= 0 && index < options.size() ? index : -1;
    auto *nested = new PrefEditActionDialog(options, edited, true, this);
    nested->setAttribute(Qt::WA_DeleteOnClose);
    // The nested dialog emits this before it closes, so its list can still be read although it
    // deletes itself on close. Cancel does not emit it, and the options stay as they were.
    connect(nested, &PrefEditActionDialog::stepsFinished, this,
            [this](PrefEditActionDialog *editor) {
                if (editor->needSave())
                    storePromptOptions(editor->currentActions());
            });
    nested->open();
}

// --- values entered in sheets

void PrefEditActionDialog::updateValueSummary()
{
    // The summary needs readable names for list steps, so this callback turns a list identifier
    // into its calendar's title. An identifier without a calendar yields an empty string.
    m_empty->setText(StepValues::valueSummary(m_action, [](const QString &identifier) {
        const std::optional<calstore::Calendar> calendar =
            JVDB::shared().calendarForListIdentifier(identifier);
        return calendar ? calendar->title : QString();
    }));
}

// An empty list removes the key instead of storing an empty array, then the label is refreshed to
// match.
void PrefEditActionDialog::setTextArray(const QStringList &texts)
{
    if (texts.isEmpty())
        m_action.remove(QStringLiteral("textArray"));
    else
        m_action.insert(QStringLiteral("textArray"), texts);
    updateValueSummary();
}

// Opens the sheet that suits the step's type and returns without waiting. Each sheet writes its
// result into m_action from a signal handler and refreshes the summary; types not handled here do
// nothing.
void PrefEditActionDialog::listEditButtonAction()
{
    const int type = typeOf(m_action);
    if (type == JVQuickAction::Title || type == JVQuickAction::Notes) {
        auto *sheet = new QDialog(this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setWindowModality(Qt::WindowModal);
        auto *layout = new QVBoxLayout(sheet);
        layout->addWidget(new QLabel((type == JVQuickAction::Title ? tr("Title") : tr("Notes")) +
                                         QStringLiteral(": "),
                                     sheet));
        auto *field = new QPlainTextEdit(textOf(m_action, "text").value_or(QString()), sheet);
        field->setFixedSize(290, 80);
        layout->addWidget(field);
        auto *buttons = new QDialogButtonBox(sheet);
        buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole);
        buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, sheet, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
        connect(sheet, &QDialog::accepted, this, [this, field] {
            // Saving an empty field keeps the earlier text, so a title or notes text cannot be
            // cleared from this sheet.
            if (field->toPlainText().isEmpty())
                return;
            m_action.insert(QStringLiteral("text"), field->toPlainText());
            updateValueSummary();
        });
        field->setFocus();
        sheet->open();
    } else if (type == JVQuickAction::Subtasks || type == JVQuickAction::SwitchTag ||
               type == JVQuickAction::ClearTags) {
        auto *sheet =
            new StepTextListSheet(textsOf(m_action, "textArray").value_or(QStringList()), this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet, &StepTextListSheet::closed, this,
                [this](const QStringList &texts) { setTextArray(texts); });
        sheet->open();
    } else if (type == JVQuickAction::ListStep) {
        QStringList calendars;
        const QMap<QString, QString> &map = JVDB::shared().calendarMaps().calendarIdentifiers;
        // The step stores list identifiers while the picker works with calendar identifiers, so
        // they are translated here and back again when the picker finishes. Identifiers that are
        // not in the map are left out of the preselection.
        for (const QString &identifier : textsOf(m_action, "textArray").value_or(QStringList())) {
            if (map.contains(identifier))
                calendars << map.value(identifier);
        }
        auto *sheet = new SelectListsDialog(calendars, intOf(m_action, "detailType") == 2, this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet, &SelectListsDialog::finished, this, [this](SelectListsDialog *picker) {
            QStringList identifiers;
            for (const QString &calendar : picker->currentReminderLists()) {
                if (const auto identifier =
                        JVDB::shared().listIdentifierForCalendarIdentifier(calendar))
                    identifiers << *identifier;
            }
            if (identifiers.isEmpty()) {
                // All lists: the earlier choice would only mislead the summary and
                // the shared link.
                m_action.insert(QStringLiteral("detailType"), qint64(0));
                m_action.remove(QStringLiteral("textArray"));
            } else {
                // "detailType" tells how to read the identifiers: 1 means only these lists, 2
                // means all but these. Two lists picked with exclusion on are stored as two
                // identifiers and a 2, which the picker's second argument reads back next time.
                m_action.insert(QStringLiteral("textArray"), identifiers);
                m_action.insert(QStringLiteral("detailType"),
                                qint64(picker->isExcludeLists() ? 2 : 1));
            }
            updateValueSummary();
        });
        sheet->open();
    }
}

// --- Done

void PrefEditActionDialog::showAlert(const QString &message)
{
    m_lastWarning = message;
    auto *box = new QMessageBox(QMessageBox::Warning, QString(), message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

// Completes the step and puts it into the dialog's list. The order matters: the remaining inputs
// go into the step first, a warning stops everything after it, and only a completed step is
// committed and announced.
void PrefEditActionDialog::doneButtonAction()
{
    m_needSave = true;
    // Collects the controls that do not write into the step by themselves. All are read whatever
    // the row, including hidden ones, so finishStep has to pick by the step's type.
    StepValues::DoneInputs inputs;
    inputs.tagText = m_tag->text();
    inputs.dateItem = m_datePopUp->currentIndex();
    inputs.time = m_time->time();
    inputs.timeFromToday = m_timeCheck->isChecked();
    inputs.numberText = m_number->text();
    inputs.minus = m_plusMinus->isSelected(0);
    inputs.unitSegment = m_units->selectedSegment();
    inputs.dateFromToday = m_dateCheck->isChecked();
    // A warning leaves the dialog open with the list unchanged, so the user can correct the input
    // and press Done again.
    if (const std::optional<QString> warning = StepValues::finishStep(m_action, inputs)) {
        showAlert(*warning);
        return;
    }
    const int index = m_select->currentIndex();
    // Stays empty when no row is selected, which commitStep receives as such instead of an invalid
    // index.
    std::optional<Row> selection;
    if (index >= 0 && index < m_selections.size())
        selection = m_selections.at(index);
    StepValues::commitStep(m_state.currentActions, m_state.currentIndex, selection, m_action);
    // Emitted before accept() so that listeners can read currentActions() while the dialog still
    // exists; openPromptOptionEditor depends on this with its self-deleting editor.
    emit stepsFinished(this);
    accept();
}

} // namespace jv
