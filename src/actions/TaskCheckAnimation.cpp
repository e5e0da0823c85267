// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskCheckAnimation.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace jv {

// Runs one check animation per item identifier and tells the rows when to repaint. start() records
// the requested state and the running animation, changed() prompts a repaint, and the row then
// reads scale() and shownCompleted(). The running entry goes when the animation finishes, while
// the shown state stays until forgetShownStates().
TaskCheckAnimation::TaskCheckAnimation(QObject *parent)
    : QObject(parent)
{}

TaskCheckAnimation::~TaskCheckAnimation() = default;

bool TaskCheckAnimation::isAnimating(const QString &identifier) const
{
    return m_running.contains(identifier);
}

bool TaskCheckAnimation::start(const QString &identifier, bool completed)
{
    if (isAnimating(identifier))
        return false;
    m_shown.insert(identifier, completed);
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    m_running.insert(identifier, animation);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, identifier] { emit changed(identifier); });
    connect(animation, &QVariantAnimation::finished, this, [this, identifier, animation] {
        // The entry goes before changed() is emitted, so a row repainting on that signal already
        // gets scale 1. The deletion is deferred because the animation is still emitting its own
        // signal.
        m_running.remove(identifier);
        animation->deleteLater();
        emit changed(identifier);
    });
    animation->start();
    emit changed(identifier);
    return true;
}

double TaskCheckAnimation::scale(const QString &identifier) const
{
    const QVariantAnimation *animation = m_running.value(identifier);
    if (!animation)
        return 1.0;
    return scaleAt(animation->currentValue().toDouble() * durationMs / 1000.0);
}

std::optional<bool> TaskCheckAnimation::shownCompleted(const QString &identifier) const
{
    const auto it = m_shown.constFind(identifier);
    return it == m_shown.cend() ? std::nullopt : std::optional<bool>(*it);
}

double TaskCheckAnimation::scaleAt(double t)
{
    static const QEasingCurve easing(QEasingCurve::InOutQuad);
    // Half the duration in seconds, 0.15. At 0.075 s the easing gives 0.5 and the scale is 0.6; at
    // 0.225 s it is 1.2 - 0.1 = 1.1.
    const double half = durationMs / 2000.0;
    if (t <= 0)
        return 0.0;
    if (t < half)
        return 1.2 * easing.valueForProgress(t / half);
    if (t < 2 * half)
        return 1.2 - 0.2 * easing.valueForProgress((t - half) / half);
    return 1.0;
}

} // namespace jv
