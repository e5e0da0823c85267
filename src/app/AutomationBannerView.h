// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "actions/AutomationRunner.h"

#include <QPointer>
#include <QQuickWidget>

namespace jv {

// The automation banner over the main window's middle pane: a QML capsule
// (resources/qml/banner) in a QQuickWidget, 50 px below the top of the pane and centred. It
// fades in 0.2 s after it is shown (0.3 s), switches to its finished state, and fades out 0.2 s
// after it is hidden (0.4 s), then leaves the pane. Its colours follow the theme's text,
// secondary text and light background and change with "AppearanceChangedNotification".
class AutomationBannerView : public QQuickWidget
{
    Q_OBJECT

public:
    explicit AutomationBannerView(QWidget *parent = nullptr);

    // Shows the running state over `target`; without `fadeIn` at once (the screenshots).
    void showOver(QWidget *target, bool fadeIn = true);
    void showFinished(const QString &title, const QString &text);
    void fadeOut();
    // The state shown: 0 running, 1 finished.
    int bannerState() const;
    QString bannerTitle() const;
    QString bannerString() const;
    void applyColours();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void setRootProperty(const char *name, const QVariant &value);

    QPointer<QWidget> m_target;
    int m_generation = 0;
};

// The runner's banner in the application: one view, made on the first show and kept; the
// target is the middle pane the main window names before each check.
class AppAutomationBanner : public AutomationBanner
{
public:
    void setTarget(QWidget *target) { m_target = target; }
    bool show() override;
    void finish(const QString &title, const QString &text) override;
    void hide() override;
    AutomationBannerView *view() const { return m_view; }

private:
    QPointer<QWidget> m_target;
    QPointer<AutomationBannerView> m_view;
};

} // namespace jv
