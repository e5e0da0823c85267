// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/PickerPanel.h"

#include "editors/PanelPlacement.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace jv {

namespace {

// Draws and places the frame that the small editing panels share. The same flags serve the
// constructor and every later change of parent.
constexpr Qt::WindowFlags panelFlags = Qt::Tool | Qt::FramelessWindowHint;

} // namespace

PickerPanel::PickerPanel(QWidget *parent)
    : QDialog(parent, panelFlags)
{
    // Leaves the corners outside the rounded path see-through; paintEvent fills only the path.
    setAttribute(Qt::WA_TranslucentBackground);
}

void PickerPanel::attachAndPlace(QWidget *parent, const QPoint &topLeft)
{
    // Setting a parent without flags would turn the panel into an embedded child widget, so they
    // are passed again.
    if (parent && parentWidget() != parent->window())
        setParent(parent->window(), panelFlags);
    // The placement below uses size(), so the panel must have its final size first.
    adjustSize();
    const QScreen *screen = QGuiApplication::screenAt(topLeft);
    if (!screen)
        screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(topLeft, size());
    move(PanelPlacement::topLeft(topLeft, size(), available));
}

void PickerPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(path, palette().color(QPalette::Window));
    painter.setPen(QPen(palette().color(QPalette::Mid), 0.5));
    painter.drawPath(path);
}

} // namespace jv
