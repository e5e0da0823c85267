// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/LocationPanel.h"

#include "editors/LocationEditor.h"

#include <QVBoxLayout>

namespace jv {

// Wraps the editor in a panel and passes its answers on unchanged. Closing goes one way: the
// editor emits its answer, then `closeRequested`, which hides the panel through `dismissPanel`.
LocationPanel::LocationPanel(QWidget *parent)
    : PickerPanel(parent)
    , m_editor(new LocationEditor(this))
{
    setObjectName(QStringLiteral("addLocationPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_editor);
    resize(360, 420);
    connect(m_editor, &LocationEditor::locationSelected, this, &LocationPanel::locationSelected);
    connect(m_editor, &LocationEditor::cancelled, this, &LocationPanel::cancelled);
    connect(m_editor, &LocationEditor::closeRequested, this, &LocationPanel::dismissPanel);
}

void LocationPanel::setTileSource(MapTileSource *source)
{
    m_editor->setTileSource(source);
}

void LocationPanel::showAsChildWindow(QWidget *parent, const QPoint &topLeft)
{
    attachAndPlace(parent, topLeft);
    show();
    raise();
    activateWindow();
}

void LocationPanel::reject()
{
    // Goes through the editor instead of hiding directly, so that `cancelled` is emitted before
    // the panel closes.
    m_editor->cancel();
}

void LocationPanel::dismissPanel()
{
    // Only hides; the editor's `hideEvent` then lets a pending position answer go.
    hide();
}

} // namespace jv
