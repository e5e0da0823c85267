// SPDX-License-Identifier: GPL-3.0-or-later

#include "ModeControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace jv {

// Builds a row of four exclusive text buttons and reports user clicks as a segment number. Each
// button's position in the loop is also its id in the group, so labels, selection and lookup all
// address a segment by the same number, 0 to 3. A click travels from the group straight to
// segmentChosen, while a selection made from code changes the checked button without a signal.
// Nothing is checked and no label is set until the owner does so.
ModeControl::ModeControl(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("modeControl"));
    setToolTip(tr("Change List/Day/Week/Month View") + QStringLiteral(" Ctrl+1~4"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_group->setExclusive(true);
    // The chosen segment stands out in either theme.
    applyAppearance(palette());
    for (int index = 0; index < 4; ++index) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("segment%1").arg(index));
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(64);
        m_group->addButton(button, index);
        layout->addWidget(button);
    }
    connect(m_group, &QButtonGroup::idClicked, this, &ModeControl::segmentChosen);
}

// The style sheet sits on the control, not on the buttons, so it also reaches buttons added after
// the call. Colours are baked in as text, so a palette change needs another call.
void ModeControl::applyAppearance(const QPalette &colours)
{
    setStyleSheet(
        QStringLiteral("QToolButton { background-color: %1; color: %2; "
                       "border: 1px solid %3; padding: 2px 8px; }"
                       "QToolButton:checked { background-color: %4; color: %5; }")
            .arg(colours.color(QPalette::Base).name(), colours.color(QPalette::Text).name(),
                 colours.color(QPalette::Mid).name(), colours.color(QPalette::Highlight).name(),
                 colours.color(QPalette::HighlightedText).name()));
}

void ModeControl::setLabels(const QStringList &labels)
{
    // A list shorter than four leaves the remaining buttons blank, and extra entries are ignored.
    for (int index = 0; index < 4; ++index)
        segment(index)->setText(labels.value(index));
}

QStringList ModeControl::labels() const
{
    QStringList texts;
    for (int index = 0; index < 4; ++index)
        texts << segment(index)->text();
    return texts;
}

void ModeControl::setSelectedSegment(int index)
{
    // An index outside 0 to 3 yields no button and keeps the current choice.
    if (QToolButton *button = segment(index))
        button->setChecked(true);
}

int ModeControl::selectedSegment() const
{
    // Gives -1 while no segment is checked.
    return m_group->checkedId();
}

QToolButton *ModeControl::segment(int index) const
{
    return qobject_cast<QToolButton *>(m_group->button(index));
}

} // namespace jv
