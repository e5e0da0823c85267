// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/DetailEditor.h"
#include "window/DetailPane.h"

#include <QPointer>
#include <QVariantMap>

namespace jv {

class AttachmentStrip;
class LocationPanel;
class SplitView;

// The task detail editor as the main window's detail pane, or as the content of the detail
// window: the window's calls reach the editor, the editor's links go to the link opener and
// its focus requests to the main window. In the detail window it keeps the window's frame
// under "ItemDetailWindow", ends the text edit when the window closes or loses the focus,
// re-lays the strip when it is resized and gives Undo and Redo to the edits it is handed.
class DetailPaneWidget : public DetailEditor, public DetailPane
{
    Q_OBJECT

public:
    DetailPaneWidget(JVData &viewState, TaskEdits &edits, QWidget *parent = nullptr);

    // --- DetailPane
    void focusTitle() override { DetailEditor::focusTitle(); }
    void focusNotesField() override { DetailEditor::focusNotesField(); }
    void addSubtask() override { DetailEditor::addSubtask(); }
    bool isItemFocusMode() const override { return DetailEditor::isItemFocusMode(); }
    void setItemFocusMode(bool on) override { DetailEditor::setItemFocusMode(on); }
    void adjustOrder() override { DetailEditor::adjustOrder(); }
    // In the detail window, the window takes the theme's colours as the main window does.
    void applyAppearance() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SplitView *splitView() const;
    void openLink(const ItemLink &link);
    // The attachments strip of the shown item, shown only when the item has attachments.
    void setUpAttachments();
    // The location-alarm panel beside the location button; its answer is the item's new alarm.
    void openLocationPanel(const QPoint &topLeft);
    // Runs a quick action of the strip on the shown tasks.
    void runQuickAction(const QVariantMap &quickAction);
    // The detail window as tall as the pane's content (within the screen), as wide as it was
    // kept, between the narrowest and widest the form is laid out for.
    void fitOwnWindow();

    QWidget *m_ownWindow = nullptr;
    AttachmentStrip *m_attachments = nullptr;
    QPointer<LocationPanel> m_locationPanel;
};

} // namespace jv
