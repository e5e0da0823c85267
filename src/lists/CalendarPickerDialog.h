// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QDialog>
#include <QStringList>

class QListView;
class QStandardItemModel;
class QVBoxLayout;

namespace jv {

// The shared build of the lists and calendars pickers: one column of calendars, each with its
// colour dot and title, where every click ticks or unticks one row. The rows given at first
// are ticked 0.3 s after the sheet is made.
class CalendarPickerDialog : public QDialog
{
    Q_OBJECT

public:
    QListView *tableView() const { return m_view; }
    const QList<calstore::Calendar> &rows() const { return m_rows; }
    // Ticks the rows of the identifiers given at first (identifiers without a row are ignored).
    void selectSelectedItems();
    // The calendar identifiers of the ticked rows, in row order.
    QStringList tickedIdentifiers() const;

protected:
    CalendarPickerDialog(const QList<calstore::Calendar> &rows, const QStringList &ticked,
                         QWidget *parent);
    QVBoxLayout *contentLayout() const { return m_layout; }
    virtual void doneButtonAction() = 0;
    virtual void cancelButtonAction() = 0;

private:
    QList<calstore::Calendar> m_rows;
    QStringList m_initiallyTicked;
    QListView *m_view = nullptr;
    QStandardItemModel *m_model = nullptr;
    QVBoxLayout *m_layout = nullptr;
};

} // namespace jv
