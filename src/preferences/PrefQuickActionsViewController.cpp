// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefQuickActionsViewController.h"

#include "FavouriteEditing.h"
#include "PrefEditQuickActionViewController.h"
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

// Shows the shared store's quick actions in a reorderable table and lets the user add, edit,
// delete, share and drag them. m_quickActions is a working copy whose rows line up with the
// table's after reload(). A change takes the store's list afresh, alters that copy and hands it to
// publish(), which stores it and reloads the table. Editor dialogs open without blocking, so their
// result comes back later through merge(), when the store may already hold something else.
std::function<bool(const QUrl &)> &PrefQuickActionsViewController::mailOpener()
{
    // One opener serves every instance and is handed out by reference, so assigning to the result
    // installs it. While it is empty, the E-mail entry is hidden and mailLink() does nothing.
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

PrefQuickActionsViewController::PrefQuickActionsViewController(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PrefQuickActionsViewController"));
    auto *layout = new QVBoxLayout(this);
    m_table = new PrefReorderList(kDragType, this);
    m_table->setObjectName(QStringLiteral("quickActionsTable"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PrefQuickActionsViewController::updateButtons);
    layout->addWidget(m_table);
    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(tr("Add"), this);
    add->setObjectName(QStringLiteral("addQuickActionButton"));
    m_delete = new QPushButton(tr("Delete"), this);
    m_edit = new QPushButton(tr("Edit"), this);
    m_share = new QPushButton(tr("Share"), this);
    m_share->setObjectName(QStringLiteral("shareQuickActionButton"));
    auto *shareMenu = new QMenu(m_share);
    shareMenu->addAction(tr("Copy Link"), this, &PrefQuickActionsViewController::copyLink);
    m_mail = shareMenu->addAction(tr("E-mail"), this, &PrefQuickActionsViewController::mailLink);
    // Checked at each opening of the menu, since the opener may be installed after this pane is
    // built.
    connect(shareMenu, &QMenu::aboutToShow, this,
            [this] { m_mail->setVisible(bool(mailOpener())); });
    m_share->setMenu(shareMenu);
    for (QPushButton *button : {add, m_delete, m_edit, m_share})
        buttons->addWidget(button);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &PrefQuickActionsViewController::addQuickAction);
    connect(m_edit, &QPushButton::clicked, this,
            &PrefQuickActionsViewController::editSelectedQuickAction);
    connect(m_table, &QAbstractItemView::doubleClicked, this,
            &PrefQuickActionsViewController::editSelectedQuickAction);
    connect(m_delete, &QPushButton::clicked, this,
            &PrefQuickActionsViewController::deleteSelectedQuickAction);
    connect(m_table, &PrefReorderList::rowsDropped, this,
            &PrefQuickActionsViewController::moveRows);
    // An import or a settings fetch while the tab is open shows at once.
    connect(&JVDB::shared(), &JVDB::quickActionsChanged, this, [this] {
        if (m_quickActions != JVDB::shared().quickActions())
            reload();
    });
    // Has to come after the buttons are made: reload() ends in updateButtons(), which uses their
    // pointers.
    reload();
}

int PrefQuickActionsViewController::selectedRow() const
{
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void PrefQuickActionsViewController::selectRow(int row)
{
    m_table->setCurrentIndex(m_table->model()->index(row, 0));
}

// The selection is kept by row number, not by record. Counting from 0 in a list of five, deleting
// row 2 selects the record that moves up to row 2, while deleting row 4 leaves nothing selected.
void PrefQuickActionsViewController::reload()
{
    const int row = selectedRow();
    m_quickActions = JVDB::shared().quickActions();
    QStringList titles;
    for (const QVariantMap &quickAction : m_quickActions)
        titles << JVQuickAction::titleForList(quickAction);
    m_table->setRows(titles);
    if (row >= 0 && row < m_quickActions.size())
        selectRow(row);
    // setRows() clears the selection with its signals blocked, so without this call the buttons
    // would stay enabled when no row is selected again.
    updateButtons();
}

// Stores m_quickActions whole, so a caller has to start from the store's current list or it would
// overwrite changes made elsewhere.
void PrefQuickActionsViewController::publish()
{
    JVDB &store = JVDB::shared();
    store.setNeedSaveQuickActions(true);
    store.setQuickActions(m_quickActions);
    reload();
}

void PrefQuickActionsViewController::updateButtons()
{
    const bool selected = selectedRow() >= 0;
    m_delete->setEnabled(selected);
    m_edit->setEnabled(selected);
    m_share->setEnabled(selected);
}

// The index -1 tells merge() to append. The dialog deletes itself on closing, so the returned
// pointer must not be used after that.
PrefEditQuickActionViewController *PrefQuickActionsViewController::addQuickAction()
{
    auto *editor = new PrefEditQuickActionViewController(-1, {}, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &PrefEditQuickActionViewController::quickActionFinished, this,
            &PrefQuickActionsViewController::merge);
    editor->open();
    return editor;
}

PrefEditQuickActionViewController *PrefQuickActionsViewController::editSelectedQuickAction()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_quickActions.size())
        return nullptr;
    auto *editor = new PrefEditQuickActionViewController(row, m_quickActions.at(row), this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &PrefEditQuickActionViewController::quickActionFinished, this,
            &PrefQuickActionsViewController::merge);
    editor->open();
    return editor;
}

void PrefQuickActionsViewController::merge(PrefEditQuickActionViewController *editor)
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
        // Stays -1 when the record was deleted while its editor was open; the edit is then dropped
        // instead of overwriting another row.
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
        if (at < 0)
            return;
        m_quickActions[at] = result;
    }
    publish();
}

// The record is read from the old copy before the fresh list replaces it, then removed by value,
// so it is found even if its row has shifted. Of several equal records the first one goes.
void PrefQuickActionsViewController::deleteSelectedQuickAction()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_quickActions.size())
        return;
    const QVariantMap removed = m_quickActions.at(row);
    m_quickActions = JVDB::shared().quickActions();
    m_quickActions.removeOne(removed);
    publish();
}

// Gives an empty text when no row is selected, which both callers take as nothing to do, so the
// clipboard keeps its content.
QString PrefQuickActionsViewController::shareLinkOfSelection() const
{
    const int row = selectedRow();
    if (row < 0 || row >= m_quickActions.size())
        return {};
    return QuickActionShare::link(m_quickActions.at(row), &QuickActionShare::listTitleInStore);
}

void PrefQuickActionsViewController::copyLink()
{
    const QString link = shareLinkOfSelection();
    if (!link.isEmpty())
        QGuiApplication::clipboard()->setText(link);
}

void PrefQuickActionsViewController::mailLink()
{
    const QString link = shareLinkOfSelection();
    if (!link.isEmpty() && mailOpener())
        mailOpener()(QuickActionShare::mailUrl(link));
}

// Runs inside the table's drop event, and publish() refills the table before that event ends.
// dropRow is a gap: with five rows, 5 means after the last one.
void PrefQuickActionsViewController::moveRows(const QList<int> &sources, int dropRow)
{
    m_quickActions = JVDB::shared().quickActions();
    FavouriteEditing::moveRows(m_quickActions, sources, dropRow);
    publish();
}

} // namespace jv
