// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/WidgetConfig.h"

#include <QQuickWidget>
#include <QUrl>
#include <QVariantMap>

class QMenu;

namespace jv {

// One widget on the desktop: a small frameless tool window that draws the widget's entry with
// its QML view and offers Configure…, Refresh, Remove and Save PNG in its context menu. It
// keeps its place in its configuration file when it is moved.
class WidgetWindow : public QQuickWidget
{
    Q_OBJECT

public:
    explicit WidgetWindow(WidgetConfig config, QWidget *parent = nullptr);

    const WidgetConfig &config() const { return m_config; }
    void setConfig(const WidgetConfig &config);
    // The laid-out entry of the widget's view (ListWidgetView, BoardWidgetView, ...).
    void showLayout(const QVariantMap &layout);
    bool isListWidget() const { return m_list; }
    // The widget drawn as it stands.
    QImage render();

signals:
    void configureRequested(const QString &id);
    void refreshRequested(const QString &id);
    void removeRequested(const QString &id);
    // From the list widget's view: a link to open, a row's check, the footer's refresh.
    void openUrlRequested(const QUrl &url);
    void completeRequested(const QString &id, const QString &itemIdentifier);
    // "Add Widget": a new widget of that kind and family beside this one.
    void addRequested(const QString &kind, jv::WidgetFamily family, const QPoint &near);

private slots:
    void onOpenUrl(const QString &url);
    void onCompleteTask(const QString &itemIdentifier);
    void onRefresh();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void savePng();

    void loadView();

    WidgetConfig m_config;
    bool m_list = false;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

} // namespace jv
