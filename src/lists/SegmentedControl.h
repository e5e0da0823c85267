// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QButtonGroup>
#include <QStringList>
#include <QWidget>

namespace jv {

// A row of joined buttons, the stand-in for a segmented control: one segment selected at a
// time, or each segment on its own (`independent`). `activated` follows a click only.
class SegmentedControl : public QWidget
{
    Q_OBJECT

public:
    explicit SegmentedControl(const QStringList &labels, bool independent,
                              QWidget *parent = nullptr);

    int count() const;
    bool isSelected(int segment) const;
    void setSelected(int segment, bool selected);
    // The selected segment of a single-choice control; -1 when none.
    int selectedSegment() const;
    void setSegmentEnabled(int segment, bool enabled);
    void setLabel(int segment, const QString &label);
    QAbstractButton *button(int segment) const;

signals:
    void activated(int segment);

private:
    QButtonGroup m_group;
};

} // namespace jv
