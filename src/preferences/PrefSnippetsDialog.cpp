// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefSnippetsDialog.h"

#include "lists/SegmentedControl.h"
#include "model/JVUser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace jv {

namespace {

// Shows the snippet rules as a table and edits one rule at a time in a second sheet. The table
// sheet keeps a working SmartAddSnippets; a successful toggle, deletion or edit changes it, saves
// it and calls reload, which rebuilds the rows. A rule's index is its row less kFirstCustomRow, so
// the rows must stay in the order presets, separator, custom rules. The editor saves nothing
// itself: it emits ruleEdited, and the table sheet fetches the rule from it. Changes are stored as
// they are made, so closing by Done or Cancel does not decide whether they are kept.
constexpr int kRowHeight = 22;

// The label in the text colour and, smaller and dimmer, what it stands for.
QLabel *describedLabel(const QString &label, const QString &example, QWidget *parent)
{
    auto *text = new QLabel(parent);
    text->setTextFormat(Qt::RichText);
    const QColor dim = parent->palette().color(QPalette::PlaceholderText);
    // Escaping comes before the replacement, or the ampersand of each "&nbsp;" would itself be
    // escaped and shown as text. The hard spaces matter because rich text folds a run of plain
    // ones into one. Both arguments go in through a single arg() call, so a "%1" inside the
    // example is left as it is.
    text->setText(label.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;")) +
                  QStringLiteral("<span style=\"font-size: 11px; color: %1\">%2</span>")
                      .arg(dim.name(), example.toHtmlEscaped()));
    return text;
}

QListWidgetItem *addRow(QListWidget *table, QWidget *cell, bool selectable)
{
    auto *item = new QListWidgetItem(table);
    item->setSizeHint(QSize(0, kRowHeight));
    // A row that cannot be selected never becomes the target of deleteSelected; presets and the
    // separator are added this way.
    item->setFlags(selectable ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
    // The table takes over the cell, and clearing the table disposes of it with its item.
    table->setItemWidget(item, cell);
    return item;
}

} // namespace

PrefSnippetsDialog::PrefSnippetsDialog(QWidget *parent)
    : QDialog(parent)
    , m_check(new QCheckBox(tr("Text Snippets"), this))
    , m_segments(new SegmentedControl({QStringLiteral("+"), QStringLiteral("\u2212")}, false, this))
    , m_table(new QListWidget(this))
{
    setObjectName(QStringLiteral("PrefSnippetsDialog"));
    setWindowTitle(tr("Text Snippets"));
    setWindowModality(Qt::WindowModal);
    m_check->setObjectName(QStringLiteral("checkButton"));
    m_segments->setObjectName(QStringLiteral("segmentedControl"));
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setMinimumSize(520, 420);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_check);
    layout->addWidget(m_table);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_segments);
    bottom->addStretch();
    auto *buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setDefault(true);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);

    m_check->setChecked(JVUser::shared().boolValue(SettingsKey::v3SmartAdd));
    m_snippets = SmartAddSnippets::load();
    // clicked comes from the user only, so the setChecked call inside checkButtonAction does not
    // call it again.
    connect(m_check, &QCheckBox::clicked, this, &PrefSnippetsDialog::checkButtonAction);
    connect(m_segments, &SegmentedControl::activated, this, [this](int segment) {
        // The control serves as two buttons: the segment is released at once, so neither stays
        // pressed between uses.
        m_segments->setSelected(segment, false);
        if (segment == 0)
            openEditor();
        else if (segment == 1)
            deleteSelected();
    });
    // The minus segment works only while a row is selected, and only custom rules can be.
    connect(m_table, &QListWidget::itemSelectionChanged, this,
            [this] { m_segments->setSegmentEnabled(1, !m_table->selectedItems().isEmpty()); });
    connect(m_table, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        const int row = m_table->row(item);
        // Double clicks on the presets and the separator end here, as they have no rule to edit.
        if (row >= kFirstCustomRow)
            openEditor(row);
    });
    connect(m_done, &QPushButton::clicked, this, [this] {
        // Emitted before accept(), so receivers run while the sheet is still open.
        emit done();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last, since it reads both the check box and the loaded rules set above.
    reload();
}

void PrefSnippetsDialog::reload()
{
    m_table->clear();
    const bool on = m_check->isChecked();
    m_segments->setEnabled(on);
    // The rebuilt table has no selection, so there is nothing for the minus segment to delete yet.
    m_segments->setSegmentEnabled(1, false);
    // While the feature is off, the table stays empty and the segments disabled.
    if (!on)
        return;
    for (int s = 0; s < SmartAddSnippets::kSwitchCount; ++s) {
        auto *cell = new QWidget(m_table);
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(4, 0, 4, 0);
        auto *box = new QCheckBox(cell);
        box->setObjectName(QStringLiteral("presetCheck%1").arg(s));
        box->setChecked(m_snippets.switches().at(s));
        // The switch number is captured by value; the loop variable is gone when the box is
        // clicked.
        connect(box, &QCheckBox::clicked, this, [this, s] { toggleSwitch(s); });
        line->addWidget(box);
        line->addWidget(describedLabel(SmartAddSnippets::switchLabel(s),
                                       SmartAddSnippets::switchExample(s), cell));
        line->addStretch();
        addRow(m_table, cell, false);
    }
    auto *separator = new QFrame(m_table);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    // The separator takes a row of its own, and kFirstCustomRow has to count it. With eight
    // presets, for example, they would fill rows 0 to 7, the separator row 8, and the first rule
    // would be on row 9.
    addRow(m_table, separator, false);
    for (const QVariantMap &rule : m_snippets.customRules()) {
        auto *cell = new QWidget(m_table);
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(4, 0, 4, 0);
        // The five spaces set the word apart from its description; describedLabel makes them hard
        // spaces, so they survive in rich text.
        line->addWidget(
            describedLabel(rule.value(QStringLiteral("word")).toString() + QStringLiteral("     "),
                           SmartAddSnippets::customDescription(rule), cell));
        line->addStretch();
        addRow(m_table, cell, true);
    }
}

void PrefSnippetsDialog::checkButtonAction(bool on)
{
    // Needed for a caller that passes a state directly; after a click the box already has it.
    m_check->setChecked(on);
    JVUser::shared().setValue(SettingsKey::v3SmartAdd, on);
    // Off writes no rules: they come back as they were when Smart Add is switched on again.
    m_snippets = on ? SmartAddSnippets::load() : SmartAddSnippets();
    reload();
}

void PrefSnippetsDialog::toggleSwitch(int s)
{
    // False means the toggle was not made, so there is nothing to save.
    if (!m_snippets.toggle(s))
        return;
    m_snippets.save();
    reload();
}

// Opens the editor for the rule on the given row, or for a new rule when the row is negative. It
// returns at once, and the outcome arrives through ruleEdited. The result is null when the row
// holds no custom rule.
PrefAddSnippetDialog *PrefSnippetsDialog::openEditor(int row)
{
    const int index = row - kFirstCustomRow;
    const bool editing = row >= 0;
    // Catches the presets and the separator, whose index is negative, as well as rows past the
    // last rule. It must come before at(), which requires a valid index.
    if (editing && (index < 0 || index >= m_snippets.customRules().size()))
        return nullptr;
    // The editor knows the rule's content but not its place, so the place is kept here for
    // saveEditedRule. For a new rule the number is negative and not used.
    m_editingRuleIndex = index;
    auto *editor = new PrefAddSnippetDialog(
        editing, editing ? m_snippets.customRules().at(index) : SmartAddSnippetFields::newRule(),
        this);
    // The editor deletes itself once closed, so the returned pointer is good only until then.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &PrefAddSnippetDialog::ruleEdited, this, &PrefSnippetsDialog::saveEditedRule);
    m_editor = editor;
    editor->open();
    return editor;
}

void PrefSnippetsDialog::saveEditedRule(PrefAddSnippetDialog *editor)
{
    // The editor's own mode picks between replacing the remembered rule and adding one, so an edit
    // keeps its place in the table.
    const bool saved = editor->isEditing()
                           ? m_snippets.replaceCustomRule(m_editingRuleIndex, editor->currentRule())
                           : m_snippets.addCustomRule(editor->currentRule());
    // A rule that was not taken leaves storage and table as they were.
    if (!saved)
        return;
    m_snippets.save();
    reload();
}

void PrefSnippetsDialog::deleteSelected()
{
    const QList<QListWidgetItem *> selected = m_table->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = m_table->row(selected.first());
    // The row is tested before the removal, so a preset row never turns into a negative rule
    // index.
    if (row < kFirstCustomRow || !m_snippets.removeCustomRule(row - kFirstCustomRow))
        return;
    m_snippets.save();
    reload();
}

PrefAddSnippetDialog::PrefAddSnippetDialog(bool isEditing, const QVariantMap &rule, QWidget *parent)
    : QDialog(parent)
    , m_isEditing(isEditing)
    , m_rule(rule)
    , m_word(new QLineEdit(this))
    , m_menu(new QComboBox(this))
    , m_empty(new QLabel(QStringLiteral("N/A"), this))
    , m_timeView(new QWidget(this))
    , m_dateView(new QWidget(this))
    , m_time(new QTimeEdit(m_timeView))
    , m_sign(new SegmentedControl({QStringLiteral("-"), QStringLiteral("+")}, false, m_dateView))
    , m_unit(new SegmentedControl({tr("Days"), tr("Weeks"), tr("Months"), tr("Years")}, false,
                                  m_dateView))
    , m_number(new QLineEdit(m_dateView))
{
    setObjectName(QStringLiteral("PrefAddSnippetDialog"));
    setWindowTitle(tr("Text Snippets"));
    setWindowModality(Qt::WindowModal);
    m_word->setObjectName(QStringLiteral("textField"));
    m_word->setPlaceholderText(tr("Type in a word to trigger this rule"));
    m_menu->setObjectName(QStringLiteral("ruleSelectButton"));
    m_empty->setObjectName(QStringLiteral("ruleEmpty"));
    m_time->setObjectName(QStringLiteral("ruleDueTimePicker"));
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    m_number->setObjectName(QStringLiteral("ruleDueDateNumber"));
    m_number->setMaximumWidth(60);
    const QString dueDate = tr("Due Date");
    // The position in this menu is the rule's menuIndex and also steers showInput: 0 is the due
    // date, 1 the due time, 2 and 3 the alert on and off. The weekdays follow from 4 for Sunday to
    // 10 for Saturday, so Wednesday is 7. A new entry in between would shift them all.
    m_menu->addItems({dueDate, tr("Due Time"), tr("Alert") + QStringLiteral(" ") + tr("On"),
                      tr("Alert") + QStringLiteral(" ") + tr("Off")});
    for (const char *day :
         {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
        m_menu->addItem(dueDate + QStringLiteral(" - ") + tr(day));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_word);
    layout->addWidget(m_menu);
    auto *timeLine = new QHBoxLayout(m_timeView);
    timeLine->setContentsMargins(0, 0, 0, 0);
    timeLine->addWidget(m_time);
    timeLine->addStretch();
    auto *dateLine = new QHBoxLayout(m_dateView);
    dateLine->setContentsMargins(0, 0, 0, 0);
    dateLine->addWidget(m_sign);
    dateLine->addWidget(m_number);
    dateLine->addWidget(m_unit);
    dateLine->addStretch();
    layout->addWidget(m_dateView);
    layout->addWidget(m_timeView);
    layout->addWidget(m_empty);
    auto *buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_done = buttons->addButton(isEditing ? tr("Done") : tr("Add"), QDialogButtonBox::AcceptRole);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setDefault(true);
    layout->addWidget(buttons);

    // A new rule starts from default fields; the map passed in is still kept in m_rule and handed
    // to fields.rule() on Done.
    const SmartAddSnippetFields fields =
        isEditing ? SmartAddSnippetFields::fromRule(rule) : SmartAddSnippetFields();
    m_word->setText(fields.word);
    m_menu->setCurrentIndex(fields.menuIndex);
    // Segment 0 is minus and 1 is plus, which doneButtonAction reads back the same way.
    m_sign->setSelected(fields.plus ? 1 : 0, true);
    m_number->setText(QString::number(fields.number));
    m_unit->setSelected(fields.unitIndex, true);
    // Without a valid time the picker keeps its own starting value.
    if (fields.time.isValid())
        m_time->setTime(fields.time);
    // Called by hand, because activated is emitted for the user's choices and not for
    // setCurrentIndex.
    showInput();
    // textChanged is connected further down, after the word was set, so the button's first state
    // has to be worked out here.
    m_done->setEnabled(!m_word->text().trimmed().isEmpty());

    connect(m_menu, &QComboBox::activated, this, [this] { showInput(); });
    connect(m_number, &QLineEdit::editingFinished, this, &PrefAddSnippetDialog::normaliseNumber);
    // A rule without a word is never saved.
    connect(m_word, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_done->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_done, &QPushButton::clicked, this, &PrefAddSnippetDialog::doneButtonAction);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void PrefAddSnippetDialog::showInput()
{
    const int index = m_menu->currentIndex();
    // The three tests exclude one another, so each menu entry shows a single input: the offset for
    // 0, the clock for 1 and "N/A" for the alerts and weekdays.
    m_dateView->setVisible(index == 0);
    m_timeView->setVisible(index == 1);
    m_empty->setVisible(index > 1);
}

void PrefAddSnippetDialog::normaliseNumber()
{
    bool ok = false;
    // Empty text, letters, a negative number and one too large for int all end as 0, and "007"
    // becomes "7". The direction comes from the sign segments, so no minus is needed here.
    const int number = m_number->text().toInt(&ok, 10);
    m_number->setText(QString::number(ok && number > 0 ? number : 0));
}

bool PrefAddSnippetDialog::doneButtonAction()
{
    // Repeated here because Done can be reached without the field having finished its edit. The
    // toInt() below then always finds a plain number.
    normaliseNumber();
    SmartAddSnippetFields fields;
    fields.word = m_word->text();
    fields.menuIndex = m_menu->currentIndex();
    // Anything but the minus segment counts as plus.
    fields.plus = m_sign->selectedSegment() != 0;
    fields.number = m_number->text().toInt();
    fields.unitIndex = m_unit->selectedSegment();
    fields.time = m_time->time();
    const std::optional<QVariantMap> rule = fields.rule(m_rule);
    // No rule could be made of the fields: the sheet stays open with the keyboard in the word
    // field, and nothing is emitted.
    if (!rule) {
        m_word->setFocus();
        return false;
    }
    // Set before the signal, since saveEditedRule asks the editor for its current rule while the
    // signal is being handled.
    m_rule = *rule;
    emit ruleEdited(this);
    // Closing comes after the signal, so the receiver has read the rule before the editor is
    // disposed of.
    accept();
    return true;
}

} // namespace jv
