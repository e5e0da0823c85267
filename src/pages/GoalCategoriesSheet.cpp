// SPDX-License-Identifier: GPL-3.0-or-later

#include "GoalCategoriesSheet.h"

#include "NextEntries.h"
#include "SettingsRowList.h"

#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SyncServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// Edits a working copy of the stored category names, which is written back when the sheet closes.
// Each change goes to m_categories first, sets m_changed, and then rebuilds the table from the
// list, so table rows and list indexes stay equal. One text field serves both adding and renaming:
// m_editingIndex is -1 for adding, else the row being renamed. A rename is the exception to the
// late write, as its callback runs at once.
GoalCategoriesSheet::GoalCategoriesSheet(Rename rename, QWidget *parent)
    : QDialog(parent)
    , m_rename(std::move(rename))
{
    setObjectName(QStringLiteral("goalCategoriesSheet"));
    setWindowTitle(tr("Categories"));
    // A stored value that is not a list of texts leaves the sheet with no categories.
    if (const auto stored =
            SettingsValue::textList(JVUser::shared().object(SettingsKey::goalCategories)))
        m_categories = *stored;

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(tr("Goal Categories"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    m_table = new SettingsRowList(kDragType, 1, this);
    m_table->setObjectName(QStringLiteral("goalCategoriesTable"));
    m_table->setMinimumSize(300, 180);
    layout->addWidget(m_table, 1);
    connect(m_table, &QTreeWidget::itemSelectionChanged, this,
            &GoalCategoriesSheet::selectionChanged);
    connect(m_table, &SettingsRowList::rowsDropped, this, &GoalCategoriesSheet::moveRows);

    auto *rowButtons = new QHBoxLayout;
    m_edit = new QPushButton(tr("Edit"), this);
    m_edit->setObjectName(QStringLiteral("goalCategoriesEdit"));
    m_delete = new QPushButton(tr("Delete"), this);
    m_delete->setObjectName(QStringLiteral("goalCategoriesDelete"));
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
    connect(m_edit, &QPushButton::clicked, this, &GoalCategoriesSheet::editSelected);
    connect(m_delete, &QPushButton::clicked, this, &GoalCategoriesSheet::deleteSelected);
    rowButtons->addWidget(m_edit);
    rowButtons->addWidget(m_delete);
    rowButtons->addStretch(1);
    layout->addLayout(rowButtons);

    auto *add = new QHBoxLayout;
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("goalCategoriesText"));
    m_text->setPlaceholderText(tr("Category"));
    m_addEdit = new QPushButton(tr("Add"), this);
    m_addEdit->setObjectName(QStringLiteral("goalCategoriesAdd"));
    connect(m_addEdit, &QPushButton::clicked, this, &GoalCategoriesSheet::addOrEdit);
    connect(m_text, &QLineEdit::returnPressed, this, &GoalCategoriesSheet::addOrEdit);
    add->addWidget(m_text, 1);
    add->addWidget(m_addEdit);
    layout->addLayout(add);
    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("goalCategoriesMessage"));
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: #e0443e"));
    m_message->hide();
    layout->addWidget(m_message);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_close = new QPushButton(tr("Close"), this);
    m_close->setObjectName(QStringLiteral("goalCategoriesClose"));
    connect(m_close, &QPushButton::clicked, this, &GoalCategoriesSheet::closeSheet);
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
    // Dismissing the dialog, as with Escape, also keeps the changes; there is no way to leave the
    // sheet that discards them.
    connect(this, &QDialog::rejected, this, &GoalCategoriesSheet::storeChanges);
    // Comes last because it runs selectionChanged, which uses the buttons and the text field made
    // above.
    reloadTable();
}

void GoalCategoriesSheet::reloadTable()
{
    m_table->clear();
    for (const QString &name : std::as_const(m_categories)) {
        auto *item = new QTreeWidgetItem(m_table);
        item->setText(0, name);
        item->setSizeHint(0, QSize(0, 22));
    }
    // Called directly, so the buttons and the edit mode are settled without relying on a signal
    // from the cleared table.
    selectionChanged();
}

