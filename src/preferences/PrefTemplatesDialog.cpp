// SPDX-License-Identifier: GPL-3.0-or-later

#include "preferences/PrefTemplatesDialog.h"

#include "actions/TemplateRecords.h"
#include "editors/RelativeDateTimeSheet.h"
#include "itemstore/JVDB.h"
#include "lists/ListIconImages.h"
#include "lists/SegmentedControl.h"
#include "model/JVFormatter.h"
#include "model/JVUserValues.h"
#include "platform/Clock.h"
#include "preferences/PrefReorder.h"
#include "preferences/PrefRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace jv {

using TemplateEditing::DateRow;

namespace {

// Edits the stored templates in nested sheets that work on copies: the pane holds the template
// records, the task editor one task map, and the subtask sheet one list of texts. An inner sheet
// announces its end with a signal emitted before it closes, and the outer one reads the result
// from it there. In the pane, m_editingIndex says whether the form stands for a new template (-1)
// or for a row of m_templates, and templateSelectionChanged() folds the form into that row before
// it resets the index. closeButtonAction() writes the records, provided something changed.
QPixmap menuItemDot()
{
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Black is what a list without a valid colour shows; for the others the pane tints this dot.
    painter.setBrush(Qt::black);
    // A 10 px circle set in by 1 px on each side, so that its smoothed edge is not cut off by the
    // 12 px pixmap.
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return dot;
}

// The reminder lists in list order, as the list pop-ups offer them.
QList<calstore::Calendar> orderedReminderLists()
{
    // The candidates are the selected lists, or all of them when there is no selection or it
    // resolves to none. They are then picked in the order of refreshListOrder(), whose identifiers
    // are first mapped to calendar identifiers.
    QList<calstore::Calendar> result;
    JVDB &db = JVDB::shared();
    const std::optional<QList<calstore::Calendar>> all = db.getAllRemindersLists();
    if (!all)
        return result;
    QList<calstore::Calendar> candidates;
    if (const std::optional<CalendarSelection> selected = db.selectedRemindersLists())
        candidates = selected->resolve(*all);
    if (candidates.isEmpty())
        candidates = *all;
    const QMap<QString, QString> &map = db.calendarMaps().calendarIdentifiers;
    for (const QString &list : db.refreshListOrder()) {
        const auto mapped = map.constFind(list);
        // A list identifier without a calendar cannot be matched, so it is passed over. By the
        // same route a candidate that the order does not name is not offered.
        if (mapped == map.constEnd())
            continue;
        for (const calstore::Calendar &calendar : std::as_const(candidates)) {
            // With candidates A and B and an order that maps to B, A, the result is B, A: the
            // outer loop sets the order and this one just finds the calendar.
            if (calendar.calendarIdentifier == *mapped) {
                result.append(calendar);
                break;
            }
        }
    }
    return result;
}

// A template sheet's table: one row selected at a time, each at least 22 px high.
PrefReorderList *templateTable(const QString &dragType, QWidget *parent)
{
    auto *table = new PrefReorderList(dragType, parent);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 22px; }"));
    return table;
}

// The stretch goes in first, which pushes the buttons to the right edge in the order given. The
// layout is returned without a parent, so the caller has to add it to one of its own.
QHBoxLayout *buttonRow(std::initializer_list<QWidget *> widgets)
{
    auto *line = new QHBoxLayout;
    line->addStretch();
    for (QWidget *widget : widgets)
        line->addWidget(widget);
    return line;
}

} // namespace

// --- the text-list sheet

