// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QListWidget>

#include <functional>

namespace jv {

// A preference table whose rows are reordered by dragging: each dragged row travels as its
// number under the table's private type ("application/x-" + `type`), drops are taken only
// between rows and only from this very table, and `moved` receives the row numbers and the
// row they were dropped above. Rows are 22 px high.
class TemplateReorderList : public QListWidget
{
    Q_OBJECT

public:
    TemplateReorderList(const QString &type, QWidget *parent = nullptr);

    QString mimeType() const { return m_mime; }
    // Decides whether a drag may start (the Templates pane refuses one while editing).
    std::function<bool()> canDrag;
    // The drop: the dragged rows and the row they go above.
    std::function<void(const QList<int> &rows, int row)> moved;
    // The mime data a drag of `rows` carries.
    QMimeData *dragData(const QList<int> &rows) const;
    // Handles a drop of `data` from `source` above `row`; false when refused.
    bool acceptDrop(const QMimeData *data, const QObject *source, int row);

protected:
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QList<QListWidgetItem *> &items) const override;
    void startDrag(Qt::DropActions actions) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QString m_mime;
};

} // namespace jv
