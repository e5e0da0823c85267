// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QObject>

#include <functional>

namespace jv {

// Looks at the item store again the moment a task falls due: each start arms one more timer
// (earlier ones stay armed) that refetches at its date, unless the screens sleep then (waking
// up refetches anyway). Long waits are cut into steps and the date is checked against the
// clock at every step, so a wait of months or a changed clock still ends at the date.
class DueDateTimer : public QObject
{
    Q_OBJECT

public:
    // The longest single wait, in seconds.
    static constexpr double kLongestStep = 20.0 * 24 * 3600;

    // `refresh` starts a fetch; `sleeping` tells whether the screens sleep.
    DueDateTimer(std::function<void()> refresh, std::function<bool()> sleeping,
                 QObject *parent = nullptr);

    void start(const QDateTime &date);

private:
    void fire(const QDateTime &date);

    std::function<void()> m_refresh;
    std::function<bool()> m_sleeping;
};

} // namespace jv
