// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefQuickActionsPane.h"

#include "FavouriteEditing.h"
#include "PrefEditQuickActionDialog.h"
#include "PrefReorder.h"
#include "QuickActionShare.h"

#include "actions/JVQuickAction.h"
#include "itemstore/JVDB.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// Shows the store's quick actions as rows and carries each change back to the store.
// m_quickActions is a copy in which element i belongs to table row i, and reload() renews both
// together. Adding, editing, deleting and moving all take the same path: fetch the store's current
// list, change that copy, then let publish() hand it back and reload. Add and Edit do so only
// later, when their editor reports its result to merge(). The mail opener is shared by all panes
// and may be empty, so it is tested before use.
std::function<bool(const QUrl &)> &PrefQuickActionsPane::mailOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

PrefQuickActionsPane::PrefQuickActionsPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PrefQuickActionsPane"));
    auto *layout = new QVBoxLayout(this);
    m_table = new PrefReorderList(kDragType, this);
    m_table->setObjectName(QStringLiteral("quickActionsTable"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt gives a view a new selection model when its model is replaced, so this connection holds
    // only while the table keeps its present one.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PrefQuickActionsPane::updateButtons);
    layout->addWidget(m_table);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(tr("Add"), this);
    add->setObjectName(QStringLiteral("addQuickActionButton"));
    m_delete = new QPushButton(tr("Delete"), this);
    m_edit = new QPushButton(tr("Edit"), this);
    m_share = new QPushButton(tr("Share"), this);
    m_share->setObjectName(QStringLiteral("shareQuickActionButton"));
    auto *shareMenu = new QMenu(m_share);
    shareMenu->addAction(tr("Copy Link"), this, &PrefQuickActionsPane::copyLink);
    m_mail = shareMenu->addAction(tr("E-mail"), this, &PrefQuickActionsPane::mailLink);
    // Tested each time the menu opens, so an opener that is set after the pane was built still
    // counts.
    connect(shareMenu, &QMenu::aboutToShow, this,
            [this] { m_mail->setVisible(bool(mailOpener())); });
    m_share->setMenu(shareMenu);
    for (QPushButton *button : {add, m_delete, m_edit, m_share})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &PrefQuickActionsPane::addQuickAction);
    connect(m_edit, &QPushButton::clicked, this, &PrefQuickActionsPane::editSelectedQuickAction);
    connect(m_table, &QAbstractItemView::doubleClicked, this,
            &PrefQuickActionsPane::editSelectedQuickAction);
    connect(m_delete, &QPushButton::clicked, this,
            &PrefQuickActionsPane::deleteSelectedQuickAction);
    connect(m_table, &PrefReorderList::rowsDropped, this, &PrefQuickActionsPane::moveRows);
    // An import or a settings fetch while the tab is open shows at once.
    connect(&JVDB::shared(), &JVDB::quickActionsChanged, this, [this] {
        // After the pane's own publish() both lists are already equal, so a signal caused by it
        // does not lead to a second reload.
        if (m_quickActions != JVDB::shared().quickActions())
            reload();
    });
    reload();
}

