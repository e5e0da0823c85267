// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace jv {

// The four-segment mode control of the toolbar: an exclusive group of checkable buttons whose
// labels read List/Day/Week/Month beside the task list and Date/Priority/List/Tag beside the
// board.
class ModeControl : public QWidget
{
    Q_OBJECT

public:
    explicit ModeControl(QWidget *parent = nullptr);

    // The chosen segment stands out in the window's colours.
    void applyAppearance(const QPalette &colours);
    void setLabels(const QStringList &labels);
    QStringList labels() const;
    // Checks a segment without announcing it.
    void setSelectedSegment(int segment);
    int selectedSegment() const;
    QToolButton *segment(int index) const;

signals:
    // The user chose a segment.
    void segmentChosen(int segment);

private:
    QButtonGroup *m_group;
};

} // namespace jv
