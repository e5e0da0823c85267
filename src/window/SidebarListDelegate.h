// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

namespace jv {

// Draws a list row of the sidebar and of the search results: the list's icon tinted with its
// colour (or a small colour box), its title and its open and completed counts, as the display
// settings ask. Models give the values under the roles below.
class SidebarListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Role {
        CountRole = Qt::UserRole + 20, // int, or invalid when not counted
        CompletedCountRole,
        IconRole,  // int
        ColorRole, // QColor, or invalid
    };

    struct Options
    {
        bool showCount = true;
        bool showCompletedCount = false;
        bool showIcon = true;
        int fontSize = 13;
    };
    // The options of the shared settings "showListCount", "v3ShowCompletedCount",
    // "showListIcon" and "v3DetailFontSizeMac" (never below 13 points).
    static Options optionsFromSettings();

    explicit SidebarListDelegate(QObject *parent = nullptr);
    void setOptions(const Options &options);
    const Options &options() const { return m_options; }
    const QFont &font() const { return m_font; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // A list name that does not fit its row shows whole in the row's tooltip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where a row in `rect` draws its parts: the counts whole at the right, the name in what
    // is left, elided to it.
    struct Places
    {
        QRect title, count, completed;
        QString titleText, shownTitle, countText, completedText;
    };
    Places places(const QRect &rect, const QModelIndex &index) const;

private:
    QPixmap iconPixmap(int icon, const QColor &tint, int size) const;

    Options m_options;
    QFont m_font;
    mutable QHash<QString, QPixmap> m_icons;
};

} // namespace jv
