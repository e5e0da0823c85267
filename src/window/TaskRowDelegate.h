// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/ColorUtils.h"

#include "TaskListTheme.h"
#include "TaskRowContent.h"

#include <QHash>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>

class QAbstractItemView;
class QTextLayout;
class QTreeView;

namespace jv {

class RowThumbnails;
class TaskCheckAnimation;
class TaskListModel;

// Paints the task and event rows of the task list from their TaskRowContent: the check image
// (or the list-colour box), the title with its priority mark, notes, subtasks, the detail line
// with date, icons, list name and counts, the attachment preview and the link strip.
//
// Row heights are kept per item and width for the whole process, with a key of everything the
// height depends on (texts, metrics, places, fonts), so an edit of the item or a change of the
// fonts or of the list's appearance measures it again, and a row shown before is not laid out
// again to be measured. A view that scrolls per pixel asks for the height of every row; with
// `setEstimatesOffScreen` such a view gets the kept height of an item (or an estimate for one
// never measured) for rows far off screen, and `measureRowsInView` makes the rows on and near
// the screen exact before they are painted. Clicks on the check and on the link strip are
// reported as signals; the page decides what they do. A click on the preview asks the preview
// window for the task's files ("OpenQuickLookNotification").
//
// The preview's thumbnail is asked for once each time the rows are filled (a model reset) and
// drawn from the kept thumbnails; one that arrives is shown only where a row still shows its
// item with that file.
class TaskRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TaskRowDelegate(const TaskListModel &model, const TaskListTheme &theme,
                    const TaskCheckAnimation &animation, QObject *parent = nullptr);
    ~TaskRowDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    // A row whose title does not show whole shows it in its tooltip.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
    // Whether the row's title shows only in part (ends with an ellipsis) at the width.
    bool isTitleElided(int row, int width) const;

    // Where the row's check image and link strip stand inside the row's rectangle.
    QRect checkRect(const QRect &rowRect, int row) const;
    QRect linkRect(const QRect &rowRect, int row) const;
    // The attachment preview box; empty when the row has none.
    QRect previewRect(const QRect &rowRect, int row) const;
    // The thumbnail the row's preview shows; null while there is none.
    QImage thumbnailFor(int row) const;
    RowThumbnails &thumbnails() const { return *m_thumbnails; }
    // Forgets the measured rows; their layouts are made again, or found among those of rows
    // that showed the same.
    void forgetHeights();
    // Rows without an exact height of their own get the height their item had last at this
    // width, or an estimate (off by default: every row asked for is measured).
    void setEstimatesOffScreen(bool estimates) { m_estimates = estimates; }
    bool estimatesOffScreen() const { return m_estimates; }
    // Measures exactly the rows on the view's screen and up to a screen above and below it, and
    // tells the view of those whose height it had wrong; true when any changed.
    bool measureRowsInView(QTreeView *view) const;
    // The exact height of the row at the width (measured once, then kept).
    int exactHeight(int row, int width) const;
    // Forgets every layout made.
    void forgetLayouts();
    // The symbols a row's icons are drawn with, in their order.
    static QStringList iconNames(const TaskRowContent::Icons &icons);

    // Lays a row's title out in `width`, at most `maxLines` lines; when the text goes on past
    // the last of them, that line ends in an ellipsis. Returns the height.
    static qreal layOutTitle(QTextLayout &layout, qreal width, int maxLines);

signals:
    void checkClicked(int row);
    void linkClicked(int row);

private:
    struct Layout;
    Layout layoutFor(const TaskRowContent &content, int width, const QColor &prefixColor) const;
    // The width a row is laid out at: the option's, else the view's column.
    static int rowWidth(const QStyleOptionViewItem &option);
    // The row's layout at the width, made once and kept until the rows change.
    Layout rowLayout(int row, int width) const;
    // Keeps `m_fontsKey` in step with the theme's fonts; a change forgets the measured rows.
    void updateFontsKey() const;
    // Everything the row's height depends on beside the width, as one hash.
    size_t heightKey(const TaskRowContent &content) const;
    // The height of a row never measured here: its item's last height at the width, else an
    // estimate from a measured row of the same model.
    int keptOrEstimatedHeight(int row, int width) const;
    QPixmap checkPixmap(const QString &name, const QColor &color, qreal side, qreal scale) const;
    // The colour of a role, made readable on `ground`: text at 4.5:1, and the icons beside it,
    // which share its colour, too; the check mark and the list's dot are drawn at 3:1.
    QColor colorOf(TaskRowContent::Color role, const QColor &listColor, const QColor &ground,
                   double ratio = kTextContrast) const;
    QColor readable(const QColor &colour, const QColor &ground, double ratio) const;
    QPixmap icon(const QString &name, const QColor &tint, int size) const;
    void paintPreview(QPainter *painter, const QStyleOptionViewItem &option, const QRect &box,
                      const JVItem &item, const TaskRowContent &content) const;
    QList<int> rowsShowing(const QString &identifier, const QString &path) const;
    void thumbnailArrived(const QString &identifier);

    const TaskListModel &m_model;
    const TaskListTheme &m_theme;
    const TaskCheckAnimation &m_animation;
    mutable QHash<int, Layout> m_layouts;           // row -> its layout at one width
    mutable QHash<QString, Layout> m_sharedLayouts; // what a row shows -> its layout
    mutable QPair<QFont, QFont> m_keyFonts;         // the fonts `m_fontsKey` names
    mutable QString m_fontsKey;
    // Exact heights of the rows measured since the rows changed: row -> (width, height).
    mutable QHash<int, QPair<int, int>> m_rowHeights;
    // The height given to rows never measured: (width, height) of a measured row.
    mutable QPair<int, int> m_typicalHeight{-1, 0};
    bool m_estimates = false;
    mutable QHash<QString, QPixmap> m_checks;
    mutable QHash<QString, QPixmap> m_icons;
    // (colour, ground, ratio) -> the colour made readable on the ground, worked out once.
    mutable QHash<QPair<quint64, int>, QColor> m_readable;
    RowThumbnails *m_thumbnails;
    mutable QSet<QString> m_thumbnailsAsked; // items whose thumbnail was asked for since the reset
    mutable QPointer<QAbstractItemView> m_view;
    struct ScaledThumbnail
    {
        qint64 imageKey = 0;
        QSize size;
        QPixmap pixmap;
    };
    mutable QHash<QString, ScaledThumbnail> m_scaledThumbnails;
};

} // namespace jv