void GoalCategoriesSheet::selectionChanged()
{
    // The current item can be unselected, and then it counts as no row.
    const int row = m_table->currentItem() && m_table->currentItem()->isSelected()
                        ? m_table->indexOfTopLevelItem(m_table->currentItem())
                        : -1;
    m_edit->setEnabled(row >= 0);
    m_delete->setEnabled(row >= 0 && m_categories.size() != 1);
    // A rename in progress ends when the selection changes, since the field would otherwise belong
    // to a row no longer selected. Text typed for a new category is left alone.
    if (m_editingIndex != -1) {
        m_text->clear();
        m_addEdit->setText(tr("Add"));
        m_editingIndex = -1;
    }
}

// The comparison is exact, so "health" is accepted beside "Health". `except` is the row being
// renamed; -1 matches no row, so a new name is checked against the full list.
QString GoalCategoriesSheet::refusal(const QString &name, int except) const
{
    if (name == QLatin1String("overview"))
        return tr("\"overview\" is the name of the overview goal.");
    for (int index = 0; index < m_categories.size(); ++index) {
        if (index != except && m_categories.at(index) == name)
            return tr("A category of that name exists already.");
    }
    return {};
}

void GoalCategoriesSheet::editSelected()
{
    const int row = m_table->indexOfTopLevelItem(m_table->currentItem());
    if (row < 0 || row >= m_categories.size())
        return;
    // From here on addOrEdit renames this row instead of adding.
    m_editingIndex = row;
    m_text->setText(m_categories.at(row));
    m_addEdit->setText(tr("Edit"));
}

void GoalCategoriesSheet::deleteSelected()
{
    const int row = m_table->indexOfTopLevelItem(m_table->currentItem());
    // The last category cannot be removed. The check stands here too because the method is public
    // and can run without the button.
    if (m_categories.size() < 2 || row < 0 || row >= m_categories.size())
        return;
    m_categories.removeAt(row);
    m_changed = true;
    reloadTable();
    m_edit->setEnabled(false);
    m_delete->setEnabled(false);
}

void GoalCategoriesSheet::addOrEdit()
{
    const QString name = m_text->text();
    m_message->hide();
    if (m_editingIndex != -1) {
        const int index = m_editingIndex;
        // An empty or unchanged name is no error: it skips the rename and just leaves edit mode.
        if (!name.isEmpty() && index < m_categories.size() && name != m_categories.at(index)) {
            const QString refused = refusal(name, index);
            if (!refused.isEmpty()) {
                m_message->setText(refused);
                m_message->show();
                // Edit mode and the typed text stay, so the name can be corrected and sent again.
                return;
            }
            // The goals move before the list changes. If that fails, the list still has the old
            // name and matches the goals.
            if (m_rename && !m_rename(m_categories.at(index), name)) {
                m_message->setText(
                    tr("The goals could not be read, so the category keeps its name."));
                m_message->show();
                return;
            }
            m_categories[index] = name;
            m_changed = true;
        }
        m_editingIndex = -1;
        m_text->clear();
        m_addEdit->setText(tr("Add"));
        reloadTable();
        return;
    }
    if (name.isEmpty())
        return;
    const QString refused = refusal(name, -1);
    if (!refused.isEmpty()) {
        m_message->setText(refused);
        m_message->show();
        return;
    }
    m_categories << name;
    m_changed = true;
    m_text->clear();
    reloadTable();
}

void GoalCategoriesSheet::moveRows(const QList<int> &from, int row)
{
    // The qualifier is needed because this method hides the free function of the same name.
    jv::moveRows(m_categories, from, row);
    m_changed = true;
    reloadTable();
}

void GoalCategoriesSheet::storeChanges()
{
    if (!m_changed)
        return;
    // Cleared before storing, so a second call finds nothing to do.
    m_changed = false;
    JVUser &user = JVUser::shared();
    user.setValue(SettingsKey::goalCategories, m_categories);
    // The upload follows setValue, so the new list is already in the settings when it starts.
    if (user.boolValue(SettingsKey::v3AutoSync))
        SyncServices::shared().uploadOthers();
    emit closedWithChanges();
}

// accept does not emit rejected, so the changes are stored here explicitly.
void GoalCategoriesSheet::closeSheet()
{
    storeChanges();
    accept();
}

} // namespace jv
