// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "views/BoardViewController.h"
#include "window/BoardPane.h"

namespace jv {

// The board as the main window's middle-pane page for the board views: the window's calls
// reach the board, and the board's requests (focus moves, new task and event, links, opening a
// list) reach the window and the application's services.
class BoardPaneWidget : public BoardViewController, public BoardPane
{
    Q_OBJECT

public:
    explicit BoardPaneWidget(JVData &viewState, QWidget *parent = nullptr);

    // --- BoardPane
    void refreshItems() override { BoardViewController::refreshItems(); }
    void scrollColumnsToTop() override { BoardViewController::scrollColumnsToTop(); }
    void changeCurrentView(bool) override { BoardViewController::currentListChanged(); }
    void applyAppearance() override;
    void setDefaultAppearance(const QMap<QString, qint64> &options) override
    {
        BoardViewController::setDefaultAppearance(options);
    }
    void focusSelectedColumn() override { focusBoard(); }
    void scrollToFirstColumn() override { BoardViewController::scrollToFirstColumn(); }
    QScrollBar *columnScrollBar() const override { return BoardViewController::columnScrollBar(); }
    bool hasMemoColumn() const override { return BoardViewController::hasMemoColumn(); }
    QList<JVItem> firstColumnSelection() const override
    {
        return BoardViewController::firstColumnSelection();
    }
    void completeSubtask() override { BoardViewController::completeSubtask(); }
    void openPrintOptions() override { BoardViewController::openPrintOptions(); }
    void moveCurrentItemUp() override { BoardViewController::moveCurrentItemUp(); }
    void moveCurrentItemDown() override { BoardViewController::moveCurrentItemDown(); }
    // The share menu of the list the board shows, as the task list offers it.
    void shareList(QWidget *anchor, const QRect &rect) override;
};

} // namespace jv
