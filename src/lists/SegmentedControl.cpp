// SPDX-License-Identifier: GPL-3.0-or-later

#include "SegmentedControl.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace jv {

// Builds a row of checkable tool buttons whose segment numbers are their ids in one button group,
// counted from 0 in label order. The group holds the whole selection state, and the other methods
// look buttons up there by id, ignoring an id it does not know. A click settles the checked states
// first and then emits activated, so a listener already reads the new selection.
SegmentedControl::SegmentedControl(const QStringList &labels, bool independent, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Not exclusive even for a single choice: an exclusive group refuses to uncheck its checked
    // button, so setSelected(segment, false) could not leave the row empty.
    m_group.setExclusive(false);
    for (int i = 0; i < labels.size(); ++i) {
        auto *segment = new QToolButton(this);
        segment->setText(labels.at(i));
        segment->setCheckable(true);
        segment->setAutoRaise(false);
        segment->setMinimumWidth(36);
        segment->setToolButtonStyle(Qt::ToolButtonTextOnly);
        layout->addWidget(segment);
        m_group.addButton(segment, i);
    }
    layout->addStretch(1);
    // The clicked button has already toggled itself by now. Clicking the selected segment turns it
    // off, and the loop turns it on again. setChecked emits no click, so the loop does not
    // re-enter this handler.
    connect(&m_group, &QButtonGroup::idClicked, this, [this, independent](int id) {
        if (!independent) {
            // A single choice: the clicked segment is on, the others off.
            for (QAbstractButton *other : m_group.buttons())
                other->setChecked(m_group.id(other) == id);
        }
        emit activated(id);
    });
}

int SegmentedControl::count() const
{
    return int(m_group.buttons().size());
}

bool SegmentedControl::isSelected(int segment) const
{
    const QAbstractButton *b = m_group.button(segment);
    return b && b->isChecked();
}

// Touches this segment alone, in a single choice too, and does not emit activated.
void SegmentedControl::setSelected(int segment, bool selected)
{
    if (QAbstractButton *b = m_group.button(segment))
        b->setChecked(selected);
}

int SegmentedControl::selectedSegment() const
{
    for (QAbstractButton *b : m_group.buttons()) {
        if (b->isChecked())
            return m_group.id(b);
    }
    return -1;
}

void SegmentedControl::setSegmentEnabled(int segment, bool enabled)
{
    if (QAbstractButton *b = m_group.button(segment))
        b->setEnabled(enabled);
}

void SegmentedControl::setLabel(int segment, const QString &label)
{
    if (QAbstractButton *b = m_group.button(segment))
        b->setText(label);
}

// Null for an unknown segment.
QAbstractButton *SegmentedControl::button(int segment) const
{
    return m_group.button(segment);
}

} // namespace jv
