// SPDX-License-Identifier: GPL-3.0-or-later

#include "AddListSetUndatedTasksDialog.h"

#include "ListEditorOptions.h"
#include "SegmentedControl.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// Turns the stored list of views that hide undated tasks into three toggles with the opposite
// meaning, where selected means shown. shownFromHidden() sets the segments and
// chosenHideUndatedTasks() converts them back, both in the order day, week, month.
AddListSetUndatedTasksDialog::AddListSetUndatedTasksDialog(
    const std::optional<QList<int>> &currentHideUndatedTasks, QWidget *parent)
    : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Undated Tasks"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Show undated tasks in:"), this));
    m_segments = new SegmentedControl({tr("Day"), tr("Week"), tr("Month")}, true, this);
    const std::array<bool, 3> shown = ListEditorOptions::shownFromHidden(currentHideUndatedTasks);
    for (int i = 0; i < 3; ++i)
        m_segments->setSelected(i, shown.at(i));
    layout->addWidget(m_segments);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] {
        emit cancelled(this);
        reject();
    });
    // This is the class's own finished signal, which hides QDialog::finished(int) and is sent on
    // Done alone. It goes out before accept(), so a directly connected slot can read the choice
    // while the sheet is still open.
    connect(done, &QPushButton::clicked, this, [this] {
        emit finished(this);
        accept();
    });
}

std::optional<QList<int>> AddListSetUndatedTasksDialog::chosenHideUndatedTasks() const
{
    return ListEditorOptions::hiddenFromShown(m_segments->isSelected(0), m_segments->isSelected(1),
                                              m_segments->isSelected(2));
}

} // namespace jv
