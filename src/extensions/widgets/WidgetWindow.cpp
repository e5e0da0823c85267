// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetWindow.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQuickItem>

static void initWidgetResources()
{
    Q_INIT_RESOURCE(widgets);
}

namespace jv {

WidgetWindow::WidgetWindow(WidgetConfig config, QWidget *parent)
    : QQuickWidget(parent)
    , m_config(std::move(config))
{
    initWidgetResources();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setClearColor(Qt::transparent);
    setResizeMode(QQuickWidget::SizeRootObjectToView);
    setFixedSize(WidgetConfigs::familySize(m_config.family));
    setSource(QUrl(QStringLiteral("qrc:/qml/widgets/ListWidgetPlaceholder.qml")));
    if (!m_config.geometry.topLeft().isNull())
        move(m_config.geometry.topLeft());
}

void WidgetWindow::setConfig(const WidgetConfig &config)
{
    m_config = config;
    setFixedSize(WidgetConfigs::familySize(m_config.family));
}

void WidgetWindow::showEntry(const WidgetEntry &entry)
{
    if (QQuickItem *root = rootObject())
        root->setProperty("entry", entry.toVariant());
}

QImage WidgetWindow::render()
{
    return grabFramebuffer();
}

void WidgetWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const QString id = m_config.id;
    menu.addAction(tr("Configure…"), this, [this, id] { emit configureRequested(id); });
    menu.addAction(tr("Refresh"), this, [this, id] { emit refreshRequested(id); });
    menu.addAction(tr("Save PNG…"), this, &WidgetWindow::savePng);
    menu.addSeparator();
    menu.addAction(tr("Remove"), this, [this, id] { emit removeRequested(id); });
    menu.exec(event->globalPos());
}

void WidgetWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    QQuickWidget::mousePressEvent(event);
}

void WidgetWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_dragOffset);
    QQuickWidget::mouseMoveEvent(event);
}

void WidgetWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        m_config.geometry.moveTopLeft(pos());
        WidgetConfigs::save(m_config);
    }
    QQuickWidget::mouseReleaseEvent(event);
}

void WidgetWindow::savePng()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save PNG"), m_config.id + QStringLiteral(".png"), tr("PNG Image (*.png)"));
    if (path.isEmpty())
        return;
    if (!render().save(path, "PNG"))
        QMessageBox::warning(this, tr("Save PNG"), tr("The picture could not be saved."));
}

} // namespace jv
