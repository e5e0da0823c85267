// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TodayPageModel.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QStyledItemDelegate>

#include <functional>

namespace jv {

class TaskCheckAnimation;

// The Today page's colours and fonts, taken from the theme when the page applies it.
struct TodayPageTheme
{
    bool dark = false;
    QFont titleFont;
    QFont detailFont;
    QColor text{0x1d, 0x1d, 0x1f};
    QColor subText{0x6e, 0x6e, 0x73};
    QColor background{Qt::white};
    QColor cardBackground{0xf2, 0xf2, 0xf7};
    QColor buttonBackground{0xe5, 0xe5, 0xea};
    QColor appColor{0x2f, 0x7c, 0xf6};
    QColor highlightTitle{0xe0, 0x44, 0x3e};
    static TodayPageTheme forDarkness(bool dark);
};

// Draws every row kind of the Today page and answers their heights, measured at the width the
// page's texts wrap at (297) and kept per row until the rows are replaced. A card's buttons are
// areas of its row: a click on one is reported with the row, nothing else reacts.
class TodayPageDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kTextWidth = 297;
    enum class CardButton { None, Check, More, Link, Attachments };

    TodayPageDelegate(const TodayPageTheme &theme, const TaskCheckAnimation &check,
                      QObject *parent = nullptr);

    void setTheme(const TodayPageTheme &theme);
    void forgetHeights() { m_heights.clear(); }

    // The card height of the rules: the title plus 118, the notes plus 4, the current subtask
    // plus 4, the remaining ones plus 3, and 14 for a current subtask with none after it.
    static int cardHeight(const TodayCardContent &card, const QFont &titleFont,
                          const QFont &detailFont);
    static int textHeight(const QString &text, const QFont &font);
    // The area of a card's button in a row drawn in `rect`.
    QRect buttonRect(const QRect &rect, const TodayRow &row, CardButton button) const;
    CardButton buttonAt(const QRect &rect, const TodayRow &row, const QPoint &point) const;
    // A task card drawn in `rect`, for pages that show the same cards in rows of their own.
    void paintCardRow(QPainter *painter, const QRect &rect, const TodayRow &row) const
    {
        paintCard(painter, rect, row);
    }
    const TodayPageTheme &theme() const { return m_theme; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void cardButtonClicked(int row, jv::TodayPageDelegate::CardButton button, const QRect &area);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    void paintSelection(QPainter *painter, const QRect &rect, const TodayRow &row) const;
    void paintCard(QPainter *painter, const QRect &rect, const TodayRow &row) const;
    void paintCheck(QPainter *painter, const QRectF &rect, const QColor &colour, bool on,
                    double scale) const;
    int rowHeight(const TodayRow &row) const;

    TodayPageTheme m_theme;
    const TaskCheckAnimation &m_check;
    mutable QHash<int, int> m_heights;
};

} // namespace jv