int PrefQuickActionsPane::selectedRow() const
{
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void PrefQuickActionsPane::selectRow(int row)
{
    m_table->setCurrentIndex(m_table->model()->index(row, 0));
}

// Reads the selected row before the rows are replaced, then selects the same position again if it
// still exists. After row 2 of 5 is deleted, the action that moved up to row 2 is selected; after
// row 4, the last, is deleted, 4 is no longer below the size and no row is reselected.
void PrefQuickActionsPane::reload()
{
    const int row = selectedRow();
    m_quickActions = JVDB::shared().quickActions();
    QStringList titles;
    for (const QVariantMap &quickAction : m_quickActions)
        titles << JVQuickAction::titleForList(quickAction);
    m_table->setRows(titles);
    if (row >= 0 && row < m_quickActions.size())
        selectRow(row);
    updateButtons();
}

void PrefQuickActionsPane::publish()
{
    JVDB &store = JVDB::shared();
    // The flag is set before the list is handed over, so whoever reacts to the new list already
    // finds it marked for saving.
    store.setNeedSaveQuickActions(true);
    store.setQuickActions(m_quickActions);
    reload();
}

void PrefQuickActionsPane::updateButtons()
{
    const bool selected = selectedRow() >= 0;
    m_delete->setEnabled(selected);
    m_edit->setEnabled(selected);
    m_share->setEnabled(selected);
}

PrefEditQuickActionDialog *PrefQuickActionsPane::addQuickAction()
{
    // The index -1 marks a new quick action; merge() appends the result on seeing it.
    auto *editor = new PrefEditQuickActionDialog(-1, {}, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &PrefEditQuickActionDialog::quickActionFinished, this,
            &PrefQuickActionsPane::merge);
    editor->open();
    return editor;
}

PrefEditQuickActionDialog *PrefQuickActionsPane::editSelectedQuickAction()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_quickActions.size())
        return nullptr;
    // The row goes along as a fallback for records without an identifier. The editor gets the data
    // as it is now, and merge() later looks for the record's current place.
    auto *editor = new PrefEditQuickActionDialog(row, m_quickActions.at(row), this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &PrefEditQuickActionDialog::quickActionFinished, this,
            &PrefQuickActionsPane::merge);
    editor->open();
    return editor;
}

void PrefQuickActionsPane::merge(PrefEditQuickActionDialog *editor)
{
    if (!editor->needSave())
        return;
    // The store's quick actions as they are now: one imported meanwhile is kept.
    m_quickActions = JVDB::shared().quickActions();
    const QVariantMap result = editor->quickAction();
    if (editor->currentIndex() == -1) {
        m_quickActions.append(result);
    } else {
        // The edited quick action is found by its identifier, in case rows moved meanwhile.
        const QString identifier = result.value(QStringLiteral("identifier")).toString();
        // If an action opened from row 1 has moved to row 3 meanwhile, the search gives 3 and the
        // result goes there. The loop does not run for an empty identifier, which would match the
        // first other record lacking one.
        qsizetype at = -1;
        for (qsizetype i = 0; i < m_quickActions.size() && !identifier.isEmpty(); ++i) {
            if (m_quickActions.at(i).value(QStringLiteral("identifier")).toString() == identifier) {
                at = i;
                break;
            }
        }
        // A record without an identifier is known by its row only.
        if (identifier.isEmpty() && editor->currentIndex() < m_quickActions.size())
            at = editor->currentIndex();
        // The action was deleted while its editor was open, or its row no longer exists; the edit
        // is dropped and does not bring the action back.
        if (at < 0)
            return;
        m_quickActions[at] = result;
    }
    publish();
}

void PrefQuickActionsPane::deleteSelectedQuickAction()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_quickActions.size())
        return;
    // Copied before the list is fetched again, because the row number may not fit the new list.
    // removeOne() compares the whole record, so an action whose content has changed in the store
    // since then is not removed.
    const QVariantMap removed = m_quickActions.at(row);
    m_quickActions = JVDB::shared().quickActions();
    m_quickActions.removeOne(removed);
    publish();
}

QString PrefQuickActionsPane::shareLinkOfSelection() const
{
    const int row = selectedRow();
    if (row < 0 || row >= m_quickActions.size())
        return {};
    return QuickActionShare::link(m_quickActions.at(row), &QuickActionShare::listTitleInStore);
}

void PrefQuickActionsPane::copyLink()
{
    const QString link = shareLinkOfSelection();
    // Without a selection the link is empty, and the clipboard keeps what it holds.
    if (!link.isEmpty())
        QGuiApplication::clipboard()->setText(link);
}

void PrefQuickActionsPane::mailLink()
{
    const QString link = shareLinkOfSelection();
    // Calling an empty std::function throws, so the opener is tested here too and not only when
    // the menu is shown.
    if (!link.isEmpty() && mailOpener())
        mailOpener()(QuickActionShare::mailUrl(link));
}

void PrefQuickActionsPane::moveRows(const QList<int> &sources, int dropRow)
{
    // The row numbers come from the table, so they fit this fresh list only because the reload on
    // `quickActionsChanged` keeps the table in step with the store.
    m_quickActions = JVDB::shared().quickActions();
    FavouriteEditing::moveRows(m_quickActions, sources, dropRow);
    publish();
}

} // namespace jv
