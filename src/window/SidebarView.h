// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/SidebarDropRules.h"

#include <QListView>

#include <functional>

class QMimeData;

namespace jv {

// The lists table of the sidebar: one flat list view whose collapsed group members are hidden
// rows. It hands Tab and the right arrow to the middle pane, a click on a group row to its
// owner, and drops (only of drags started in this process) to the owner's rules.
class SidebarView : public QListView
{
    Q_OBJECT

public:
    // Where a drag is over: before `row` (the row count: after the last) or on it.
    struct DropPlace
    {
        int row = 0;
        bool onRow = false;
    };
    using Validator = std::function<SidebarDropRules::Operation(const QMimeData &, DropPlace)>;
    using Acceptor = std::function<bool(const QMimeData &, DropPlace)>;

    explicit SidebarView(QWidget *parent = nullptr);
    void setDropHandlers(Validator validator, Acceptor acceptor);
    DropPlace dropPlaceAt(const QPoint &position) const;

signals:
    void focusMidPaneRequested();
    void groupClicked(int row);
    void contextMenuRequestedForRow(int row, const QPoint &globalPosition);
    void rowDragEnded();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool acceptsDrag(QDropEvent *event);

    Validator m_validator;
    Acceptor m_acceptor;
    int m_pressedRow = -1;
};

} // namespace jv
