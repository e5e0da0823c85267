// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/todaywidget/TodayRowContent.h"

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

namespace jv {

class TaskCheckAnimation;
class TodayWidgetModel;

// Draws one row of the Today widget: the check (or the event marker) in the list's colour,
// popping while its animation runs; the marker and the title in the title font; the notes, the
// date line with the status icons, and the detail line in the detail font. No dividers, no
// selection. Row heights are kept per width until the rows are replaced.
class TodayRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TodayRowDelegate(const TodayWidgetModel &model, const TaskCheckAnimation &checks,
                     QObject *parent = nullptr);

    void setFonts(const QFont &title, const QFont &detail);
    // The rows were replaced: their heights are measured again.
    void forgetHeights() { m_heights.clear(); }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where a row's check sits inside the row's rectangle.
    QRect checkRect(const QRect &rowRect) const;
    // The height of a row that shows one line of title and one date line.
    int oneLineRowHeight() const;

    // A row colour against the palette (the highlight red is lighter on a dark one).
    static QColor resolve(TodayColor color, const TodayWidgetRow &row, const QPalette &palette);

private:
    struct Lines
    {
        int title = 0;
        bool notes = false;
        bool date = false;
        bool detail = false;
    };
    Lines linesOf(const TodayWidgetRow &row, int width) const;
    int heightOf(const Lines &lines) const;
    static QString iconText(const TodayWidgetRow &row);

    const TodayWidgetModel &m_model;
    const TaskCheckAnimation &m_checks;
    QFont m_titleFont;
    QFont m_detailFont;
    mutable QHash<int, std::pair<int, int>> m_heights; // row -> (width, height)
};

} // namespace jv
