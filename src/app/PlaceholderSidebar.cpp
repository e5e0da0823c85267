/*
 * Fills a one-column list view from the item store and keeps the application's current list in
 * step with the selected row. Store signals lead to a rebuild, which puts the selection back by
 * list identifier and falls back to another row when that list is gone. A change of selection, by
 * the user or by the rebuild, writes the list into the shared view state and then posts a refresh
 * notification. The identifier stored on each row ties the rows to the store's records.
 */
#include "PlaceholderSidebar.h"

#include "Appearance.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "platform/NotificationCenter.h"
#include "window/WindowNotifications.h"

#include <QStandardItemModel>

namespace jv {

namespace {

// Titles can repeat, so a row is matched by the identifier kept under this role and not by its
// text.
constexpr int kIdentifierRole = Qt::UserRole + 1;

bool isShown(const List &list)
{
    return list.type != ListType::Blank && list.title && !list.title->isEmpty();
}

} // namespace

PlaceholderSidebar::PlaceholderSidebar(QWidget *parent)
    : QListView(parent)
    , m_lists(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("sidebar"));
    // Setting the model creates a new selection model, so this has to come before the connection
    // to selectionModel() below.
    setModel(m_lists);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setFrameShape(QFrame::NoFrame);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { makeCurrent(); });
    JVDB &store = JVDB::shared();
    connect(&store, &JVDB::listsRefreshed, this, [this] { reloadLists(); });
    connect(&store, &JVDB::tasksPublished, this, [this] { reloadLists(); });
    applyAppearance();
    // Comes after the connections, so the row picked in this first fill already goes through
    // makeCurrent().
    reloadLists();
}

void PlaceholderSidebar::applyAppearance()
{
    const Appearance &appearance = Appearance::sharedInstance();
    // Starting from the widget's present palette leaves the colour roles not set here as they
    // were.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, appearance.subBackgroundLiteColor);
    palette.setColor(QPalette::Text, appearance.rawTextColor);
    setPalette(palette);
    setFont(appearance.menuFont);
}

QString PlaceholderSidebar::selectedListIdentifier() const
{
    // Without a current row the index is invalid and its data converts to an empty string, which
    // the callers treat as no selection.
    return currentIndex().data(kIdentifierRole).toString();
}

bool PlaceholderSidebar::selectList(const QString &identifier)
{
    const int row = rowOfList(identifier);
    if (row < 0)
        return false;
    setCurrentIndex(m_lists->index(row, 0));
    return true;
}

QStringList PlaceholderSidebar::listTitles() const
{
    QStringList titles;
    for (int row = 0; row < m_lists->rowCount(); ++row)
        titles << m_lists->item(row)->text();
    return titles;
}

int PlaceholderSidebar::selectedRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int PlaceholderSidebar::rowCount() const
{
    return m_lists->rowCount();
}

int PlaceholderSidebar::rowOfList(const QString &identifier) const
{
    // A list without an identifier gets a row with an empty one; refusing the empty string here
    // keeps such a row from being matched by accident.
    if (identifier.isEmpty())
        return -1;
    for (int row = 0; row < m_lists->rowCount(); ++row) {
        if (m_lists->index(row, 0).data(kIdentifierRole).toString() == identifier)
            return row;
    }
    return -1;
}

bool PlaceholderSidebar::isSelectableRow(int row) const
{
    // The model gives null for a row out of range, so -1 or a row past the end counts as not
    // selectable, as a folder row does.
    const QStandardItem *item = m_lists->item(row);
    return item && item->isSelectable();
}

void PlaceholderSidebar::restoreToTarget(int row, int)
{
    if (isSelectableRow(row))
        setCurrentIndex(m_lists->index(row, 0));
}

// Looks the selected identifier up in the store and stores that record as the current list. An
// empty or unknown identifier leaves the state alone.
void PlaceholderSidebar::makeCurrent()
{
    const QString identifier = selectedListIdentifier();
    JVData::ViewState state = JVData::shared().viewState();
    for (const List &list : JVDB::shared().listsArray()) {
        if (!identifier.isEmpty() && list.identifier.value_or(QString()) == identifier) {
            // A rebuild ends here when the same list is still selected, so it posts no needless
            // refresh.
            if (state.currentList && state.currentList->identifier == list.identifier)
                return;
            state.currentList = list;
            // Stored before the post, so that an observer reading the current list on RefreshItems
            // finds the new one.
            JVData::shared().setViewState(state);
            NotificationCenter::defaultCenter().post(WindowNotifications::RefreshItems);
            return;
        }
    }
}

void PlaceholderSidebar::reloadLists()
{
    // The selection follows the list's identifier across the reload.
    QString selected = selectedListIdentifier();
    // On the first fill no row is selected yet, so the list already current in the application
    // state decides.
    if (selected.isEmpty()) {
        const std::optional<List> &current = JVData::shared().currentList();
        if (current && current->identifier)
            selected = *current->identifier;
    }
    QString firstReminderList;
    {
        // While the rows are emptied and refilled, no selection signal may reach makeCurrent(), or
        // a half-built model could change the current list. The block ends with this scope, so the
        // selection made below is announced again.
        const QSignalBlocker blocker(selectionModel());
        m_lists->clear();
        for (const List &list : JVDB::shared().listsArray()) {
            if (!isShown(list))
                continue;
            auto *item = new QStandardItem(*list.title);
            const QString identifier = list.identifier.value_or(QString());
            item->setData(identifier, kIdentifierRole);
            if (list.type == ListType::Folder) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setSelectable(false);
            }
            // Remembers the first Single list that has an identifier, as the row to fall back on.
            if (firstReminderList.isEmpty() && list.type == ListType::Single)
                firstReminderList = identifier;
            m_lists->appendRow(item);
        }
    }
    // If the selected list was deleted, selectList() returns false and the fallback applies. With
    // rows Folder, Single A, Single B and a vanished selection, A is chosen.
    if (selected.isEmpty() || !selectList(selected)) {
        if (!firstReminderList.isEmpty())
            selectList(firstReminderList);
        else if (m_lists->rowCount() > 0)
            setCurrentIndex(m_lists->index(0, 0));
    }
    makeCurrent();
}

} // namespace jv
