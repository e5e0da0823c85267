// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/NewTaskWindow.h"

#include "editors/NewTaskSheet.h"
#include "window/MainWindowServices.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace jv {

// Hosts the new-task sheet in a tool window that it fills edge to edge; the window owns the sheet
// as a child widget. The constructor takes the sheet's initial size and applies the colours once,
// and a close is reported to the sheet first.
NewTaskWindow::NewTaskWindow(JVData &data, TaskEdits &edits, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_sheet(new NewTaskSheet(data, edits, this))
{
    setObjectName(QStringLiteral("newTaskPanel"));
    setWindowTitle(tr("New Task"));
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sheet);
    resize(NewTaskSheet::initialWindowSize.width(), NewTaskSheet::initialWindowSize.height());
    applyAppearance();
}

// The theme is read at each call and not watched, so a theme change needs another call.
void NewTaskWindow::applyAppearance()
{
    const bool dark = MainWindowServices::shared().isDarkTheme();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(Qt::white));
    setPalette(palette);
    setAutoFillBackground(true);
}

void NewTaskWindow::closeEvent(QCloseEvent *event)
{
    m_sheet->windowWillClose();
    QWidget::closeEvent(event);
}

} // namespace jv
