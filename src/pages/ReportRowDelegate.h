// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QStyledItemDelegate>

namespace jv {

struct ReportItem;

// A day's note of the Today page as one row of the reports table: the text in the title font.
class DailyNotesDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DailyNotesDelegate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A completed task of the reports table: a ticked circle in the list's colour, the title after
// its priority mark ("!!! " red, "!! " and "! " orange), the notes and subtasks as the sheet's
// switches say, then the completion date and the list title in the list's colour. Notes rows go
// to the `DailyNotesDelegate`.
class ReportRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ReportRowDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The lines of a row, as painted.
    static QString subtasksText(const ReportItem &item);
    static QString dateText(const ReportItem &item);

private:
    struct Layout;
    Layout layout(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    DailyNotesDelegate *m_notes;
};

} // namespace jv
