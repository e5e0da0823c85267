// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/SavedLocationsEditor.h"

#include <QAbstractListModel>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// The rows as a model: drags carry the row number under the private type, and a drop is taken
// only between rows and only from this process's own list (the editor checks the source).
class SavedLocationsListModel : public QAbstractListModel
{
public:
    // The editor is both the QObject parent, which deletes the model, and the receiver of its
    // drops, so the plain pointer kept here needs no cleanup.
    explicit SavedLocationsListModel(SavedLocationsEditor *editor)
        : QAbstractListModel(editor)
        , m_editor(editor)
    {}

    void setTitles(const QStringList &titles)
    {
        // Count and titles can change together, so the view is told to forget its indexes. A reset
        // also empties the selection, which reload has to allow for.
        beginResetModel();
        m_titles = titles;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The list is flat: the invalid root index has the rows as children, and a row has none.
        return parent.isValid() ? 0 : int(m_titles.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_titles.size())
            return {};
        if (role == Qt::DisplayRole)
            return m_titles.at(index.row());
        if (role == Qt::SizeHintRole)
            return QSize(0, 22);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The root accepts drops while the rows lack the drop flag, which makes the gaps between
        // rows the targets.
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {SavedLocationsEditor::rowMimeType()}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override
    {
        // The payload is the row numbers joined by newlines, so a drag of row 2 carries the text
        // "2". dropMimeData splits it the same way.
        QStringList rows;
        for (const QModelIndex &index : indexes)
            rows << QString::number(index.row());
        auto *data = new QMimeData;
        data->setData(SavedLocationsEditor::rowMimeType(), rows.join(QLatin1Char('\n')).toUtf8());
        return data;
    }
    // Qt passes row -1 when the drop hits the empty area rather than a gap, so the test on the row
    // refuses that too.
    bool canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                         const QModelIndex &parent) const override
    {
        // Between rows only: a drop onto a row is refused.
        return data && data->hasFormat(SavedLocationsEditor::rowMimeType()) && !parent.isValid() &&
               row >= 0;
    }
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override
    {
        if (!canDropMimeData(data, action, row, column, parent))
            return false;
        // Lines that are not numbers are skipped. An empty payload splits into one empty line,
        // fails the conversion and leaves the list of rows empty.
        QList<int> rows;
        for (const QByteArray &line : data->data(SavedLocationsEditor::rowMimeType()).split('\n')) {
            bool ok = false;
            const int value = line.trimmed().toInt(&ok);
            if (ok)
                rows << value;
        }
        // The drop row is a gap counted before anything moves. The call changes the editor's
        // locations and resets this model before it returns, so indexes taken earlier are stale
        // afterwards.
        m_editor->moveRows(rows, row);
        // The editor reloaded the rows; the view must not remove the dragged ones again.
        return false;
    }

private:
    SavedLocationsEditor *m_editor;
    QStringList m_titles;
};

namespace {

// Takes drops only from itself.
class OwnDropListView : public QListView
{
public:
    using QListView::QListView;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // The source is the widget that began the drag, and null when the drag comes from another
        // application, so one comparison turns away both.
        if (event->source() != this) {
            event->ignore();
            return;
        }
        QListView::dragEnterEvent(event);
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (event->source() != this) {
            event->ignore();
            return;
        }
        QListView::dragMoveEvent(event);
    }
    // The model sees the data but not its source, and each instance of this editor uses the same
    // type. A row number from another editor's list therefore has to be stopped here.
    void dropEvent(QDropEvent *event) override
    {
        if (event->source() != this) {
            event->ignore();
            return;
        }
        QListView::dropEvent(event);
    }
};

} // namespace

QString SavedLocationsEditor::rowMimeType()
{
    return QStringLiteral("application/x-jorvane.location.fav");
}

// The locations are loaded in the initialiser list because the reload at the end of the body
// already reads them.
SavedLocationsEditor::SavedLocationsEditor(QWidget *parent)
    : QDialog(parent)
    , m_locations(SavedLocations::loadOrEmpty())
{
    setObjectName(QStringLiteral("savedLocationsEditor"));
    setWindowTitle(tr("Favorites"));
    setWindowModality(Qt::WindowModal);
    resize(320, 360);

    m_model = new SavedLocationsListModel(this);
    m_table = new OwnDropListView(this);
    // The view gets its selection model for this model here; the connection to selectionChanged
    // below depends on that order.
    m_table->setModel(m_model);
    // With one selected row at most, selectedRow can describe the whole selection and a drag
    // carries a single row.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setDragDropMode(QAbstractItemView::InternalMove);
    m_table->setDefaultDropAction(Qt::MoveAction);
    m_table->setDragDropOverwriteMode(false);
    m_table->setUniformItemSizes(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    m_delete = new QPushButton(tr("Delete"), this);
    m_delete->setEnabled(false);
    auto *close = new QPushButton(tr("Close"), this);
    close->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);

    // The model is reset, never replaced: its selection model stays.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_delete->setEnabled(selectedRow() >= 0); });
    // The index sent with the signal is dropped; askToRename takes the row from the selection,
    // which the double click has already set.
    connect(m_table, &QListView::doubleClicked, this, &SavedLocationsEditor::askToRename);
    connect(m_delete, &QPushButton::clicked, this, &SavedLocationsEditor::deleteSelectedLocation);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    reload();
}

// Changes to the locations end here so that the list shows what m_locations now holds. The
// selection is lost, and the user has to pick a row again.
void SavedLocationsEditor::reload()
{
    m_model->setTitles(m_locations.titles());
    // A selection model that is cleared by a model reset emits no selectionChanged, so the button
    // would stay enabled with nothing selected without this line.
    m_delete->setEnabled(false);
}

// Gives -1 for an empty selection, which the callers test before they touch the locations.
int SavedLocationsEditor::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SavedLocationsEditor::askToRename()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    // The dialog lives on the heap because open() returns at once; it deletes itself when it
    // closes.
    auto *dialog = new QInputDialog(this);
    dialog->setObjectName(QStringLiteral("favoritesRename"));
    dialog->setWindowTitle(tr("Favorites"));
    dialog->setLabelText(tr("Favorites"));
    dialog->setTextValue(m_locations.titles().value(row));
    dialog->setOkButtonText(tr("Done"));
    dialog->setCancelButtonText(tr("Cancel"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The signal comes when the dialog is accepted, so Cancel changes nothing. The row is captured
    // now, and the window-modal dialog keeps input from the list until the answer arrives.
    connect(dialog, &QInputDialog::textValueSelected, this, [this, row](const QString &name) {
        if (m_locations.rename(row, name))
            reload();
    });
    dialog->open();
}

// Does the same as the dialog's answer but reads the selection at the time of the call. If the
// rename reports false, the list and its selection stay as they are.
void SavedLocationsEditor::renameSelectedLocation(const QString &name)
{
    const int row = selectedRow();
    if (row >= 0 && m_locations.rename(row, name))
        reload();
}

void SavedLocationsEditor::deleteSelectedLocation()
{
    const int row = selectedRow();
    if (row >= 0 && m_locations.remove(row))
        reload();
}

// The list is reloaded whatever the reorder did, so even a drop that changes nothing clears the
// selection. The rows and the gap both count positions before the move.
void SavedLocationsEditor::moveRows(const QList<int> &rows, int dropRow)
{
    m_locations.reorder(rows, dropRow);
    reload();
}

} // namespace jv
