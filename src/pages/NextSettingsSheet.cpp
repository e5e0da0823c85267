// SPDX-License-Identifier: GPL-3.0-or-later

#include "NextSettingsSheet.h"

#include "NextEntries.h"
#include "SettingsRowList.h"

#include "itemstore/JVDB.h"
#include "itemstore/SyncWriterServices.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// Gives an empty title both for a list without one and for an identifier that no list has, so an
// entry whose list is gone still gets a row in the table.
QString listTitle(const QString &identifier)
{
    for (const List &list : JVDB::shared().listsArray()) {
        if (list.identifier == identifier)
            return list.title.value_or(QString());
    }
    return {};
}

} // namespace

// The sheet works on its own copy of the entries. Adding, editing, deleting and moving change
// m_entries and set m_changed; the setting itself is written only by storeChanges, when the sheet
// closes.
NextSettingsSheet::NextSettingsSheet(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("nextSettingsSheet"));
    setWindowTitle(tr("Next Page"));
    if (const auto stored =
            NextEntries::storedEntries(JVUser::shared().object(SettingsKey::jvNext)))
        m_entries = *stored;

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(tr("Lists on the Next Page"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_table = new SettingsRowList(kDragType, 2, this);
    m_table->setObjectName(QStringLiteral("nextSettingsTable"));
    m_table->setMinimumSize(340, 200);
    layout->addWidget(m_table, 1);
    connect(m_table, &QTreeWidget::itemSelectionChanged, this,
            &NextSettingsSheet::selectionChanged);
    connect(m_table, &SettingsRowList::rowsDropped, this, &NextSettingsSheet::moveRows);

    auto *rowButtons = new QHBoxLayout;
    m_edit = new QPushButton(tr("Edit"), this);
    m_edit->setObjectName(QStringLiteral("nextSettingsEdit"));
    m_delete = new QPushButton(tr("Delete"), this);
    m_delete->setObjectName(QStringLiteral("nextSettingsDelete"));
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
    connect(m_edit, &QPushButton::clicked, this, &NextSettingsSheet::editSelected);
    connect(m_delete, &QPushButton::clicked, this, &NextSettingsSheet::deleteSelected);
    rowButtons->addWidget(m_edit);
    rowButtons->addWidget(m_delete);
    rowButtons->addStretch(1);
    layout->addLayout(rowButtons);

    auto *add = new QHBoxLayout;
    m_listPopup = new QComboBox(this);
    m_listPopup->setObjectName(QStringLiteral("nextSettingsList"));
    QStringList titles;
    // Fills titles in the same order as the returned lists, so the popup's index is also the index
    // into m_showingLists. editSelected and addOrEdit depend on that.
    m_showingLists = NextEntries::offeredLists(JVDB::shared().listsArray(), &titles);
    m_listPopup->addItems(titles);
    add->addWidget(m_listPopup, 1);
    auto *views = new QButtonGroup(this);
    views->setExclusive(true);
    const QStringList viewNames = {tr("List"), tr("Day"), tr("Week"), tr("Month")};
    // A button's position is the view number stored in the entry: List 0, Day 1, Week 2, Month 3.
    // Reordering the names would change the meaning of entries already stored.
    for (int view = 0; view < viewNames.size(); ++view) {
        auto *button = new QPushButton(viewNames.at(view), this);
        button->setCheckable(true);
        button->setObjectName(QStringLiteral("nextSettingsView%1").arg(view));
        views->addButton(button, view);
        m_views << button;
        add->addWidget(button);
    }
    // Day is checked at the start, the same view that selectedView falls back to.
    selectView(1);
    m_addEdit = new QPushButton(tr("Add"), this);
    m_addEdit->setObjectName(QStringLiteral("nextSettingsAdd"));
    connect(m_addEdit, &QPushButton::clicked, this, &NextSettingsSheet::addOrEdit);
    add->addWidget(m_addEdit);
    layout->addLayout(add);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_close = new QPushButton(tr("Close"), this);
    m_close->setObjectName(QStringLiteral("nextSettingsClose"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &NextSettingsSheet::closeSheet);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    // Escape closes as Close does, so changes are never left unstored.
    connect(this, &QDialog::rejected, this, &NextSettingsSheet::storeChanges);
    // Comes last because reloadTable ends in selectionChanged, which uses the Edit, Delete and Add
    // buttons created above.
    reloadTable();
}

int NextSettingsSheet::selectedView() const
{
    for (int view = 0; view < m_views.size(); ++view) {
        if (m_views.at(view)->isChecked())
            return view;
    }
    return 1;
}

void NextSettingsSheet::selectView(int view)
{
    // A stored view outside the four buttons leaves the present choice as it is. Checking one
    // button unchecks the others, as the group is exclusive.
    if (view >= 0 && view < m_views.size())
        m_views.at(view)->setChecked(true);
}

// Rebuilds all rows from m_entries in order, one row per entry, so a row number is also an index
// into m_entries. Each method that changes the entries must call this to keep the two in step.
void NextSettingsSheet::reloadTable()
{
    m_table->clear();
    for (const QVariantMap &entry : std::as_const(m_entries)) {
        // Wrapped without a task, just to read the identifier and view through NextEntry's
        // accessors.
        const NextEntry shown{entry, std::nullopt};
        auto *item = new QTreeWidgetItem(m_table);
        item->setText(0, listTitle(shown.identifier()));
        const std::optional<int> view = shown.view();
        // A missing view, or one outside 0 to 3, gives an empty cell, so viewText is asked only
        // about the four known views.
        item->setText(1,
                      view && *view >= 0 && *view <= 3 ? NextEntries::viewText(view) : QString());
        item->setSizeHint(0, QSize(0, 22));
    }
    // Called directly so that the buttons fit the new rows whether or not the rebuild itself
    // reported a change of selection.
    selectionChanged();
}

void NextSettingsSheet::selectionChanged()
{
    // In Qt the current item can be one that is not selected, so both are checked; -1 stands for
    // no row.
    const int row = m_table->currentItem() && m_table->currentItem()->isSelected()
                        ? m_table->indexOfTopLevelItem(m_table->currentItem())
                        : -1;
    m_edit->setEnabled(row >= 0);
    // The last remaining entry cannot be deleted, so the page keeps at least one.
    m_delete->setEnabled(row >= 0 && m_entries.size() != 1);
    // Selecting another row, or rebuilding the table, drops an edit in progress and turns the
    // button back to Add. Otherwise the edit could land on an entry that is no longer the selected
    // one.
    if (m_editingIndex != -1) {
        m_addEdit->setText(tr("Add"));
        m_editingIndex = -1;
    }
}

// Changes no entry yet: it loads the selected entry into the popup and the view buttons and notes
// its index. The entry is replaced when addOrEdit runs with m_editingIndex set.
void NextSettingsSheet::editSelected()
{
    const int row = m_table->indexOfTopLevelItem(m_table->currentItem());
    if (row < 0 || row >= m_entries.size())
        return;
    m_editingIndex = row;
    const NextEntry entry{m_entries.at(row), std::nullopt};
    for (int index = 0; index < m_showingLists.size(); ++index) {
        if (m_showingLists.at(index).identifier == entry.identifier()) {
            m_listPopup->setCurrentIndex(index);
            break;
        }
    }
    if (const auto view = entry.view())
        selectView(*view);
    m_addEdit->setText(tr("Edit"));
}

void NextSettingsSheet::deleteSelected()
{
    const int row = m_table->indexOfTopLevelItem(m_table->currentItem());
    // Repeats the rule of the Delete button, so the last entry stays even if this is called some
    // other way.
    if (m_entries.size() < 2 || row < 0 || row >= m_entries.size())
        return;
    m_entries.removeAt(row);
    m_changed = true;
    reloadTable();
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
}

// One button serves both jobs: with m_editingIndex at -1 it appends an entry, otherwise it
// replaces the one at that index.
void NextSettingsSheet::addOrEdit()
{
    const int index = m_listPopup->currentIndex();
    // The popup's index is -1 when no lists are offered; list is then null and no entry is made.
    const List *list =
        index >= 0 && index < m_showingLists.size() ? &m_showingLists.at(index) : nullptr;
    std::optional<QVariantMap> entry;
    if (list && list->identifier)
        entry = QVariantMap{{QStringLiteral("identifier"), *list->identifier},
                            {QStringLiteral("view"), selectedView()}};
    if (m_editingIndex != -1) {
        // Without a usable list the old entry stays and m_changed is not set, but edit mode ends
        // all the same.
        if (entry && m_editingIndex < m_entries.size()) {
            m_entries[m_editingIndex] = *entry;
            m_changed = true;
        }
        // Reset before reloadTable, so selectionChanged finds no edit left to cancel.
        m_editingIndex = -1;
        m_addEdit->setText(tr("Add"));
        reloadTable();
        return;
    }
    if (!entry)
        return;
    // Existing entries are not compared, so the same list can be added again, for instance once by
    // Day and once by Month.
    m_entries << *entry;
    m_changed = true;
    reloadTable();
}

void NextSettingsSheet::moveRows(const QList<int> &from, int row)
{
    // The jv:: is needed because inside the class the plain name finds this method and hides the
    // free function that reorders the list.
    jv::moveRows(m_entries, from, row);
    m_changed = true;
    reloadTable();
}

void NextSettingsSheet::storeChanges()
{
    if (!m_changed)
        return;
    // Cleared first, so a further call without new changes writes nothing and sends no second
    // signal.
    m_changed = false;
    JVUser &user = JVUser::shared();
    QVariantList stored;
    for (const QVariantMap &entry : std::as_const(m_entries))
        stored << entry;
    user.setValue(SettingsKey::jvNext, stored);
    // The setting is stored in either case; saving and uploading the lists happens only with
    // automatic sync on.
    if (user.boolValue(SettingsKey::v3AutoSync)) {
        JVDB::shared().saveLists();
        SyncWriterServices::shared().uploadLists();
    }
    // Sent only when something was stored, so closing an unchanged sheet stays silent.
    emit closedWithChanges();
}

void NextSettingsSheet::closeSheet()
{
    // Needed here because accept() does not emit rejected, the signal through which Escape reaches
    // storeChanges.
    storeChanges();
    accept();
}

} // namespace jv
