// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

namespace jv {

// The rows of a reorderable preference table: one or two lines of text per row. Dragged rows
// travel as their row numbers (decimal text, one line each) under the table's private type;
// only drops between rows are taken, and only from this process. The owner moves its records
// when `rowsDropped` arrives and hands the new texts back.
class PrefReorderModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The second line of a row.
    static constexpr int SubtitleRole = Qt::UserRole + 1;

    PrefReorderModel(const QString &mimeType, QObject *parent = nullptr);

    void setRows(const QStringList &titles, const QStringList &subtitles = {});
    const QString &mimeType() const { return m_mimeType; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {m_mimeType}; }
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    // Source rows in the order dragged (unreadable ones skipped) and the gap they were dropped at.
    void rowsDropped(const QList<int> &sources, int row);

private:
    QString m_mimeType;
    QStringList m_titles;
    QStringList m_subtitles;
};

class PrefReorderView : public QListView
{
    Q_OBJECT

public:
    explicit PrefReorderView(QWidget *parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

} // namespace jv
