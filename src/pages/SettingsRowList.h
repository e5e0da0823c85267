// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTreeWidget>

namespace jv {

// The table of a page's settings sheet (the Next entries, the goal categories): single
// selection, rows of 22 points, reordered by dragging. A drag carries the dragged row's index
// as decimal text under the sheet's private type and is taken only from this table itself.
class SettingsRowList : public QTreeWidget
{
    Q_OBJECT

public:
    SettingsRowList(const QString &mimeType, int columns, QWidget *parent = nullptr);

    QMimeData *dragData(int row) const;
    // The row a drop at `point` lands above (the row count below the last row).
    int dropRowAt(const QPoint &point) const;
    // The dragged rows of a drop, or none when the drop is not ours.
    std::optional<QList<int>> draggedRows(const QObject *source, const QMimeData *mime) const;

signals:
    // Rows `from` were dropped above `row`.
    void rowsDropped(const QList<int> &from, int row);

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString m_mimeType;
};

} // namespace jv
