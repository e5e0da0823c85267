// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/SavedLocations.h"

#include <QDialog>

class QListView;
class QPushButton;
class QStringListModel;

namespace jv {

class SavedLocationsListModel;

// The saved-locations editor (`EditLocationMacViewController`): the list of saved locations,
// renamed by a double click, deleted with the Delete button, reordered by dragging rows
// (a drag of this list only). Every change is written at once; closing needs no save.
class SavedLocationsEditor : public QDialog
{
    Q_OBJECT

public:
    // The drag type of a row: its row number as decimal text.
    static QString rowMimeType();

    explicit SavedLocationsEditor(QWidget *parent = nullptr);

    const SavedLocations &locations() const { return m_locations; }
    QListView *tableView() const { return m_table; }
    QPushButton *deleteButton() const { return m_delete; }

    // The rename alert's answer for the selected row.
    void renameSelectedLocation(const QString &name);
    void deleteSelectedLocation();
    // The list's drop: moves the rows to the drop row and writes the array.
    void moveRows(const QList<int> &rows, int dropRow);

private:
    void reload();
    void askToRename();
    int selectedRow() const;

    SavedLocations m_locations;
    QListView *m_table = nullptr;
    SavedLocationsListModel *m_model = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace jv
