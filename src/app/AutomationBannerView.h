// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "actions/AutomationRunner.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QSequentialAnimationGroup;
class QVariantAnimation;

namespace jv {

// The automation banner over the main window's middle pane: a capsule painted by this widget,
// 50 px below the top of the pane and centred, with a turning gear and "Automation Running..",
// then a check mark with the number of tasks and their titles. It fades in 0.2 s after it is
// shown (0.3 s), switches to its finished state, and fades out 0.2 s after it is hidden
// (0.4 s), then leaves the pane. Its colours follow the theme's text, secondary text and light
// background and change with "AppearanceChangedNotification". Painted with widgets rather than
// a QML scene, so the program need not load the QML engine at start for a banner it may never
// show.
class AutomationBannerView : public QWidget
{
    Q_OBJECT

public:
    explicit AutomationBannerView(QWidget *parent = nullptr);

    // Shows the running state over `target`; without `fadeIn` at once (the screenshots).
    void showOver(QWidget *target, bool fadeIn = true);
    void showFinished(const QString &title, const QString &text);
    void fadeOut();
    // The state shown: 0 running, 1 finished.
    int bannerState() const { return m_state; }
    QString bannerTitle() const { return m_title; }
    QString bannerString() const { return m_string; }
    void applyColours();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setState(int state);
    void setShown(bool shown, bool animated);
    void updateSpin();
    QFont textFont(int pixelSize) const;
    // The row inside the capsule: its size for the current state.
    QSize rowSize() const;
    void place();

    QPointer<QWidget> m_target;
    int m_generation = 0;
    int m_state = 0;
    bool m_shown = false;
    bool m_fades = true;
    QString m_runningText;
    QString m_title;
    QString m_string;
    QColor m_color1;
    QColor m_color2;
    QColor m_color3;
    QPixmap m_gear;
    QPixmap m_check;
    qreal m_opacity = 0;
    qreal m_angle = 0;
    qreal m_checkScale = 1;
    QVariantAnimation *m_fade = nullptr;
    QVariantAnimation *m_spin = nullptr;
    QSequentialAnimationGroup *m_pop = nullptr;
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
