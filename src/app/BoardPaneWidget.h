// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "views/BoardPage.h"
#include "window/BoardPane.h"

namespace jv {

// The board as the main window's middle-pane page for the board views: the window's calls
// reach the board, and the board's requests (focus moves, new task and event, links, opening a
// list) reach the window and the application's services.
class BoardPaneWidget : public BoardPage, public BoardPane
{
    Q_OBJECT

public:
    BoardPaneWidget(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);

    // --- BoardPane
    void refreshItems() override { BoardPage::refreshItems(); }
    void scrollColumnsToTop() override { BoardPage::scrollColumnsToTop(); }
    void changeCurrentView(bool) override { BoardPage::currentListChanged(); }
    void applyAppearance() override;
    void setDefaultAppearance(const QMap<QString, qint64> &options) override
    {
        BoardPage::setDefaultAppearance(options);
    }
    void focusSelectedColumn() override { focusBoard(); }
    void scrollToFirstColumn() override { BoardPage::scrollToFirstColumn(); }
    QScrollBar *columnScrollBar() const override { return BoardPage::columnScrollBar(); }
    bool hasMemoColumn() const override { return BoardPage::hasMemoColumn(); }
    QList<JVItem> firstColumnSelection() const override
    {
        return BoardPage::firstColumnSelection();
    }
    void completeSubtask() override { BoardPage::completeSubtask(); }
    void openPrintOptions() override { BoardPage::openPrintOptions(); }
    void moveCurrentItemUp() override { BoardPage::moveCurrentItemUp(); }
    void moveCurrentItemDown() override { BoardPage::moveCurrentItemDown(); }
    // The share menu of the list the board shows, as the task list offers it.
    void shareList(QWidget *anchor, const QRect &rect) override;
};

} // namespace jv
