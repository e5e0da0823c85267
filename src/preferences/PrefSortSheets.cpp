// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefSortSheets.h"

#include "PrefReorder.h"
#include "PrefRows.h"

#include "itemstore/TagOrder.h"
#include "lists/ListEditorSheets.h"
#include "lists/SegmentedControl.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace jv {

namespace {

// Provides the two sheets that edit a custom sort order and the order of tags, plus the hooks that
// let the list editors open the same sheets. In both, a list of strings held by the dialog is the
// real state and the table merely mirrors it: every edit changes the list and then rebuilds the
// table. Segment clicks in the sort order sheet go through rule functions that work on key lists
// alone and keep a key and its reverse from being chosen together. Results leave by signal before
// the dialog closes, and the receiver does the storing. The sort order sheet can be cancelled,
// whereas the tag sheet hands its list back however it is closed.
QString tr(const char *text)
{
    return QCoreApplication::translate("PrefSortSheets", text);
}

// Shows the alert without blocking; it deletes itself when dismissed. The title is repeated as the
// main text, with the explanation set below it as informative text.
void warn(QWidget *parent, const QString &title, const QString &text)
{
    auto *alert = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    alert->setInformativeText(text);
    alert->setText(title);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

} // namespace

// --- the rules of the custom sort order

const QList<PrefCustomSortOrderRules::Control> &PrefCustomSortOrderRules::controls()
{
    // The position in this list identifies a control everywhere: in segments(), in changed(), in
    // m_controls and in the object names. The second key is the reverse direction and is empty
    // where there is none.
    static const QList<Control> list = {
        {QStringLiteral("dateA"), QStringLiteral("dateB"), "Due Date"},
        {QStringLiteral("priority"), {}, "Priority"},
        {QStringLiteral("listOrder"), {}, "List Order"},
        {QStringLiteral("sort"), {}, "Manual sort"},
        {QStringLiteral("createdTimeA"), QStringLiteral("createdTimeB"), "Created Time"},
        {QStringLiteral("alphabetA"), QStringLiteral("alphabetB"), "Alphabet"},
        {QStringLiteral("alertA"), QStringLiteral("alertB"), "Alert"},
        {QStringLiteral("tag"), {}, "Tag"},
    };
    return list;
}

QString PrefCustomSortOrderRules::keyTitle(const QString &key)
{
    for (const Control &control : controls()) {
        if (key == control.a)
            return tr(control.title);
        // The empty check stops an empty key from matching a control that has no reverse. A key
        // unknown to the list yields an empty title.
        if (!control.b.isEmpty() && key == control.b)
            return tr(control.title) + QStringLiteral(" - ") + tr("Reverse");
    }
    return {};
}

std::pair<bool, bool> PrefCustomSortOrderRules::segments(const QStringList &keys, int index)
{
    const Control &control = controls().at(index);
    // If a stored list holds both directions, the first one wins, so the two segments are never
    // shown selected together.
    if (keys.contains(control.a))
        return {true, false};
    if (!control.b.isEmpty() && keys.contains(control.b))
        return {false, true};
    return {false, false};
}

// Works out the key list after a click, given the segment states that the click left behind. The
// returned states can differ from those passed in, and the caller must put them back on the
// control.
PrefCustomSortOrderRules::Change
PrefCustomSortOrderRules::changed(const QStringList &keys, int index, bool first, bool second)
{
    const Control &control = controls().at(index);
    Change change{keys, first, second, true};
    const auto append = [&change](const QString &key) {
        // A key already present keeps its place; a new one goes to the end, as the last tie-break.
        if (!change.keys.contains(key))
            change.keys.append(key);
    };
    if (control.b.isEmpty()) {
        change.second = false;
        if (first)
            append(control.a);
        else
            change.keys.removeOne(control.a);
        return change;
    }
    // Both selected means one was on already and the other was just clicked. The key still in the
    // list is the older choice and gives way: with dateA, tag and a click on Reverse, dateA is
    // removed and dateB appended, giving tag, dateB.
    if (first && second) {
        if (keys.contains(control.b)) {
            change.second = false;
            change.keys.removeOne(control.b);
            append(control.a);
        } else if (keys.contains(control.a)) {
            change.first = false;
            change.keys.removeOne(control.a);
            append(control.b);
        } else {
            // Neither key was in the list, so there is no older choice to replace; the keys stay
            // as they are and the table needs no rebuild.
            change.reload = false;
        }
    } else if (first) {
        change.keys.removeOne(control.b);
        append(control.a);
    } else if (second) {
        change.keys.removeOne(control.a);
        append(control.b);
    } else {
        // Deselecting can empty the list altogether. That is allowed here and refused only by
        // doneButtonAction.
        change.keys.removeOne(control.a);
        change.keys.removeOne(control.b);
    }
    return change;
}

// --- the custom sort order sheet

PrefCustomSortOrderDialog::PrefCustomSortOrderDialog(const QStringList &selectedKeys,
                                                     QWidget *parent)
    : QDialog(parent)
    , m_keys(selectedKeys)
{
    setObjectName(QStringLiteral("PrefCustomSortOrderDialog"));
    setWindowTitle(tr("Sort Order"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QHBoxLayout(this);
    auto *form = new QFormLayout;
    for (int i = 0; i < PrefCustomSortOrderRules::controls().size(); ++i) {
        const PrefCustomSortOrderRules::Control &control =
            PrefCustomSortOrderRules::controls().at(i);
        QStringList labels = {tr(control.title)};
        if (!control.b.isEmpty())
            labels.append(tr("Reverse"));
        auto *segments = new SegmentedControl(labels, true, this);
        segments->setObjectName(QStringLiteral("sortControl%1").arg(i));
        // The index is captured by value because it names the control long after the loop has
        // ended. The count is checked first, since a control without a reverse has no segment 1 to
        // ask.
        connect(segments, &SegmentedControl::activated, this, [this, i, segments] {
            setSegments(i, segments->isSelected(0),
                        segments->count() > 1 && segments->isSelected(1));
        });
        m_controls.append(segments);
        form->addRow(segments);
    }
    layout->addLayout(form);
    auto *right = new QVBoxLayout;
    m_table = new PrefReorderList(QStringLiteral("jorvane.sortorder"), this);
    m_table->setObjectName(QStringLiteral("sortOrderTable"));
    connect(m_table, &PrefReorderList::rowsDropped, this, [this](const QList<int> &rows, int gap) {
        // The drop is applied to m_keys, and the table is then rebuilt from it, so that rows and
        // keys cannot drift apart.
        PrefReorder::move(m_keys, rows, gap);
        reloadTable();
    });
    right->addWidget(m_table);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    m_done = new QPushButton(tr("Done"), this);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_done);
    right->addLayout(buttons);
    layout->addLayout(right);
    connect(cancel, &QPushButton::clicked, this, &PrefCustomSortOrderDialog::cancelButtonAction);
    connect(m_done, &QPushButton::clicked, this, &PrefCustomSortOrderDialog::doneButtonAction);
    // Cancel and Escape alike hand nothing back.
    connect(this, &QDialog::rejected, this, &PrefCustomSortOrderDialog::customSortOrderDidCancel);
    // The controls and the table are both filled from m_keys, so this has to follow the creation
    // of all of them.
    showSegments();
    reloadTable();
}

void PrefCustomSortOrderDialog::showSegments()
{
    for (int i = 0; i < m_controls.size(); ++i) {
        const auto [first, second] = PrefCustomSortOrderRules::segments(m_keys, i);
        m_controls.at(i)->setSelected(0, first);
        if (m_controls.at(i)->count() > 1)
            m_controls.at(i)->setSelected(1, second);
    }
}

void PrefCustomSortOrderDialog::setSegments(int control, bool first, bool second)
{
    if (control < 0 || control >= m_controls.size())
        return;
    const PrefCustomSortOrderRules::Change change =
        PrefCustomSortOrderRules::changed(m_keys, control, first, second);
    SegmentedControl *segments = m_controls.at(control);
    // The corrected states go back to the control, because after a click on the opposite direction
    // both segments would otherwise remain selected.
    segments->setSelected(0, change.first);
    if (segments->count() > 1)
        segments->setSelected(1, change.second);
    // Must come before the rebuild, which reads m_keys.
    m_keys = change.keys;
    if (change.reload)
        reloadTable();
}

void PrefCustomSortOrderDialog::reloadTable()
{
    m_table->clear();
    for (const QString &key : std::as_const(m_keys))
        m_table->addItem(PrefCustomSortOrderRules::keyTitle(key));
}

void PrefCustomSortOrderDialog::doneButtonAction()
{
    if (m_keys.isEmpty()) {
        warn(this, tr("Sort Order"), tr("Need at least 1"));
        // Emitted in place of a result; the sheet stays open with its keys untouched.
        emit refused();
        return;
    }
    // Listeners get the keys while the sheet still exists. accept() does not emit rejected, so a
    // finished sheet never reports a cancel as well.
    emit customSortOrderDidFinish(m_keys);
    accept();
}

void PrefCustomSortOrderDialog::cancelButtonAction()
{
    reject();
}

// --- the tag order sheet

PrefSortTagsDialog::PrefSortTagsDialog(const QStringList &currentTags, QWidget *parent)
    : QDialog(parent)
    , m_tags(currentTags)
{
    setObjectName(QStringLiteral("PrefSortTagsDialog"));
    setWindowTitle(tr("Tags"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    m_automatic = new QCheckBox(tr("Automatic"), this);
    m_automatic->setObjectName(QStringLiteral("automaticCheck"));
    layout->addWidget(m_automatic);
    m_table = new PrefReorderList(QStringLiteral("jorvane.sort.tag"), this);
    m_table->setObjectName(QStringLiteral("tagsTable"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_table);
    m_segments =
        new SegmentedControl({QStringLiteral("−"), QString(), tr("Delete All")}, false, this);
    m_segments->setObjectName(QStringLiteral("tagSegments"));
    auto *entry = new QHBoxLayout;
    m_field = new QLineEdit(QStringLiteral("#"), this);
    m_field->setObjectName(QStringLiteral("tagField"));
    // Focus puts the insertion point after the "#" instead of selecting it.
    m_field->installEventFilter(this);
    m_add = new QPushButton(tr("Add"), this);
    m_add->setObjectName(QStringLiteral("addButton"));
    entry->addWidget(m_segments);
    entry->addWidget(m_field, 1);
    entry->addWidget(m_add);
    layout->addLayout(entry);
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setDefault(false);
    // With automatic defaults off for both buttons, Return in the field adds the tag without also
    // pressing Close.
    close->setAutoDefault(false);
    m_add->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(m_automatic, &QCheckBox::clicked, this, &PrefSortTagsDialog::checkButtonAction);
    connect(m_add, &QPushButton::clicked, this, &PrefSortTagsDialog::addButtonAction);
    // Return and loss of focus both add the text. When a click on Add takes the focus, the tag is
    // added by this signal first, and the click then finds only "#" and does nothing.
    connect(m_field, &QLineEdit::editingFinished, this, &PrefSortTagsDialog::addButtonAction);
    connect(m_segments, &SegmentedControl::activated, this,
            &PrefSortTagsDialog::segmentedControlAction);
    connect(close, &QPushButton::clicked, this, &PrefSortTagsDialog::closeButtonAction);
    connect(m_table, &QListWidget::itemSelectionChanged, this,
            &PrefSortTagsDialog::refreshSegments);
    connect(m_table, &PrefReorderList::rowsDropped, this, [this](const QList<int> &rows, int gap) {
        PrefReorder::move(m_tags, rows, gap);
        reloadTable();
    });

    // An empty list stands for Automatic. `clicked` does not fire for setChecked, so
    // checkButtonAction cannot replace the tags that were passed in.
    m_automatic->setChecked(m_tags.isEmpty());
    setCustomEnabled(!m_tags.isEmpty());
    reloadTable();
}

bool PrefSortTagsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && event->type() == QEvent::FocusIn) {
        // The zero timer runs after the field has handled the focus event, whose select-all would
        // otherwise undo this. The event is passed on as usual.
        QTimer::singleShot(0, m_field, [field = QPointer(m_field)] {
            if (field) {
                field->deselect();
                field->setCursorPosition(int(field->text().size()));
            }
        });
    }
    return QDialog::eventFilter(watched, event);
}

void PrefSortTagsDialog::setCustomEnabled(bool enabled)
{
    m_field->setEnabled(enabled);
    m_add->setEnabled(enabled);
}

void PrefSortTagsDialog::reloadTable()
{
    m_table->clear();
    m_table->addItems(m_tags);
    refreshSegments();
}

void PrefSortTagsDialog::refreshSegments()
{
    // Minus needs a selected row and at least two tags, so it cannot remove the last one; Delete
    // All can. The blank middle segment is never enabled.
    m_segments->setSegmentEnabled(0, !m_table->selectedItems().isEmpty() && m_tags.size() >= 2);
    m_segments->setSegmentEnabled(1, false);
    m_segments->setSegmentEnabled(2, !m_tags.isEmpty());
}

void PrefSortTagsDialog::checkButtonAction()
{
    if (m_automatic->isChecked()) {
        m_tags.clear();
        setCustomEnabled(false);
    } else {
        // Leaving Automatic starts from the current tag order instead of an empty table. Ticking
        // the box again discards any edits.
        m_tags = TagOrder::tagsArray();
        setCustomEnabled(true);
    }
    reloadTable();
}

void PrefSortTagsDialog::addButtonAction()
{
    const QString text = m_field->text();
    // A lone "#" is the field's resting state and counts as empty. Other text is appended exactly
    // as typed, even if the tag is already listed.
    if (!m_field->isEnabled() || text.isEmpty() || text == QLatin1String("#"))
        return;
    m_tags.append(text);
    reloadTable();
    m_field->setText(QStringLiteral("#"));
    QTimer::singleShot(10, m_field, [field = QPointer(m_field)] {
        if (field)
            field->setCursorPosition(int(field->text().size()));
    });
}

void PrefSortTagsDialog::segmentedControlAction(int segment)
{
    if (segment == 0) {
        const QList<QListWidgetItem *> selected = m_table->selectedItems();
        if (selected.isEmpty() || m_tags.size() <= 1)
            return;
        // Rows follow m_tags one to one, so the row number is also the index to remove.
        m_tags.removeAt(m_table->row(selected.first()));
        reloadTable();
    } else if (segment == 2) {
        m_tags.clear();
        reloadTable();
    }
}

void PrefSortTagsDialog::handBack()
{
    // Closing can pass through here more than once; the flag is set before the signal, so the tags
    // are handed back a single time.
    if (m_closed)
        return;
    m_closed = true;
    emit sortTagsDidClose(m_tags);
    // Comes after the signal so that a directly connected receiver has stored the new tags before
    // the array is refreshed.
    TagOrder::refreshTagsArray();
    PrefRows::uploadOthers();
}

void PrefSortTagsDialog::closeButtonAction()
{
    handBack();
    accept();
}

// Escape and the window's close button arrive here, and they keep the edits just as Close does.
void PrefSortTagsDialog::reject()
{
    handBack();
    QDialog::reject();
}

// --- the seams of the list editors

void PrefSortSheets::install()
{
    ListEditorSheets::setCustomSortOrderSheet([](QWidget *parent,
                                                 const std::optional<QStringList> &start,
                                                 const ListEditorSheets::Answer &answer) {
        // Without a start order the sheet opens with no keys, and Done is refused until one is
        // chosen.
        auto *sheet = new PrefCustomSortOrderDialog(start.value_or(QStringList()), parent);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(sheet, &PrefCustomSortOrderDialog::customSortOrderDidFinish, sheet,
                         [answer](const QStringList &keys) { answer(keys); });
        QObject::connect(sheet, &PrefCustomSortOrderDialog::customSortOrderDidCancel, sheet,
                         [answer] { answer(std::nullopt); });
        sheet->open();
    });
    ListEditorSheets::setTagOrderSheet([](QWidget *parent, const std::optional<QStringList> &start,
                                          const ListEditorSheets::Answer &answer) {
        auto *sheet = new PrefSortTagsDialog(start.value_or(QStringList()), parent);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(sheet, &PrefSortTagsDialog::sortTagsDidClose, sheet,
                         [answer](const QStringList &tags) { answer(tags); });
        sheet->open();
    });
}

} // namespace jv
