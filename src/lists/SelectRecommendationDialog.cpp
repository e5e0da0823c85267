// SPDX-License-Identifier: GPL-3.0-or-later

#include "SelectRecommendationDialog.h"

#include "FilterRulesModel.h"
#include "SmartListPresets.h"

#include <QDialogButtonBox>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace jv {

// Shows a window-modal list of the smart-list presets and hands back the one picked. The
// constructor adds one item per preset in numeric order, so a row number in the view is also the
// preset number. Both ways of picking end in choose(), which checks the row, stores it, signals it
// and then closes the dialog.
SelectRecommendationDialog::SelectRecommendationDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Recommendations"));
    auto *layout = new QVBoxLayout(this);
    auto *model = new QStandardItemModel(this);
    for (int preset = 0; preset < SmartListPresets::count; ++preset) {
        auto *item = new QStandardItem(SmartListPresets::title(preset));
        item->setData(SmartListPresets::description(preset), FilterRulesModel::DetailRole);
        item->setEditable(false);
        model->appendRow(item);
    }
    m_view = new QListView(this);
    m_view->setModel(model);
    m_view->setItemDelegate(new FilterRuleDelegate(m_view));
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setUniformItemSizes(true);
    layout->addWidget(m_view);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(done, &QPushButton::clicked, this, &SelectRecommendationDialog::doneButtonAction);
    connect(m_view, &QListView::doubleClicked, this,
            [this](const QModelIndex &index) { choose(index.row()); });
    resize(380, 480);
}

void SelectRecommendationDialog::doneButtonAction()
{
    // The current index can outlive its selection, for instance after a Ctrl+click deselects the
    // row. Without a selected row the dialog stays open.
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    if (!current.isValid() || !m_view->selectionModel()->isSelected(current))
        return;
    choose(current.row());
}

void SelectRecommendationDialog::choose(int row)
{
    if (row < 0 || row >= SmartListPresets::count)
        return;
    // Stored before the signal, because a receiver gets only the dialog pointer and reads the
    // index from it.
    m_selectedRecommendationIndex = row;
    emit finished(this);
    accept();
}

} // namespace jv
