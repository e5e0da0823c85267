// SPDX-License-Identifier: GPL-3.0-or-later

#include "preferences/PrefAutomationDialog.h"

#include "actions/AutomationRunner.h"
#include "actions/JVQuickAction.h"
#include "actions/TemplateRecords.h"
#include "editors/CustomRepeatEditor.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVEvent.h"
#include "lists/SegmentedControl.h"
#include "model/JVFormatter.h"
#include "model/JVGlobal.h"
#include "model/JVUserValues.h"
#include "model/RecurrenceConversions.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "preferences/PrefRows.h"
#include "preferences/TemplateEditing.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

namespace jv {

namespace {

// Edits a working copy of this device's stored automations and writes the whole list back on Done,
// only if something changed; Cancel drops the copy. Selecting a row copies its record into
// `m_current`, and showRecord() fills the controls from it. Each control's handler changes
// `m_current`, and commit() puts it back into the list and redraws both sides. `m_editingIndex`
// ties `m_current` to its place in the list and is -1 while none is edited, so every path that
// adds, removes or selects must keep it right.
qint64 integerOf(const QVariantMap &record, const char *name, qint64 fallback)
{
    return SettingsValue::integer(record.value(QLatin1String(name))).value_or(fallback);
}

// An absent entry, or one that is not a map, is passed on as an empty map, so the caller only has
// to test whether a rule came back.
std::optional<calstore::RecurrenceRule> ruleOf(const QVariantMap &record)
{
    const QVariant stored = record.value(QStringLiteral("recurrenceRuleDict"));
    return JVEvent::shared().recurrenceRuleFromDictionary(
        stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap());
}

// Prefers the action's own title; an absent, empty or non-text one is replaced by the short text
// built from the action.
QString quickActionTitle(const QVariantMap &quickAction)
{
    const QVariant title = quickAction.value(QStringLiteral("title"));
    if (SettingsValue::isText(title) && !title.toString().isEmpty())
        return title.toString();
    return JVQuickAction::title(quickAction).shortText;
}

// The row's box: checked while the automation is on.
QIcon checkBoxIcon(QWidget *widget, bool on)
{
    // The 16-pixel box sits one pixel inside an 18-pixel image, the icon size set on the table.
    // The fill is needed because a new pixmap starts with undefined content.
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOptionButton option;
    option.rect = QRect(1, 1, 16, 16);
    option.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
    widget->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
    return QIcon(pixmap);
}

} // namespace

PrefAutomationDialog::PrefAutomationDialog(QWidget *parent)
    : QDialog(parent)
    , m_table(new QListWidget(this))
    , m_segments(new SegmentedControl({tr("Add"), tr("Delete")}, true, this))
    , m_turnOnOff(new QPushButton(tr("Turn On"), this))
    , m_detail(new QWidget(this))
    , m_itemLabel(new QLabel(this))
    , m_type(new QComboBox(this))
    , m_item(new QComboBox(this))
    , m_list(new QComboBox(this))
    , m_tasks(new QComboBox(this))
    , m_count(new QComboBox(this))
    , m_repeat(new QComboBox(this))
    , m_nextDate(new QLabel(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_close(new QPushButton(tr("Done"), this))
{
    setObjectName(QStringLiteral("PrefAutomationDialog"));
    setWindowTitle(tr("Automation"));
    setWindowModality(Qt::WindowModal);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_segments->setObjectName(QStringLiteral("tableSegmentedControl"));
    m_turnOnOff->setObjectName(QStringLiteral("turnOnOffButton"));
    m_detail->setObjectName(QStringLiteral("detailView"));
    m_type->setObjectName(QStringLiteral("typeButton"));
    m_item->setObjectName(QStringLiteral("itemButton"));
    m_list->setObjectName(QStringLiteral("listButton"));
    m_tasks->setObjectName(QStringLiteral("tasksButton"));
    m_count->setObjectName(QStringLiteral("countButton"));
    m_repeat->setObjectName(QStringLiteral("repeatButton"));
    m_nextDate->setObjectName(QStringLiteral("nextDateLabel"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setDefault(true);

    // Entries that are not maps are left out of the working copy, so the code below can call
    // toMap() on each record.
    const QVariant stored =
        Defaults::standard().objectForKey(settingsKeyName(SettingsKey::automations));
    if (stored.typeId() == QMetaType::QVariantList)
        for (const QVariant &record : stored.toList())
            if (record.typeId() == QMetaType::QVariantMap)
                m_automations.append(record);
    // Quick actions, templates and lists are loaded once for the life of the dialog. The pop-ups
    // hold only titles, and their positions index these three lists, so neither side may be sorted
    // or filtered alone.
    m_quickActions = TemplateEditing::offeredQuickActions(JVDB::shared().quickActions());
    m_templates = TemplateRecords::records();
    m_lists = TemplateEditing::offeredLists(
        JVDB::shared().listsArray(), QCoreApplication::translate("Jorvane", "Recent Searches"));

    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    m_table->setIconSize(QSize(18, 18));
    m_table->setWordWrap(true);
    // The minimum height leaves room for the two lines that rowText() gives each row.
    m_table->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 54px; }"));
    left->addWidget(m_table, 1);
    left->addWidget(m_segments, 0, Qt::AlignLeft);
    columns->addLayout(left, 1);

    auto *detailLayout = new QVBoxLayout(m_detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->addWidget(m_turnOnOff, 0, Qt::AlignLeft);
    auto *form = new QFormLayout;
    detailLayout->addLayout(form);
    m_type->addItems({tr("Run Quick Action"), tr("Templates")});
    form->addRow(PrefRows::caption(tr("Type")), m_type);
    form->addRow(m_itemLabel, m_item);
    auto *listLabel = new QLabel(PrefRows::caption(tr("List")), this);
    form->addRow(listLabel, m_list);
    for (const List &list : std::as_const(m_lists))
        m_list->addItem(list.title.value_or(QString()));
    auto *tasksLabel = new QLabel(PrefRows::caption(tr("Tasks")), this);
    m_tasks->addItems({tr("All Tasks"), tr("Overdue Tasks"), tr("Undated Tasks")});
    form->addRow(tasksLabel, m_tasks);
    auto *countLabel = new QLabel(PrefRows::caption(tr("Count")), this);
    // The position is also the stored count: 0 means all tasks and 4 means four. An item inserted
    // before the numbers would shift every stored value.
    m_count->addItem(tr("All Tasks"));
    for (int i = 1; i <= 10; ++i)
        m_count->addItem(QString::number(i));
    m_count->setCurrentIndex(1);
    form->addRow(countLabel, m_count);
    // Labels and fields that make sense only for a quick action; showRecord() hides them together
    // for a template.
    m_quickActionRows = {listLabel, m_list, tasksLabel, m_tasks, countLabel, m_count};
    m_repeat->addItems(TemplateEditing::repeatItems());
    form->addRow(PrefRows::caption(tr("Repeat")), m_repeat);
    form->addRow(QString(), m_nextDate);
    detailLayout->addStretch();
    columns->addWidget(m_detail, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    resize(620, 400);

    // Nothing is selected at first, so only Add is available and the detail side stays hidden.
    m_segments->setSegmentEnabled(0, true);
    m_segments->setSegmentEnabled(1, false);
    m_detail->hide();
    // Comes after the pop-ups are filled, because it also sets the repeat pop-up's position.
    fillItems(0);

    // The handler waits for the event loop, so it runs after the table has finished changing its
    // selection and reads the final state.
    connect(m_table, &QListWidget::itemSelectionChanged, this,
            [this] { QTimer::singleShot(0, this, &PrefAutomationDialog::selectionChanged); });
    connect(m_segments, &SegmentedControl::activated, this, [this](int segment) {
        if (segment == 0)
            addAutomation();
        else if (segment == 1)
            deleteAutomation();
    });
    connect(m_turnOnOff, &QPushButton::clicked, this, &PrefAutomationDialog::turnOnOff);
    // activated() is sent for the user's choices only, so showRecord() can set the pop-ups without
    // triggering these handlers and marking the list as changed.
    connect(m_type, &QComboBox::activated, this, &PrefAutomationDialog::typeButtonAction);
    connect(m_item, &QComboBox::activated, this, &PrefAutomationDialog::itemButtonAction);
    connect(m_list, &QComboBox::activated, this, &PrefAutomationDialog::listButtonAction);
    connect(m_tasks, &QComboBox::activated, this, &PrefAutomationDialog::tasksButtonAction);
    connect(m_count, &QComboBox::activated, this, &PrefAutomationDialog::countButtonAction);
    connect(m_repeat, &QComboBox::activated, this, &PrefAutomationDialog::repeatButtonAction);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_close, &QPushButton::clicked, this, &PrefAutomationDialog::closeButtonAction);
    reloadTable();
}

QString PrefAutomationDialog::rowText(const QVariantMap &record) const
{
    return TemplateEditing::automationTitle(record) + QLatin1Char('\n') +
           TemplateEditing::automationDescription(record);
}

// Rebuilds the rows with the table's signals blocked; otherwise clearing it would report an empty
// selection, and the detail side would close in the middle of an edit. The row at `m_editingIndex`
// is selected again, and -1 leaves none selected.
void PrefAutomationDialog::reloadTable()
{
    const QSignalBlocker blocker(m_table);
    const int selected = m_editingIndex;
    m_table->clear();
    for (const QVariant &value : std::as_const(m_automations)) {
        const QVariantMap record = value.toMap();
        const QVariant isOn = record.value(QStringLiteral("isOn"));
        auto *item = new QListWidgetItem(rowText(record), m_table);
        // Only a stored bool true counts as on; a missing value or another type shows as off.
        const bool on = isOn.typeId() == QMetaType::Bool && isOn.toBool();
        item->setIcon(checkBoxIcon(this, on));
        item->setData(Qt::AccessibleDescriptionRole, on ? tr("On") : tr("Off"));
    }
    if (selected >= 0 && selected < m_table->count())
        m_table->setCurrentRow(selected);
}

// Without a valid row it also forgets the record being edited, so the handlers and Done have
// nothing to write to.
void PrefAutomationDialog::selectionChanged()
{
    const QList<QListWidgetItem *> selected = m_table->selectedItems();
    const int row = selected.isEmpty() ? -1 : m_table->row(selected.first());
    if (row < 0 || row >= m_automations.size()) {
        m_detail->hide();
        m_segments->setSegmentEnabled(0, true);
        m_segments->setSegmentEnabled(1, false);
        m_current.clear();
        m_editingIndex = -1;
        return;
    }
    m_detail->show();
    m_segments->setSegmentEnabled(0, true);
    m_segments->setSegmentEnabled(1, true);
    m_editingIndex = row;
    // A fresh copy from the list. No user edit is lost by replacing `m_current`, because each
    // handler has already committed its change.
    m_current = m_automations.at(row).toMap();
    showRecord();
}

// Refills the item pop-up in the order of `m_templates` or `m_quickActions`, so that a position
// there is a position in that list. Clearing drops the old choice; showRecord() sets the new one
// afterwards.
void PrefAutomationDialog::fillItems(qint64 type)
{
    m_itemLabel->setText(PrefRows::caption(type == 1 ? tr("Templates") : tr("Quick Action")));
    m_item->clear();
    if (type == 1) {
        for (const QVariantMap &record : std::as_const(m_templates))
            m_item->addItem(TemplateRecords::title(record));
    } else {
        for (const QVariantMap &quickAction : std::as_const(m_quickActions))
            m_item->addItem(quickActionTitle(quickAction));
    }
    selectRepeatItem();
}

// Reads the position from the record and not from the pop-up. That lets a cancelled custom sheet
// put the pop-up back to the rule still in force.
void PrefAutomationDialog::selectRepeatItem()
{
    m_repeat->setCurrentIndex(TemplateEditing::repeatItem(m_current));
}

// Fills the detail side from `m_current`. The pop-up for the items must be refilled for the
// record's type before a position in it can be chosen.
void PrefAutomationDialog::showRecord()
{
    // The shown form replaces `m_current` itself, so the next commit stores what the user sees,
    // not the record as it was read.
    m_current = TemplateEditing::shownAutomation(m_current, m_quickActions, m_templates,
                                                 toReferenceSeconds(Clock::currentDateTime()));
    const QVariant isOnValue = m_current.value(QStringLiteral("isOn"));
    const bool isOn = isOnValue.typeId() == QMetaType::Bool && isOnValue.toBool();
    const qint64 type = integerOf(m_current, "type", 0);
    // Any type other than 1 is handled as a quick action.
    fillItems(type == 1 ? 1 : 0);
    for (QWidget *widget : std::as_const(m_quickActionRows))
        widget->setVisible(type != 1);
    if (type == 1) {
        m_type->setCurrentIndex(1);
        // The template chosen: the first whose record is the stored copy, else by title.
        const QVariantMap chosen = m_current.value(QStringLiteral("template")).toMap();
        int index = int(m_templates.indexOf(chosen));
        if (index < 0)
            for (int i = 0; i < m_templates.size() && index < 0; ++i)
                if (TemplateRecords::title(m_templates.at(i)) == TemplateRecords::title(chosen))
                    index = i;
        m_item->setCurrentIndex(index);
    } else {
        m_type->setCurrentIndex(0);
        // The record keeps a copy of its quick action, and the row shows that copy's title;
        // its identifier may name another quick action (the built-in automations' do). The
        // pop-up shows the offered quick action of that title; of several with the title, the
        // one with the copy's identifier.
        const QVariantMap chosen = m_current.value(QStringLiteral("qa")).toMap();
        const QString title = JVQuickAction::titleForList(chosen);
        const QVariant identifier = chosen.value(QStringLiteral("identifier"));
        // Stays -1 when no offered action has the title, and the pop-up then shows no choice. With
        // the title at positions 2 and 5, 2 is taken unless 5 has the copy's identifier.
        int shown = -1;
        for (int i = 0; i < m_quickActions.size(); ++i) {
            const QVariantMap &offered = m_quickActions.at(i);
            if (JVQuickAction::titleForList(offered) != title)
                continue;
            if (shown < 0)
                shown = i;
            if (offered.value(QStringLiteral("identifier")) == identifier) {
                shown = i;
                break;
            }
        }
        m_item->setCurrentIndex(shown);
        const QString list = m_current.value(QStringLiteral("listIdentifier")).toString();
        // An absent identifier would read as an empty string, so both sides are checked for
        // presence before they are compared.
        for (int i = 0; i < m_lists.size(); ++i)
            if (m_current.contains(QStringLiteral("listIdentifier")) && m_lists.at(i).identifier &&
                *m_lists.at(i).identifier == list) {
                m_list->setCurrentIndex(i);
                break;
            }
        // A range outside 0-2 shows "All Tasks".
        const qint64 range = integerOf(m_current, "range", 0);
        m_tasks->setCurrentIndex(range >= 0 && range < 3 ? int(range) : 0);
        // A missing count, or one outside 0-10 such as 12, shows as 1, while a stored 0 is kept
        // and means all tasks.
        const qint64 count = integerOf(m_current, "rangeCount", 1);
        m_count->setCurrentIndex(count >= 0 && count <= 10 ? int(count) : 1);
    }
    m_turnOnOff->show();
    // An automation that is off has no date to show, so the label is emptied and the rest skipped.
    if (!isOn) {
        m_turnOnOff->setText(tr("Turn On"));
        m_nextDate->clear();
        return;
    }
    m_turnOnOff->setText(tr("Turn off"));
    // The dash stays when the record's date is absent or 0, and when the rule has no further
    // occurrence.
    QString next = QStringLiteral("-");
    const qint64 date = integerOf(m_current, "date", 0);
    if (date != 0) {
        const std::optional<calstore::RecurrenceRule> rule = ruleOf(m_current);
        // Without a readable rule the date shown is 86400 seconds, one day, from now; with one,
        // the next occurrence after the record's date replaces it.
        std::optional<QDateTime> when = Clock::currentDateTime().addSecs(86400);
        if (rule)
            when = JVGlobal::nextOccurrenceDate(fromReferenceSeconds(date), 0, *rule, false);
        if (when)
            next = JVFormatter::shared().dateFormatter().string(*when);
    }
    m_nextDate->setText(tr("Scheduled Date") + QStringLiteral(": ") + next);
}

// The record goes into the list first, because reloadTable() draws the row texts from the list.
// showRecord() comes last and brings the detail side in line. With no record being edited nothing
// happens.
void PrefAutomationDialog::commit()
{
    if (m_editingIndex < 0 || m_editingIndex >= m_automations.size())
        return;
    m_automations[m_editingIndex] = m_current;
    reloadTable();
    m_table->setCurrentRow(m_editingIndex);
    showRecord();
}

void PrefAutomationDialog::addAutomation()
{
    // Taken before the append, so it is the place the new record will have: with three
    // automations, 3.
    m_editingIndex = int(m_automations.size());
    m_current = TemplateEditing::newAutomation(m_quickActions, m_templates);
    m_automations.append(m_current);
    m_changed = true;
    // The detail side and Delete are switched on by hand, since the table is rebuilt with its
    // signals blocked and selectionChanged() cannot be relied on to do it.
    m_detail->show();
    m_segments->setSegmentEnabled(1, true);
    commit();
}

void PrefAutomationDialog::deleteAutomation()
{
    if (m_automations.isEmpty())
        return;
    // Cleared before the table is rebuilt, so the row that moves up into the gap is not selected
    // in its place. `m_current` keeps the deleted record, but with -1 the handlers and Done leave
    // it alone.
    m_editingIndex = -1;
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_automations.size())
        return;
    m_automations.removeAt(row);
    reloadTable();
    m_changed = true;
    // Put into the unselected state by hand for the same reason as in addAutomation(): the rebuild
    // sends no selection signal.
    m_detail->hide();
    m_segments->setSegmentEnabled(0, true);
    m_segments->setSegmentEnabled(1, false);
    m_turnOnOff->hide();
}

void PrefAutomationDialog::turnOnOff()
{
    if (m_editingIndex == -1)
        return;
    // A missing flag reads as false, so the first click turns the automation on. The new value is
    // always a bool, the only type the table and detail side accept as on.
    m_current.insert(QStringLiteral("isOn"), !m_current.value(QStringLiteral("isOn")).toBool());
    m_changed = true;
    commit();
}

void PrefAutomationDialog::typeButtonAction(int index)
{
    if (m_editingIndex == -1)
        return;
    m_current.insert(QStringLiteral("type"), qint64(index));
    // Runs before commit() so that the record is already in its shown form for the new type when
    // it is copied into the list and its row text is built.
    showRecord();
    commit();
    m_changed = true;
}

void PrefAutomationDialog::itemButtonAction(int index)
{
    if (m_editingIndex == -1 || index < 0)
        return;
    // The type decides which list the position belongs to, as in fillItems(). The record gets a
    // full copy of the template or action, not a reference to it.
    if (integerOf(m_current, "type", 0) == 1) {
        if (index >= m_templates.size())
            return;
        m_current.insert(QStringLiteral("template"), m_templates.at(index));
    } else {
        if (index >= m_quickActions.size())
            return;
        m_current.insert(QStringLiteral("qa"), m_quickActions.at(index));
    }
    commit();
    m_changed = true;
}

void PrefAutomationDialog::listButtonAction(int index)
{
    if (m_editingIndex == -1 || index < 0 || index >= m_lists.size())
        return;
    // A list without an identifier is stored as an empty string.
    m_current.insert(QStringLiteral("listIdentifier"),
                     m_lists.at(index).identifier.value_or(QString()));
    commit();
    m_changed = true;
}

void PrefAutomationDialog::tasksButtonAction(int index)
{
    if (m_editingIndex == -1)
        return;
    // The position is stored as it is: 0 all, 1 overdue, 2 undated. The pop-up's items must
    // therefore keep their order.
    m_current.insert(QStringLiteral("range"), qint64(index));
    commit();
    m_changed = true;
}

void PrefAutomationDialog::countButtonAction(int index)
{
    if (m_editingIndex == -1)
        return;
    // No conversion is needed, because item 0 is "All Tasks" and item n is the number n.
    m_current.insert(QStringLiteral("rangeCount"), qint64(index));
    commit();
    m_changed = true;
}

void PrefAutomationDialog::repeatButtonAction(int index)
{
    if (m_editingIndex == -1)
        return;
    // Position 7 opens the custom editor instead of naming a ready rule. The sheet starts without
    // a rule, and the record changes only when one is chosen there.
    if (index == 7) {
        auto *sheet = new CustomRepeatEditor(this);
        sheet->setObjectName(QStringLiteral("customRepeat"));
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->setRule(std::nullopt, std::nullopt);
        connect(sheet, &CustomRepeatEditor::cancelled, this,
                &PrefAutomationDialog::selectRepeatItem);
        connect(sheet, &CustomRepeatEditor::ruleSelected, this,
                [this](const calstore::RecurrenceRule &rule) {
                    m_current.insert(QStringLiteral("recurrenceRuleDict"),
                                     recurrenceRuleDictionary(rule));
                    commit();
                    m_changed = true;
                });
        // Returns at once and blocks this dialog while the sheet is open, so the user cannot
        // select another automation before the chosen rule arrives.
        sheet->open();
        return;
    }
    // A position without a ready rule gives nothing; the record and the changed flag then stay as
    // they are.
    if (const std::optional<QVariantMap> rule = TemplateEditing::repeatRuleDictionary(index)) {
        m_current.insert(QStringLiteral("recurrenceRuleDict"), *rule);
        commit();
        m_changed = true;
    }
}

void PrefAutomationDialog::closeButtonAction()
{
    // Without a change nothing is written, not even the shown form of a record that was only
    // looked at. Otherwise the record on display is copied in once more, since showRecord() may
    // have altered it after the last commit, and the list is stored whole.
    if (m_changed) {
        if (m_editingIndex >= 0 && m_editingIndex < m_automations.size())
            m_automations[m_editingIndex] = m_current;
        Defaults::standard().setValue(settingsKeyName(SettingsKey::automations), m_automations);
    }
    accept();
}

} // namespace jv
