// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

class QVariantAnimation;

namespace jv {

// The check animation of task rows, keyed by item identifier so that a row the table reuses
// for another item never shows it: the check image grows from nothing to 1.2 times its size and
// settles at 1.0 over 0.3 s. While it runs, further completion requests for the item are
// refused, which keeps a double click from sending two changes. The image of the requested
// state shows at once and stays until the rows are filled again from the store.
class TaskCheckAnimation : public QObject
{
    Q_OBJECT

public:
    static constexpr int durationMs = 300;

    explicit TaskCheckAnimation(QObject *parent = nullptr);
    ~TaskCheckAnimation() override;

    bool isAnimating(const QString &identifier) const;
    // Starts the animation towards `completed`; false (nothing changes) while one runs.
    bool start(const QString &identifier, bool completed);
    // The scale of the item's check image now: 1 when no animation runs.
    double scale(const QString &identifier) const;
    // The state the row shows until it is filled again; none when the row shows the item's own.
    std::optional<bool> shownCompleted(const QString &identifier) const;
    // The rows were filled again: the items' own states show.
    void forgetShownStates() { m_shown.clear(); }

    // Scale at `t` seconds into the animation: 0 -> 1.2 over the first half, 1.2 -> 1.0 over the
    // second, each segment eased in and out.
    static double scaleAt(double t);

signals:
    void changed(const QString &identifier);

private:
    QHash<QString, QVariantAnimation *> m_running;
    QHash<QString, bool> m_shown;
};

} // namespace jv