PrefAddSubtasksDialog::PrefAddSubtasksDialog(const QStringList &texts, QWidget *parent)
    : QDialog(parent)
    , m_texts(texts)
    , m_table(templateTable(QStringLiteral("jorvane.subtask.title"), this))
    , m_segments(
          new SegmentedControl({QStringLiteral("−"), QString(), tr("Delete All")}, true, this))
    , m_field(new QLineEdit(this))
    , m_add(new QPushButton(tr("Add"), this))
    , m_close(new QPushButton(tr("Close"), this))
{
    setObjectName(QStringLiteral("PrefAddSubtasksDialog"));
    setWindowTitle(tr("Subtasks"));
    setWindowModality(Qt::WindowModal);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_segments->setObjectName(QStringLiteral("segmentedControl"));
    m_field->setObjectName(QStringLiteral("textField"));
    m_add->setObjectName(QStringLiteral("addButton"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    // Segment 0 deletes the selected row and stays off until there is one. Segment 1 is an empty
    // spare that is disabled and hidden; it still counts, so "Delete All" is segment 2 in
    // segmentedControlAction().
    m_segments->setSegmentEnabled(0, false);
    m_segments->setSegmentEnabled(1, false);
    m_segments->button(1)->hide();

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(tr("Subtasks"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(m_table);
    auto *segments = new QHBoxLayout;
    segments->addWidget(m_segments);
    segments->addStretch();
    layout->addLayout(segments);
    auto *input = new QHBoxLayout;
    input->addWidget(m_field, 1);
    input->addWidget(m_add);
    layout->addLayout(input);
    layout->addLayout(buttonRow({m_close}));
    resize(320, 360);

    connect(m_table, &PrefReorderList::rowsDropped, this, &PrefAddSubtasksDialog::moveRows);
    connect(m_table, &QListWidget::currentRowChanged, this,
            [this](int row) { m_segments->setSegmentEnabled(0, row >= 0); });
    connect(m_segments, &SegmentedControl::activated, this,
            &PrefAddSubtasksDialog::segmentedControlAction);
    connect(m_add, &QPushButton::clicked, this, &PrefAddSubtasksDialog::addEnteredText);
    // Return in the field and the Add button share one slot; when it has added a text it clears
    // the field, so a repeated call finds nothing to add.
    connect(m_field, &QLineEdit::returnPressed, this, &PrefAddSubtasksDialog::addEnteredText);
    connect(m_close, &QPushButton::clicked, this, &PrefAddSubtasksDialog::closeButtonAction);
    reload();
}

// Rebuilds the rows from m_texts, which is the one source of the order and content, and leaves no
// row selected. Every change to m_texts has to be followed by this call.
void PrefAddSubtasksDialog::reload()
{
    m_table->clear();
    m_table->addItems(m_texts);
    m_table->setCurrentRow(-1);
}

void PrefAddSubtasksDialog::addEnteredText()
{
    const QString text = m_field->text();
    // The trimmed copy serves just as a test for blank input. A field holding spaces and tabs adds
    // nothing, while " milk " is added with its spaces as typed.
    QString trimmed = text;
    // The emptiness test must come first, because front() and back() may not be called on an empty
    // string.
    while (!trimmed.isEmpty() &&
           (trimmed.front() == QLatin1Char(' ') || trimmed.front() == QLatin1Char('\t')))
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty() &&
           (trimmed.back() == QLatin1Char(' ') || trimmed.back() == QLatin1Char('\t')))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return;
    m_texts.append(text);
    reload();
    m_field->clear();
    m_field->setFocus();
}

void PrefAddSubtasksDialog::segmentedControlAction(int segment)
{
    if (segment == 0) {
        const int row = m_table->currentRow();
        // The row is checked against m_texts as well, since removeAt() needs a valid position;
        // with no selection the row is -1.
        if (row < 0 || row >= m_texts.size())
            return;
        m_texts.removeAt(row);
        reload();
        m_segments->setSegmentEnabled(0, false);
    } else if (segment == 2) {
        m_texts.clear();
        reload();
    }
}

void PrefAddSubtasksDialog::moveRows(const QList<int> &rows, int row)
{
    // The texts are moved first and the table is rebuilt from them, so the two cannot end up in
    // different orders.
    TemplateEditing::moveRows(m_texts, rows, row);
    reload();
}

void PrefAddSubtasksDialog::closeButtonAction()
{
    // Emitted while the sheet is still open, because the receiver reads the texts from the sheet
    // itself. accept() does not pass through reject(), so the signal is sent once.
    emit closed(this);
    accept();
}

void PrefAddSubtasksDialog::reject()
{
    // Escape and the window's close button end the sheet as Close does.
    emit closed(this);
    QDialog::reject();
}

// --- the template task editor

PrefAddTemplateTaskDialog::PrefAddTemplateTaskDialog(bool isEditingTask, const QVariantMap &task,
                                                     QWidget *parent)
    : QDialog(parent)
    , m_isEditingTask(isEditingTask)
    , m_task(task.isEmpty() ? QVariantMap{{QStringLiteral("taskTitle"), QString()}} : task)
    , m_title(new QLineEdit(this))
    , m_notesButton(new QPushButton(this))
    , m_subtasksButton(new QPushButton(this))
    , m_priority(new QComboBox(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_done(new QPushButton(isEditingTask ? tr("Done") : tr("Add"), this))
{
    // m_task is this editor's own copy. An empty one was replaced by a map with an empty text as
    // "taskTitle", so a new task takes the same path through doneButtonAction() as one with a
    // stored title.
    setObjectName(QStringLiteral("PrefAddTemplateTaskDialog"));
    setWindowTitle(tr("Templates"));
    setWindowModality(Qt::WindowModal);
    m_title->setObjectName(QStringLiteral("titleTextField"));
    m_notesButton->setObjectName(QStringLiteral("notesButton"));
    m_subtasksButton->setObjectName(QStringLiteral("subtasksButton"));
    m_priority->setObjectName(QStringLiteral("priorityPopUpButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    const QString titleText = TemplateRecords::taskTitle(m_task);
    // Only a title stored as text goes into the field. For any other type the field stays empty,
    // and doneButtonAction() then replaces the value just when something was typed.
    if (SettingsValue::isText(m_task.value(QStringLiteral("taskTitle"))))
        m_title->setText(titleText);
    m_title->setPlaceholderText(tr("Title"));
    form->addRow(PrefRows::caption(tr("Title")), m_title);

    // One mode serves all three dates. Text under either key means the task counts in minutes;
    // otherwise the rows are read as days and a time.
    m_relativeTime = SettingsValue::isText(m_task.value(QStringLiteral("dueAfter"))) ||
                     SettingsValue::isText(m_task.value(QStringLiteral("alertAfter")));
    const QStringList captions{tr("Start Date"), tr("Due Date"), tr("Alert")};
    const char *names[] = {"startDate", "dueDate", "alert"};
    for (int i = 0; i < 3; ++i) {
        // DateRow starts at 1 while the arrays start at 0. The same offset of one is used in
        // description(), dateButton(), deleteButton() and the sheet's tag, so it has to change
        // everywhere or nowhere.
        const auto row = DateRow(i + 1);
        m_desc[i] = new QLabel(this);
        m_desc[i]->setObjectName(QLatin1String(names[i]) + QStringLiteral("Desc"));
        m_dateButtons[i] = new QPushButton(tr("Edit"), this);
        m_dateButtons[i]->setObjectName(QLatin1String(names[i]) + QStringLiteral("Button"));
        m_deleteButtons[i] = new QPushButton(tr("Delete"), this);
        m_deleteButtons[i]->setObjectName(QLatin1String(names[i]) + QStringLiteral("DeleteButton"));
        auto *holder = new QWidget(this);
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(m_desc[i], 1);
        line->addWidget(m_dateButtons[i]);
        line->addWidget(m_deleteButtons[i]);
        form->addRow(PrefRows::caption(captions.at(i)), holder);
        // The row is captured by value, as the loop variable is gone by the time a button is
        // clicked.
        connect(m_dateButtons[i], &QPushButton::clicked, this,
                [this, row] { openRelativeDate(row); });
        connect(m_deleteButtons[i], &QPushButton::clicked, this, [this, row] { deleteDate(row); });
    }
    const auto buttonHolder = [this](QPushButton *button) {
        auto *holder = new QWidget(this);
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(button);
        line->addStretch();
        return holder;
    };
    form->addRow(PrefRows::caption(tr("Notes")), buttonHolder(m_notesButton));
    form->addRow(PrefRows::caption(tr("Subtasks")), buttonHolder(m_subtasksButton));
    m_priority->addItems(
        {QStringLiteral("•"), QStringLiteral("!"), QStringLiteral("!!"), QStringLiteral("!!!")});
    m_priority->setCurrentIndex(
        TemplateEditing::priorityItem(m_task.value(QStringLiteral("priority"))));
    form->addRow(PrefRows::caption(tr("Priority")), m_priority);
    layout->addStretch();
    layout->addLayout(buttonRow({m_cancel, m_done}));

    connect(m_notesButton, &QPushButton::clicked, this, &PrefAddTemplateTaskDialog::openNotes);
    connect(m_subtasksButton, &QPushButton::clicked, this,
            &PrefAddTemplateTaskDialog::openSubtasks);
    // activated reports the user's choice only, so setting the stored priority above does not mark
    // the task as changed.
    connect(m_priority, &QComboBox::activated, this, &PrefAddTemplateTaskDialog::savePriority);
    // Cancel goes straight to reject() without the finished signal, so the pane never looks at the
    // changes made to m_task.
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_done, &QPushButton::clicked, this, &PrefAddTemplateTaskDialog::doneButtonAction);
    refreshDescriptions();
    refreshButtons();
    resize(420, 320);
}

QLabel *PrefAddTemplateTaskDialog::description(DateRow row) const
{
    return m_desc[int(row) - 1];
}

QPushButton *PrefAddTemplateTaskDialog::dateButton(DateRow row) const
{
    return m_dateButtons[int(row) - 1];
}

QPushButton *PrefAddTemplateTaskDialog::deleteButton(DateRow row) const
{
    return m_deleteButtons[int(row) - 1];
}

// Goes over all three rows even after one was edited, because a change of mode alters how the
// others read too.
void PrefAddTemplateTaskDialog::refreshDescriptions()
{
    for (int i = 0; i < 3; ++i) {
        const TemplateEditing::DateText text =
            TemplateEditing::dateText(m_task, DateRow(i + 1), m_relativeTime);
        // When keepsText is set the label is left with the text it already has. The buttons follow
        // text.shown in either case.
        if (!text.keepsText)
            m_desc[i]->setText(text.shown ? text.text : QString());
        m_dateButtons[i]->setText(text.shown ? tr("Edit") : tr("Add"));
        m_deleteButtons[i]->setVisible(text.shown);
    }
}

// Notes that are an empty text and a subtask list without entries count as absent, so the button
// offers "Add" for them.
void PrefAddTemplateTaskDialog::refreshButtons()
{
    const QVariant notes = m_task.value(QStringLiteral("notes"));
    m_notesButton->setText(SettingsValue::isText(notes) && !notes.toString().isEmpty() ? tr("Edit")
                                                                                       : tr("Add"));
    const std::optional<QStringList> subtasks =
        SettingsValue::textList(m_task.value(QStringLiteral("subtasks")));
    m_subtasksButton->setText(subtasks && !subtasks->isEmpty() ? tr("Edit") : tr("Add"));
}

RelativeDateTimeSheet *PrefAddTemplateTaskDialog::openRelativeDate(DateRow row)
{
    auto *sheet = new RelativeDateTimeSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The row travels in the sheet's tag and comes back through relativeDateSelected(), which has
    // no other way to tell which date was edited.
    sheet->tag = int(row);
    sheet->showType = true;
    const QStringList titles{tr("Start Date"), tr("Due Date"), tr("Alert")};
    sheet->titleString = titles.at(int(row) - 1);
    sheet->hideNoTime = row == DateRow::Alert;
    const TemplateEditing::DateKeys keys = TemplateEditing::dateKeys(row);
    sheet->isRelativeTime = m_relativeTime;
    // Just the fields of the current mode are filled from the task; those of the other mode keep
    // the values a new sheet has.
    if (m_relativeTime) {
        const auto [count, unit] =
            TemplateEditing::minutesToCountAndUnit(m_task.value(keys.minutes));
        sheet->selectedNumber = count;
        sheet->selectedNumber2 = unit;
    } else {
        if (const std::optional<qint64> day = SettingsValue::integer(m_task.value(keys.day)))
            sheet->relativeDateNumber = *day;
        const QVariant time = m_task.value(keys.time);
        // The date part is merely a carrier for the time; the day itself travels in
        // relativeDateNumber. Text that does not parse as a time leaves the sheet's date as it
        // was.
        if (SettingsValue::isText(time))
            if (const std::optional<QTime> parsed =
                    JVFormatter::timeFromHourString(time.toString()))
                sheet->date = QDateTime(Clock::today(), *parsed);
    }
    sheet->setup();
    connect(sheet, &RelativeDateTimeSheet::timeChosen, this,
            &PrefAddTemplateTaskDialog::relativeDateSelected);
    m_sheet = sheet;
    sheet->open();
    return sheet;
}

void PrefAddTemplateTaskDialog::relativeDateSelected(RelativeDateTimeSheet *sheet)
{
    TemplateEditing::RelativeDateAnswer answer;
    answer.relativeTime = sheet->isRelativeTime;
    if (answer.relativeTime) {
        answer.none = sheet->selectedNumber < 1;
        // Unit 1 counts in hours: 2 with unit 1 gives 120 minutes, 45 with unit 0 gives 45. A
        // number below 1 was marked as no date just before.
        answer.minutes = sheet->selectedNumber * (sheet->selectedNumber2 == 1 ? 60 : 1);
    } else {
        answer.none = !sheet->date;
        answer.days = sheet->relativeDateNumber;
        // A date without a time is stored as "00:00". Otherwise the clock time is taken in local
        // time, so 9:05 in the evening becomes "21:05".
        answer.time = !sheet->date || sheet->isNoTime
                          ? QStringLiteral("00:00")
                          : sheet->date->toLocalTime().time().toString(QStringLiteral("HH:mm"));
    }
    const int row = sheet->tag;
    if (row < 1 || row > 3) {
        // Only the mode switch applies.
        TemplateEditing::RelativeDateAnswer none = answer;
        none.none = true;
        // The empty answer is applied to a throwaway copy, so no date in m_task is touched while
        // m_relativeTime still takes the new mode. If the mode did change, the keys of the old one
        // are then removed from the real task.
        QVariantMap copy = m_task;
        const bool wasRelative = m_relativeTime;
        TemplateEditing::applyRelativeDate(copy, m_relativeTime, DateRow::Alert, none);
        if (wasRelative != m_relativeTime)
            TemplateEditing::removeOtherModeKeys(m_task, m_relativeTime);
    } else {
        // May change both m_task and m_relativeTime, which is why the descriptions are refreshed
        // afterwards.
        TemplateEditing::applyRelativeDate(m_task, m_relativeTime, DateRow(row), answer);
    }
    refreshDescriptions();
    m_needSave = true;
}

void PrefAddTemplateTaskDialog::deleteDate(DateRow row)
{
    TemplateEditing::deleteDate(m_task, row);
    m_needSave = true;
    refreshDescriptions();
}

void PrefAddTemplateTaskDialog::saveNotes(const QString &notes)
{
    const QVariant stored = m_task.value(QStringLiteral("notes"));
    const QString old = SettingsValue::isText(stored) ? stored.toString() : QString();
    // Saving the same text again is no change, so m_needSave is left alone. Notes that are missing
    // or not text compare as empty.
    if (notes == old)
        return;
    // An emptied text empties the notes.
    m_task.insert(QStringLiteral("notes"), notes);
    refreshButtons();
    m_needSave = true;
}

void PrefAddTemplateTaskDialog::openNotes()
{
    auto *alert = new QDialog(this);
    alert->setObjectName(QStringLiteral("notesAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setWindowTitle(tr("Notes"));
    auto *layout = new QVBoxLayout(alert);
    layout->addWidget(new QLabel(tr("Notes") + QStringLiteral(": "), alert));
    auto *field = new QPlainTextEdit(alert);
    field->setObjectName(QStringLiteral("notesField"));
    field->setPlainText(m_task.value(QStringLiteral("notes")).toString());
    field->setFixedSize(290, 80);
    layout->addWidget(field);
    auto *buttons = new QDialogButtonBox(alert);
    QPushButton *save = buttons->addButton(tr("Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("notesSave"));
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, alert, [this, alert, field] {
        // The field belongs to the alert, which deletes itself once closed, so its text is read
        // before accept().
        saveNotes(field->toPlainText());
        alert->accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, alert, &QDialog::reject);
    m_sheet = alert;
    alert->open();
    field->setFocus();
}

PrefAddSubtasksDialog *PrefAddTemplateTaskDialog::openSubtasks()
{
    // A value that is not a list of texts opens the sheet empty. The sheet gets its own copy, and
    // the task is changed in subtasksClosed() alone.
    auto *sheet = new PrefAddSubtasksDialog(
        SettingsValue::textList(m_task.value(QStringLiteral("subtasks"))).value_or(QStringList()),
        this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &PrefAddSubtasksDialog::closed, this,
            &PrefAddTemplateTaskDialog::subtasksClosed);
    m_sheet = sheet;
    sheet->open();
    return sheet;
}

void PrefAddTemplateTaskDialog::subtasksClosed(PrefAddSubtasksDialog *sheet)
{
    // An empty list is stored as no key at all. The task counts as changed even if the texts are
    // the same as before, since they are not compared.
    if (sheet->currentTexts().isEmpty())
        m_task.remove(QStringLiteral("subtasks"));
    else
        m_task.insert(QStringLiteral("subtasks"), sheet->currentTexts());
    m_needSave = true;
    refreshButtons();
}

void PrefAddTemplateTaskDialog::savePriority(int item)
{
    // The item number is not what gets stored; priorityForItem() turns it into the value, and
    // priorityItem() does the reverse when the editor opens.
    m_task.insert(QStringLiteral("priority"), qint64(TemplateEditing::priorityForItem(item)));
    m_needSave = true;
}

void PrefAddTemplateTaskDialog::doneButtonAction()
{
    // The title is not followed while it is typed, so this is the one place where the field is
    // compared with the task and copied into it.
    const QVariant stored = m_task.value(QStringLiteral("taskTitle"));
    const QString field = m_title->text();
    if (SettingsValue::isText(stored)) {
        if (field.isEmpty()) {
            // An empty title never replaces the stored one: Done then saves nothing, for a new
            // task as for an existing one.
            m_needSave = false;
        } else if (field != stored.toString()) {
            m_task.insert(QStringLiteral("taskTitle"), field);
            m_needSave = true;
        }
    } else if (!field.isEmpty()) {
        m_task.insert(QStringLiteral("taskTitle"), field);
        m_needSave = true;
    }
    // Until now the task may hold keys of both modes. They are sorted out last, when
    // m_relativeTime has its final value, and left alone when nothing is saved.
    if (m_needSave)
        TemplateEditing::removeOtherModeKeys(m_task, m_relativeTime);
    // Sent before accept(), because the pane reads needSave() and currentTask() from the editor,
    // which deletes itself when closed.
    emit finished(this);
    accept();
}

// --- the Templates pane

PrefTemplatesDialog::PrefTemplatesDialog(QWidget *parent)
    : QDialog(parent)
    , m_table(templateTable(QStringLiteral("jorvane.pref.template"), this))
    , m_segments(new SegmentedControl({tr("Edit"), tr("Duplicate"), tr("Delete"), tr("Share")},
                                      true, this))
    , m_title(new QLineEdit(this))
    , m_listButton(new QComboBox(this))
    , m_tasksTable(templateTable(QStringLiteral("jorvane.pref.template.task"), this))
    , m_taskSegments(new SegmentedControl({tr("Add"), tr("Edit"), tr("Delete")}, true, this))
    , m_addEdit(new QPushButton(this))
    , m_close(new QPushButton(tr("Close"), this))
{
    setObjectName(QStringLiteral("PrefTemplatesDialog"));
    setWindowTitle(tr("Templates"));
    setWindowModality(Qt::WindowModal);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_segments->setObjectName(QStringLiteral("tableSegmentedControl"));
    m_title->setObjectName(QStringLiteral("titleTextField"));
    m_listButton->setObjectName(QStringLiteral("listButton"));
    m_tasksTable->setObjectName(QStringLiteral("tasksTableView"));
    m_taskSegments->setObjectName(QStringLiteral("tasksTableSegmentedControl"));
    m_addEdit->setObjectName(QStringLiteral("addEditButton"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_title->setPlaceholderText(tr("Title"));

    // Entries that are not maps are left out, so that each row of the table stands for a record
    // that can be read and edited.
    for (const QVariant &value : TemplateRecords::templates())
        if (value.typeId() == QMetaType::QVariantMap)
            m_templates.append(value);

    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(m_table, 1);
    left->addWidget(m_segments, 0, Qt::AlignLeft);
    columns->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    auto *form = new QFormLayout;
    form->addRow(PrefRows::caption(tr("Title")), m_title);
    form->addRow(PrefRows::caption(tr("List")), m_listButton);
    right->addLayout(form);
    right->addWidget(new QLabel(PrefRows::caption(tr("Tasks")), this));
    right->addWidget(m_tasksTable, 1);
    right->addWidget(m_taskSegments, 0, Qt::AlignLeft);
    right->addWidget(m_addEdit, 0, Qt::AlignRight);
    columns->addLayout(right, 1);
    layout->addLayout(buttonRow({m_close}));
    resize(600, 420);

    // The template segments need a selected row, and there is none at first. Of the task segments
    // "Add" is always available, as it needs no row.
    for (int i = 0; i < 4; ++i)
        m_segments->setSegmentEnabled(i, false);
    m_taskSegments->setSegmentEnabled(0, true);
    m_taskSegments->setSegmentEnabled(1, false);
    m_taskSegments->setSegmentEnabled(2, false);

    m_listsArray = orderedReminderLists();
    const QPixmap dot = menuItemDot();
    // Item i is m_listsArray[i], and the item after the last list is "None". Code below tests the
    // current index against m_listsArray.size() to recognise it, so nothing may be inserted before
    // or between these items.
    for (int i = 0; i < m_listsArray.size(); ++i) {
        const calstore::Calendar &calendar = m_listsArray.at(i);
        const QColor color(calendar.color.value_or(QString()));
        m_listButton->addItem(QIcon(color.isValid() ? ListIconImages::tinted(dot, color) : dot),
                              calendar.title, i);
    }
    m_listButton->addItem(tr("None"), int(m_listsArray.size()));
    m_listButton->setCurrentIndex(int(m_listsArray.size()));

    // Moving rows would make m_editingIndex point at another template. While one is being edited
    // the drag is refused, but its edit is kept and the form reset, so the next attempt goes
    // through.
    m_table->canDrag = [this] {
        if (m_editingIndex == -1)
            return true;
        templateSelectionChanged();
        return false;
    };
    connect(m_table, &PrefReorderList::rowsDropped, this, &PrefTemplatesDialog::moveTemplates);
    connect(m_tasksTable, &PrefReorderList::rowsDropped, this, &PrefTemplatesDialog::moveTasks);
    connect(m_table, &QListWidget::itemSelectionChanged, this, [this] {
        // Deferred to the next turn of the event loop because templateSelectionChanged() may
        // rebuild the table through keepEdit(). Done directly, that would remove the items while
        // the table is still handling the click that selected one.
        QTimer::singleShot(0, this, &PrefTemplatesDialog::templateSelectionChanged);
    });
    connect(m_tasksTable, &QListWidget::itemSelectionChanged, this,
            &PrefTemplatesDialog::taskSelectionChanged);
    connect(m_table, &QListWidget::itemDoubleClicked, this,
            &PrefTemplatesDialog::loadSelectedTemplate);
    connect(m_tasksTable, &QListWidget::itemDoubleClicked, this,
            [this] { tasksTableSegmentedControlAction(1); });
    connect(m_segments, &SegmentedControl::activated, this,
            &PrefTemplatesDialog::tableSegmentedControlAction);
    connect(m_taskSegments, &SegmentedControl::activated, this,
            &PrefTemplatesDialog::tasksTableSegmentedControlAction);
    connect(m_addEdit, &QPushButton::clicked, this, &PrefTemplatesDialog::addEditButtonAction);
    connect(m_close, &QPushButton::clicked, this, &PrefTemplatesDialog::closeButtonAction);
    // The index is set before the rest because the form's reload methods branch on it.
    setComposing();
    reloadTemplates();
}

// Changes just the index and the button's label. Callers clear or reload the title, tasks and list
// choice themselves.
void PrefTemplatesDialog::setComposing()
{
    m_editingIndex = -1;
    m_addEdit->setText(tr("Templates") + QStringLiteral(": ") + tr("Add"));
}

// Signals are blocked so that rebuilding the rows is not taken for a click, which would reset the
// form. Callers therefore have to bring the segments and the form up to date on their own.
void PrefTemplatesDialog::reloadTemplates(int select)
{
    const QSignalBlocker blocker(m_table);
    m_table->clear();
    for (const QVariant &value : std::as_const(m_templates))
        m_table->addItem(TemplateRecords::title(value.toMap()));
    // Clearing and refilling loses the selection, so it is put back by row number; a negative
    // number leaves nothing selected.
    m_table->setCurrentRow(select);
    if (select < 0)
        m_table->clearSelection();
}

void PrefTemplatesDialog::reloadTasks()
{
    const QSignalBlocker blocker(m_tasksTable);
    m_tasksTable->clear();
    for (const QVariant &task : std::as_const(m_tasks))
        m_tasksTable->addItem(TemplateRecords::taskTitle(task.toMap()));
    // No selection signal gets out while the blocker lives, so the segments are updated by the
    // direct call that follows.
    m_tasksTable->setCurrentRow(-1);
    taskSelectionChanged();
}

void PrefTemplatesDialog::reloadFormTasks()
{
    // Reads m_editingIndex, so it must be set first. With -1 the form starts without tasks;
    // otherwise m_tasks becomes a copy of the record's list, and edits stay out of m_templates
    // until keepEdit() or addEditButtonAction().
    if (m_editingIndex == -1)
        m_tasks.clear();
    else if (const std::optional<QVariantList> stored =
                 TemplateRecords::tasks(m_templates.at(m_editingIndex).toMap()))
        m_tasks = *stored;
    reloadTasks();
}

void PrefTemplatesDialog::reloadListChoice()
{
    // Starts from "None" and moves on only when the whole chain works out: the record names a
    // list, that identifier leads to a calendar, and the calendar is among those offered.
    m_listButton->setCurrentIndex(int(m_listsArray.size()));
    if (m_editingIndex == -1)
        return;
    const QVariant list = m_templates.at(m_editingIndex).toMap().value(QStringLiteral("list"));
    if (!SettingsValue::isText(list))
        return;
    const std::optional<calstore::Calendar> calendar =
        JVDB::shared().calendarForListIdentifier(list.toString());
    if (!calendar)
        return;
    for (int i = 0; i < m_listsArray.size(); ++i)
        if (m_listsArray.at(i).calendarIdentifier == calendar->calendarIdentifier)
            m_listButton->setCurrentIndex(i);
}

// The pop-up knows calendars while a template stores a list identifier, so the choice is
// translated here. "None" lies one past the last list and gives nullopt.
std::optional<QString> PrefTemplatesDialog::chosenListIdentifier() const
{
    const int index = m_listButton->currentIndex();
    if (index < 0 || index >= m_listsArray.size())
        return std::nullopt;
    return JVDB::shared().listIdentifierForCalendarIdentifier(
        m_listsArray.at(index).calendarIdentifier);
}

// Folds the form into the record being edited when the user leaves it without pressing the button.
// A new template (-1) is not kept this way, nor is an edit whose title is empty.
void PrefTemplatesDialog::keepEdit()
{
    if (m_editingIndex < 0 || m_editingIndex >= m_templates.size() || m_title->text().isEmpty())
        return;
    QVariantMap record = m_templates.at(m_editingIndex).toMap();
    // The record is written back only if the title, tasks or list differ. Merely looking at a
    // template thus leaves m_changed alone, and closing writes nothing on its account.
    bool edited = false;
    const QVariant title = record.value(QStringLiteral("title"));
    if (SettingsValue::isText(title) && title.toString() != m_title->text()) {
        record.insert(QStringLiteral("title"), m_title->text());
        edited = true;
    }
    if (TemplateRecords::tasks(record) != m_tasks) {
        record.insert(QStringLiteral("tasks"), m_tasks);
        edited = true;
    }
    // A changed list is kept as well, so that clicking another row loses nothing.
    const int listIndex = m_listButton->currentIndex();
    const QVariant storedList = record.value(QStringLiteral("list"));
    if (listIndex == m_listsArray.size()) {
        // Removing a list counts as an edit just when one was stored; otherwise a template that
        // never had a list would be marked as changed.
        if (record.contains(QStringLiteral("list")) && !storedList.toString().isEmpty()) {
            record.remove(QStringLiteral("list"));
            edited = true;
        }
    } else if (const std::optional<QString> identifier = chosenListIdentifier();
               identifier && storedList.toString() != *identifier) {
        record.insert(QStringLiteral("list"), *identifier);
        edited = true;
    }
    if (!edited)
        return;
    m_templates[m_editingIndex] = record;
    // The title may have changed, so the rows are rebuilt. The current row is passed on because it
    // is already the one the user has just clicked, not the one being edited.
    reloadTemplates(m_table->currentRow());
    m_changed = true;
    m_tasks.clear();
}

void PrefTemplatesDialog::templateSelectionChanged()
{
    // Has to come first: it reads m_editingIndex, the title and m_tasks, and all of them are reset
    // below.
    keepEdit();
    // A table can have a current row that is not selected, so both are checked before the row is
    // used.
    const int row = m_table->currentIndex().isValid() && !m_table->selectedItems().isEmpty()
                        ? m_table->currentRow()
                        : -1;
    const bool selected = row >= 0;
    m_segments->setSegmentEnabled(0, selected);
    m_segments->setSegmentEnabled(1, selected);
    // The last template cannot be deleted; deleteSelected() checks the same limit again.
    m_segments->setSegmentEnabled(2, selected && m_templates.size() > 1);
    m_segments->setSegmentEnabled(3, selected);
    m_title->clear();
    // Selecting a row does not load it into the form. The index goes back to -1 before the two
    // reloads, which then give an empty task list and "None"; Edit or a double click does the
    // loading.
    setComposing();
    reloadFormTasks();
    reloadListChoice();
}

void PrefTemplatesDialog::taskSelectionChanged()
{
    const bool selected = !m_tasksTable->selectedItems().isEmpty();
    m_taskSegments->setSegmentEnabled(0, true);
    m_taskSegments->setSegmentEnabled(1, selected);
    // Delete needs a second task to remain, so a template does not lose its last one this way.
    m_taskSegments->setSegmentEnabled(2, selected && m_tasks.size() > 1);
}

// The numbers follow the order of the labels given to m_segments in the constructor.
void PrefTemplatesDialog::tableSegmentedControlAction(int segment)
{
    switch (segment) {
    case 0:
        loadSelectedTemplate();
        break;
    case 1:
        duplicateSelected();
        break;
    case 2:
        deleteSelected();
        break;
    case 3:
        shareSelected();
        break;
    default:
        break;
    }
}

void PrefTemplatesDialog::loadSelectedTemplate()
{
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_templates.size())
        return;
    // From here on the form stands for this row. The index is set before the reloads, as they
    // fetch the tasks and the list through it.
    m_editingIndex = row;
    m_title->setText(TemplateRecords::title(m_templates.at(row).toMap()));
    reloadFormTasks();
    reloadListChoice();
    m_addEdit->setText(tr("Templates") + QStringLiteral(": ") + tr("Edit"));
}

void PrefTemplatesDialog::duplicateSelected()
{
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_templates.size())
        return;
    const std::optional<QVariantMap> copy =
        TemplateEditing::duplicated(m_templates.at(row).toMap());
    if (!copy)
        return;
    // The copy goes to the end, so the rows before it and m_editingIndex keep their positions.
    m_templates.append(*copy);
    reloadTemplates();
    reloadFormTasks();
    reloadListChoice();
    m_changed = true;
    // reloadTemplates() dropped the selection without a signal, so the segments that need a row
    // are switched off by hand.
    for (int i = 0; i < 4; ++i)
        m_segments->setSegmentEnabled(i, false);
}

void PrefTemplatesDialog::deleteSelected()
{
    const int row = m_table->currentRow();
    if (m_templates.size() < 2 || row < 0 || row >= m_templates.size())
        return;
    // The reset comes before the removal: an index left from an edit could point at the wrong
    // record or past the end once the list is shorter, and the reloads below would use it.
    setComposing();
    m_title->clear();
    m_templates.removeAt(row);
    reloadTemplates();
    reloadFormTasks();
    reloadListChoice();
    m_changed = true;
    for (int i = 0; i < 4; ++i)
        m_segments->setSegmentEnabled(i, false);
}

// Puts the link on the clipboard and returns it as well. The result is empty, and the clipboard is
// left alone, when no row is current or no link can be made.
QString PrefTemplatesDialog::shareSelected()
{
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_templates.size())
        return {};
    // A list identifier stands for a list in this database, so a way to look up the list's title
    // is handed along.
    const std::optional<QString> link =
        TemplateRecords::shareLink(m_templates.at(row).toMap(), [](const QString &identifier) {
            return JVDB::shared().listTitleForIdentifier(identifier);
        });
    if (!link)
        return {};
    QApplication::clipboard()->setText(*link);
    return *link;
}

void PrefTemplatesDialog::addEditButtonAction()
{
    const QString title = m_title->text();
    if (m_editingIndex == -1) {
        // A new template needs a title and at least one task; with either missing the form is left
        // as it is, so the user can go on.
        if (title.isEmpty() || m_tasks.isEmpty())
            return;
        QVariantMap record{{QStringLiteral("title"), title}, {QStringLiteral("tasks"), m_tasks}};
        if (const std::optional<QString> identifier = chosenListIdentifier())
            record.insert(QStringLiteral("list"), *identifier);
        m_templates.append(record);
    } else {
        if (title.isEmpty())
            return;
        // Starts from the stored record so that keys the form does not show are kept.
        QVariantMap record = m_templates.at(m_editingIndex).toMap();
        record.insert(QStringLiteral("title"), title);
        record.insert(QStringLiteral("tasks"), m_tasks);
        // "None" removes the list. A chosen list without an identifier changes nothing, and the
        // record keeps the one it had.
        if (m_listButton->currentIndex() == m_listsArray.size())
            record.remove(QStringLiteral("list"));
        else if (const std::optional<QString> identifier = chosenListIdentifier())
            record.insert(QStringLiteral("list"), *identifier);
        m_templates[m_editingIndex] = record;
    }
    // The title has been stored by now, so the form can be emptied. It is back to composing a new
    // template whichever branch was taken.
    reloadTemplates();
    m_title->clear();
    m_changed = true;
    setComposing();
    m_tasks.clear();
    reloadTasks();
    m_listButton->setCurrentIndex(int(m_listsArray.size()));
}

void PrefTemplatesDialog::tasksTableSegmentedControlAction(int segment)
{
    const int row = m_tasksTable->currentRow();
    if (segment == 0) {
        // The index is set before the editor opens, because openTaskEditor() picks the task by it
        // and templateTaskEditorDidFinish() later stores the result under it; -1 stands for a new
        // task.
        m_editingTaskIndex = -1;
        openTaskEditor(false);
    } else if (segment == 1) {
        if (row < 0 || row >= m_tasks.size())
            return;
        m_editingTaskIndex = row;
        openTaskEditor(true);
    } else if (segment == 2) {
        if (m_tasks.size() < 2 || row < 0 || row >= m_tasks.size())
            return;
        m_tasks.removeAt(row);
        reloadTasks();
        m_changed = true;
    }
}

PrefAddTemplateTaskDialog *PrefTemplatesDialog::openTaskEditor(bool editing)
{
    // Stays empty for a new task, and the editor's constructor turns that into a task with an
    // empty title.
    QVariantMap task;
    if (editing && m_editingTaskIndex >= 0 && m_editingTaskIndex < m_tasks.size())
        task = m_tasks.at(m_editingTaskIndex).toMap();
    auto *editor = new PrefAddTemplateTaskDialog(editing, task, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &PrefAddTemplateTaskDialog::finished, this,
            &PrefTemplatesDialog::templateTaskEditorDidFinish);
    m_editor = editor;
    editor->open();
    return editor;
}

void PrefTemplatesDialog::templateTaskEditorDidFinish(PrefAddTemplateTaskDialog *editor)
{
    // Leaves the list and m_changed untouched when nothing was edited or the title was emptied.
    if (!editor->needSave())
        return;
    if (!editor->isEditingTask())
        m_tasks.append(editor->currentTask());
    else if (m_editingTaskIndex >= 0 && m_editingTaskIndex < m_tasks.size())
        m_tasks[m_editingTaskIndex] = editor->currentTask();
    reloadTasks();
    m_changed = true;
}

void PrefTemplatesDialog::moveTemplates(const QList<int> &rows, int row)
{
    // Row numbers shift here, which is acceptable only because canDrag refuses a drag while
    // m_editingIndex points at a row.
    TemplateEditing::moveRows(m_templates, rows, row);
    m_changed = true;
    reloadTemplates();
}

void PrefTemplatesDialog::moveTasks(const QList<int> &rows, int row)
{
    // Changes the form's copy of the tasks; the record takes the new order when the form is folded
    // in or the button is pressed.
    TemplateEditing::moveRows(m_tasks, rows, row);
    m_changed = true;
    reloadTasks();
}

void PrefTemplatesDialog::closeButtonAction()
{
    // A filled-in title means the form may hold unsaved work, so the button's action runs first,
    // and what it adds to m_templates is part of the write below. Its own conditions still hold: a
    // new template without tasks is not added.
    if (!m_title->text().isEmpty())
        addEditButtonAction();
    // Written in one go and only after a change, so opening and closing the pane leaves storage as
    // it was.
    if (m_changed)
        TemplateRecords::writeTemplates(m_templates);
    emit closed();
    accept();
}

} // namespace jv
