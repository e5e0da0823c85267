// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TodayCardContent.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>

namespace jv {

// One row of the Today page's list, filled by the page with everything the row draws.
struct TodayRow
{
    enum class Kind { Selection, Template, Notes, Card, Empty, Finished };
    Kind kind = Kind::Empty;
    QString identifier; // the task's stable identifier (selection and card rows)
    bool selected = false;
    TodayCardContent::Mark mark = TodayCardContent::Mark::None;
    QString title;  // selection and template rows; the finished row's date
    QString line;   // due date, or a template's count and list; the finished row's count
    QString detail; // the list title
    QColor listColour;
    QString text; // the notes rows
    TodayCardContent card;
};

// The rows of the Today page's current stage. The page replaces them whole with each reload.
class TodayPageModel : public QAbstractListModel
{
    Q_OBJECT

public:
    static constexpr int KindRole = Qt::UserRole + 1;
    static inline const QString kDragType = QStringLiteral("application/x-jorvane.today.task");

    using QAbstractListModel::QAbstractListModel;

    void setRows(QList<TodayRow> rows);
    const QList<TodayRow> &rows() const { return m_rows; }
    const TodayRow *row(int index) const
    {
        return index >= 0 && index < m_rows.size() ? &m_rows.at(index) : nullptr;
    }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<TodayRow> m_rows;
};

} // namespace jv
