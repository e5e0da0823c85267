// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QListWidget>
#include <QString>

#include <functional>

class QMimeData;

namespace jv {

// Reordering the rows of a preference table by dragging. The dragged rows, in the order they
// were selected, go to the gap before row `gap` (the row count is the gap after the last row):
// rows from above the gap end just above it, rows from below just below it, each group in the
// dragged order. Row numbers outside the list are passed over.
namespace PrefReorder {

template<typename T>
void move(QList<T> &list, const QList<int> &rows, int gap)
{
    int up = 0;   // rows taken from above the gap shift the later ones up
    int down = 0; // rows taken from below land one after the other
    for (const int row : rows) {
        if (row < 0 || row >= list.size() || gap < 0 || gap > list.size())
            continue;
        if (row < gap) {
            const int from = row + up;
            if (from < 0 || from >= list.size())
                continue;
            T value = list.takeAt(from);
            list.insert(qBound(0, gap - 1, int(list.size())), value);
            --up;
        } else {
            T value = list.takeAt(row);
            list.insert(qBound(0, gap + down, int(list.size())), value);
            ++down;
        }
    }
}

// The drag's data: the row numbers in decimal, one a line, under "application/x-" + `type`
// (`mimeType`), with this process's id beside them; a drop takes only its own type from this
// process.
QString mimeType(const QString &type);
QMimeData *mimeData(const QString &type, const QList<int> &rows);
QList<int> rows(const QMimeData *data, const QString &type);

} // namespace PrefReorder

// A one-column preference table whose rows the user reorders by dragging them between rows (a
// drop onto a row is refused); drags are taken only from this very table. The selection decides
// what a drag carries: with multiple selection, clicks toggle rows in and out of it and a drag
// carries them in the order they were selected. The owner keeps the data: it hears
// `rowsDropped`, moves its records by `PrefReorder::move` and shows the new order.
class PrefReorderList : public QListWidget
{
    Q_OBJECT

public:
    // The second line of a row (see `setRows`).
    static constexpr int SubtitleRole = Qt::UserRole + 1;

    // Rows toggle in and out of a multiple selection until the owner sets another mode.
    PrefReorderList(const QString &dragType, QWidget *parent = nullptr);

    const QString &dragType() const { return m_type; }
    // Fills the table with rows of one line, 22 px high, or with `subtitles` of two lines,
    // 38 px high: the title, and under it the subtitle in the secondary text colour.
    void setRows(const QStringList &titles, const QStringList &subtitles = {});
    // Decides whether a drag may start (the Templates pane refuses one while editing).
    std::function<bool()> canDrag;
    // The gap a drop at `position` goes to, or -1 for a drop onto a row.
    int gapAt(const QPoint &position) const;
    // The mime data a drag of `rows` carries.
    QMimeData *dragData(const QList<int> &rows) const;
    // Handles a drop of `data` from `source` at the gap; false when refused.
    bool acceptDrop(const QMimeData *data, const QObject *source, int gap);
    // What a drop of these rows at the gap does (also the tests' way in).
    void dropRows(const QList<int> &rows, int gap);

signals:
    void rowsDropped(const QList<int> &rows, int gap);

protected:
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    QStringList mimeTypes() const override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString m_type;
};

} // namespace jv
