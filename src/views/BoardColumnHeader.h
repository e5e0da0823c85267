// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class QMimeData;

namespace jv {

// The header of a board column: its title (with the day of a date column beside it) and its
// item count. Tasks of this process dropped on it take the column's value.
class BoardColumnHeader : public QWidget
{
    Q_OBJECT

public:
    explicit BoardColumnHeader(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *countLabel() const { return m_count; }
    std::function<bool(const QMimeData &, bool fromThisProcess)> acceptDrop;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_count;
};

} // namespace jv
