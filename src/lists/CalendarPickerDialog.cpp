// SPDX-License-Identifier: GPL-3.0-or-later

#include "CalendarPickerDialog.h"

#include <QDialogButtonBox>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

namespace jv {

// Fills a window-modal sheet with one selectable row per calendar and reads the choice back from
// the view's selection. Row numbers tie the parts together: the model is filled in the order of
// m_rows, so row n of the view is m_rows.at(n), and both the first ticking and tickedIdentifiers()
// rely on that. The buttons only call the subclass's handlers, which decide what happens to the
// sheet.
CalendarPickerDialog::CalendarPickerDialog(const QList<calstore::Calendar> &rows,
                                           const QStringList &ticked, QWidget *parent)
    : QDialog(parent)
    , m_rows(rows)
    , m_initiallyTicked(ticked)
{
    setWindowModality(Qt::WindowModal);
    m_layout = new QVBoxLayout(this);
    m_model = new QStandardItemModel(this);
    for (const calstore::Calendar &calendar : m_rows) {
        auto *item = new QStandardItem(calendar.title);
        item->setEditable(false);
        const QColor color(calendar.color.value_or(QString()));
        // A calendar with no colour, or with text that QColor can't parse, gets a grey dot.
        item->setData(color.isValid() ? color : QColor(Qt::gray), Qt::DecorationRole);
        m_model->appendRow(item);
    }
    m_view = new QListView(this);
    m_view->setModel(m_model);
    // A click ticks or unticks its row and leaves the others as they are.
    m_view->setSelectionMode(QAbstractItemView::MultiSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setUniformItemSizes(true);
    m_layout->addWidget(m_view);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    m_layout->addWidget(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { cancelButtonAction(); });
    connect(done, &QPushButton::clicked, this, [this] { doneButtonAction(); });
    // The first ticks arrive 300 ms later, so tickedIdentifiers() doesn't report them before then.
    // With this as context, the call is dropped if the sheet is destroyed first.
    QTimer::singleShot(300, this, &CalendarPickerDialog::selectSelectedItems);
    resize(320, 360);
}

void CalendarPickerDialog::selectSelectedItems()
{
    QItemSelection selection;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_initiallyTicked.contains(m_rows.at(row).calendarIdentifier)) {
            const QModelIndex index = m_model->index(row, 0);
            selection.select(index, index);
        }
    }
    // ClearAndSelect replaces the whole selection, so a second call goes back to the first ticks.
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QStringList CalendarPickerDialog::tickedIdentifiers() const
{
    QStringList ticked;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_view->selectionModel()->isRowSelected(row, {}))
            ticked.append(m_rows.at(row).calendarIdentifier);
    }
    return ticked;
}

} // namespace jv
