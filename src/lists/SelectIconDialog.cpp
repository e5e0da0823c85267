// SPDX-License-Identifier: GPL-3.0-or-later

#include "SelectIconDialog.h"

#include "ListIconImages.h"
#include "PickerResults.h"
#include "model/ColorUtils.h"

#include <QDialogButtonBox>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace jv {

// Shows a grid of icons and reports the one clicked. The constructor builds the view and its
// buttons, then fills the model once; a row's position is later turned back into an icon number by
// IconGrid. Clicking an icon and pressing Done both emit finished before accepting, while Cancel
// emits cancelled before rejecting, so listeners hear of the outcome before the dialog closes.
SelectIconDialog::SelectIconDialog(const std::optional<QColor> &currentColor, bool fromAddFavorite,
                                   QWidget *parent)
    : QDialog(parent)
    , m_currentColor(currentColor)
    , m_fromAddFavorite(fromAddFavorite)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Icon"));
    auto *layout = new QVBoxLayout(this);
    m_model = new QStandardItemModel(this);
    m_view = new QListView(this);
    m_view->setViewMode(QListView::IconMode);
    m_view->setIconSize(QSize(24, 24));
    m_view->setGridSize(QSize(36, 36));
    m_view->setResizeMode(QListView::Adjust);
    // Icon mode lets items be dragged by default; Static keeps them in place.
    m_view->setMovement(QListView::Static);
    m_view->setUniformItemSizes(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setModel(m_model);
    layout->addWidget(m_view);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    layout->addWidget(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] {
        emit cancelled(this);
        reject();
    });
    connect(done, &QPushButton::clicked, this, [this] {
        emit finished(this);
        accept();
    });
    connect(m_view, &QListView::clicked, this,
            [this](const QModelIndex &index) { chooseItemAt(index.row()); });
    // Needs m_model and m_currentColor, so it comes after both are set.
    loadIcons();
    resize(420, 360);
}

void SelectIconDialog::loadIcons()
{
    // Without a colour there is nothing to show the icons in.
    if (!m_currentColor)
        return;
    // The images are made once here, tinted copies included, never per paint; in the list's
    // colour made to stand out from the grid.
    std::optional<QColor> tint = m_currentColor;
    // An invalid colour skips the contrast step and is passed on as it is.
    if (tint->isValid())
        tint = withContrast(*tint, palette().color(QPalette::Base), kIconContrast);
    // The rows must follow the order IconGrid::iconForPosition counts in, with the same
    // m_fromAddFavorite, or a click would report a different icon from the one shown.
    for (const int icon : IconGrid::iconNumbers(m_fromAddFavorite)) {
        auto *item = new QStandardItem(QIcon(ListIconImages::pixmap(icon, tint, 24)), QString());
        item->setData(icon, Qt::UserRole);
        item->setToolTip(QString::number(icon));
        item->setEditable(false);
        m_model->appendRow(item);
    }
}

int SelectIconDialog::iconCount() const
{
    return m_model->rowCount();
}

void SelectIconDialog::chooseItemAt(int position)
{
    // Checked against the rows really shown: without a colour the grid is empty, and each position
    // is refused even if IconGrid has an icon for it.
    if (position < 0 || position >= m_model->rowCount())
        return;
    const std::optional<int> icon = IconGrid::iconForPosition(position, m_fromAddFavorite);
    if (!icon)
        return;
    // Stored before finished is emitted, since listeners read it through selectedIcon().
    m_selectedIcon = *icon;
    emit finished(this);
    accept();
}

} // namespace jv
