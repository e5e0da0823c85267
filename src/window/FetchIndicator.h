// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QTimer;

namespace jv {

// The small spinner in the toolbar that turns while the item store fetches.
class FetchIndicator : public QWidget
{
    Q_OBJECT

public:
    explicit FetchIndicator(QWidget *parent = nullptr);

    void start();
    void stop();
    bool isAnimating() const;
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_timer;
    int m_angle = 0;
};

} // namespace jv
