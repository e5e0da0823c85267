// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskRowDelegate.h"

#include "RowThumbnails.h"
#include "TaskListModel.h"
#include "actions/TaskCheckAnimation.h"

#include "model/ItemTags.h"
#include "model/JVItem.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "platform/media/AttachmentMediaProbe.h"
#include "rendering/CheckImages.h"
#include "window/SymbolIcons.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolTip>
#include <QTreeView>

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace jv {

namespace {

// Space kept free at the row's right edge. layoutFor takes it off the text width and paint starts
// the right-hand icons and date from it, so both have to use this one value or the title would run
// under them.
constexpr int kRightPadding = 12;
constexpr int kIconSize = 14;
constexpr int kIconGap = 4;
// Fixed height of the link strip. layoutFor reserves it and linkRect returns it, so the painted
// strip and its click area fill exactly the room the row height allows for.
constexpr int kLinkHeight = 24;
constexpr int kPreviewHeight = 110;
constexpr int kPreviewMaxWidth = 360;
constexpr qreal kPreviewRadius = 13;
// The height asked of a thumbnail: a tall picture keeps its detail when it fills the box.
constexpr int kThumbnailRequestHeight = 1200;

// The text with its line breaks as the layout's own line separators.
QString laidOut(QString text)
{
    // QTextLayout breaks a line at the separator character, not at a newline. One character
    // replaces one character, so offsets into the text, such as the length of the prefix, stay
    // valid afterwards.
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

// Lays the text out in `width`, at most `maxLines` lines (0: all); returns its height.
qreal layoutText(QTextLayout &layout, qreal width, int maxLines)
{
    // The wrap option has to be in place before the lines are created. A word wider than the row
    // is broken anywhere rather than running past the edge.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    int lines = 0;
    for (;;) {
        // Tested before a line is created, so a limit of 2 stops after two lines and leaves the
        // rest of the text out of the layout. layOutTitle recognises a cut title by that missing
        // rest.
        if (maxLines > 0 && lines == maxLines)
            break;
        // An invalid line means that the text is used up, which is what ends the loop when there
        // is no limit.
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width can be zero or negative when the date and icons beside a title take more than
        // the row has. A width of at least 1 keeps the layout working.
        line.setLineWidth(std::max<qreal>(1, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
        ++lines;
    }
    layout.endLayout();
    return y;
}

// Maps a flag of Icons to a theme icon name. These names are also the keys of the fallback glyphs
// in TaskRowDelegate::icon, so a new name here needs a glyph there too.
QString iconName(const char *which, const TaskRowContent::Icons &icons)
{
    const QString name = QString::fromLatin1(which);
    if (name == QLatin1String("repeat"))
        return icons.repeatAfter ? QStringLiteral("media-repeat-single")
                                 : QStringLiteral("media-playlist-repeat");
    // An alarm away from the due time has a symbol of its own, never an arrow that reads as
    // the repeat icon beside it.
    if (name == QLatin1String("alarm"))
        return icons.alarmDiff ? QStringLiteral("appointment-soon")
                               : QStringLiteral("alarm-symbolic");
    if (name == QLatin1String("location"))
        return QStringLiteral("mark-location");
    if (name == QLatin1String("notes"))
        return QStringLiteral("view-pim-notes");
    // Whatever matched none of the names above ends here, which for the calls in shownIcons is
    // "attachments".
    return QStringLiteral("mail-attachment");
}

// Fixes the order of the icons from left to right. layoutFor reserves room by the size of this
// list, while layoutKey and heightKey count the same five flags. A new icon has to be added in all
// three places, or a row could find a layout made for another number of icons.
QStringList shownIcons(const TaskRowContent::Icons &icons)
{
    QStringList names;
    if (icons.repeat)
        names << iconName("repeat", icons);
    if (icons.alarm)
        names << iconName("alarm", icons);
    if (icons.location)
        names << iconName("location", icons);
    if (icons.notes)
        names << iconName("notes", icons);
    if (icons.attachments)
        names << iconName("attachments", icons);
    return names;
}

} // namespace

QStringList TaskRowDelegate::iconNames(const TaskRowContent::Icons &icons)
{
    return shownIcons(icons);
}

// The measured geometry of one row. All y values count from the top of the row, so the same layout
// serves at any scroll position and for several rows. A height of 0 means that the part is not
// shown, and paint tests the heights for that. Copies share the text layouts through the pointers,
// so a copy stays usable after the caches are emptied.
struct TaskRowDelegate::Layout
{
    qreal left = 0;
    qreal textWidth = 0;
    qreal rightWidth = 0; // the date and icons of the "Right" placement
    qreal titleY = 0, titleHeight = 0;
    qreal notesY = 0, notesHeight = 0;
    qreal subtasksY = 0, subtasksHeight = 0;
    qreal detailY = 0, detailHeight = 0;
    qreal previewY = 0, previewHeight = 0;
    qreal linkY = 0;
    qreal height = 0;
    int width = -1; // the row width it was made for
    // Whether the title shows only in part: its last line elided, or the title cut short.
    bool titleElided = false;
    // The texts laid out, drawn as they are.
    std::shared_ptr<QTextLayout> title, notes, subtasks;
};

namespace {

// Layouts kept at most before they are dropped and made again on demand: a long scroll
// through 10,000 tasks keeps no text layout of every row.
constexpr int kKeptLayouts = 1024;

// Rows measured exactly above and below those on screen, at most.
constexpr int kMeasuredMargin = 30;

// The heights of the rows measured anywhere in the process, per item identifier: a few
// (width, key) pairs each, the latest first. The key holds everything the height depends on, so
// an edit of the item or another font or appearance finds no height and measures again.
class ItemHeights
{
public:
    // One measurement: the height found for a row width and a content key.
    struct Entry
    {
        int width = 0;
        size_t key = 0;
        int height = 0;
    };

    std::optional<int> exact(const QString &identifier, int width, size_t key) const
    {
        const auto found = m_entries.constFind(identifier);
        if (found == m_entries.cend())
            return std::nullopt;
        for (const Entry &entry : *found) {
            // Both have to match: the key leaves the width out, since one item can be on screen in
            // views of different widths.
            if (entry.width == width && entry.key == key)
                return entry.height;
        }
        return std::nullopt;
    }

    // The item's latest height at the width, whatever it showed then.
    std::optional<int> latest(const QString &identifier, int width) const
    {
        const auto found = m_entries.constFind(identifier);
        if (found == m_entries.cend())
            return std::nullopt;
        // store puts the newest entry in front, so the first one with this width is the latest.
        // Its key is ignored, which makes the result an estimate once the item has changed.
        for (const Entry &entry : *found) {
            if (entry.width == width)
                return entry.height;
        }
        return std::nullopt;
    }

    void store(const QString &identifier, int width, size_t key, int height)
    {
        // The limit drops everything at once, and only when an item not yet known would go beyond
        // it. An update of a known item leaves the others alone.
        if (m_entries.size() >= kKeptItems && !m_entries.contains(identifier))
            m_entries.clear();
        QVarLengthArray<Entry, kPerItem> &entries = m_entries[identifier];
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // An equal measurement is taken out before it is put in again at the front. That keeps
            // the entries free of duplicates and sorted with the latest first, as latest()
            // expects.
            if (entries.at(i).width == width && entries.at(i).key == key) {
                entries.remove(i);
                break;
            }
        }
        // With four entries kept, a fifth pushes out the one stored longest ago. The removal comes
        // before the insertion, so the list stays within its inline capacity.
        if (entries.size() == kPerItem)
            entries.removeLast();
        entries.insert(entries.begin(), Entry{width, key, height});
    }

    void clear() { m_entries.clear(); }

private:
    // A few widths (the list, the board's columns, another window) and shown forms per item.
    static constexpr int kPerItem = 4;
    // More items than any store holds; past it the heights are measured again.
    static constexpr qsizetype kKeptItems = 500000;
    QHash<QString, QVarLengthArray<Entry, kPerItem>> m_entries;
};

// One store for the process, made on first use. A second delegate, or one made anew for another
// view, finds the heights measured by an earlier one.
ItemHeights &itemHeights()
{
    static ItemHeights heights;
    return heights;
}

// Everything a row's layout depends on. Rows that show the same at the same width share one
// layout, also across reloads: a refresh or a switch back to a list lays out only what changed.
QString layoutKey(const TaskRowContent &c, int width, const QColor &prefixColor,
                  const QString &fonts)
{
    const TaskRowContent::Metrics &m = c.metrics;
    const TaskRowContent::Icons &i = c.icons;
    const int icons =
        int(i.repeat) + int(i.alarm) + int(i.location) + int(i.notes) + int(i.attachments);
    // The colour of the prefix belongs to the key because layoutFor writes it into the title's
    // format. The other colours are set as pens while painting and change no layout. Link, detail
    // and other texts are missing for a similar reason: their lines have a height that does not
    // depend on the text. Anything new that layoutFor reads has to be added here.
    const int numbers[] = {width,
                           m.top,
                           m.bottom,
                           m.check,
                           m.leftInset,
                           m.spacing,
                           int(c.datePlace),
                           int(c.iconPlace),
                           icons,
                           c.titleMaxLines,
                           c.notesMaxLines,
                           int(c.notesVisible),
                           int(c.detailLineVisible),
                           int(!c.attachmentPaths.isEmpty()),
                           int(c.shownLink >= 0),
                           int(prefixColor.rgba())};
    // A control character between the parts keeps neighbours from running together: without it the
    // numbers 12 and 3 would give the same key as 1 and 23.
    const QChar separator(0x1f);
    QString key = fonts;
    key.reserve(fonts.size() + 100 + c.dateText.size() + c.prefix.size() + c.title.size() +
                c.notes.size() + c.subtasks.size());
    for (const int number : numbers) {
        key += separator;
        key += QString::number(number);
    }
    // The date text counts because its width narrows the title when it stands on the right, which
    // can change where the title wraps.
    for (const QString *text : {&c.dateText, &c.prefix, &c.title, &c.notes, &c.subtasks}) {
        key += separator;
        key += *text;
    }
    return key;
}

} // namespace

TaskRowDelegate::TaskRowDelegate(const TaskListModel &model, const TaskListTheme &theme,
                                 const TaskCheckAnimation &animation, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_theme(theme)
    , m_animation(animation)
    , m_thumbnails(new RowThumbnails(model.viewState(), this))
{
    // Tells the thumbnail loader whether an image is still wanted: it is while some row shows this
    // item with this path as its first attachment.
    m_thumbnails->accept = [this](const QString &identifier, const QString &path) {
        return !rowsShowing(identifier, path).isEmpty();
    };
    connect(m_thumbnails, &RowThumbnails::arrived, this, &TaskRowDelegate::thumbnailArrived);
    // A reset fills every row anew: heights are measured again and thumbnails asked again.
    connect(&model, &QAbstractItemModel::modelReset, this, [this] {
        // What is filed by row number has to go, since a number may now stand for another item.
        // The shared layouts and the process-wide heights stay: their keys carry content and
        // fonts, so a row that shows the same as before finds its layout again without new text
        // layout.
        m_layouts.clear();
        m_rowHeights.clear();
        m_typicalHeight = {-1, 0};
        m_thumbnailsAsked.clear();
        m_scaledThumbnails.clear();
    });
}

// Defined here rather than in the header because Layout is complete only in this file, and the
// members that hold layouts need the complete type to be destroyed.
TaskRowDelegate::~TaskRowDelegate() = default;

// Drops what this delegate keeps by row number, together with the typical height. Measurements
// filed by content survive, so asking again is cheap for rows that did not change. A typical width
// of -1 matches no real width and so means that none is known.
void TaskRowDelegate::forgetHeights()
{
    m_layouts.clear();
    m_rowHeights.clear();
    m_typicalHeight = {-1, 0};
}

// The thorough form: after it each row is laid out anew, even one that shows the same. The height
// store belongs to the process, so the other delegates lose their stored heights as well.
void TaskRowDelegate::forgetLayouts()
{
    forgetHeights();
    m_sharedLayouts.clear();
    itemHeights().clear();
}

// Walks the whole model, since one item may stand in several rows. Rows without an item give null
// and are passed over. value(0) yields an empty string for a row without attachments, so such a
// row does not match a real path.
QList<int> TaskRowDelegate::rowsShowing(const QString &identifier, const QString &path) const
{
    QList<int> rows;
    const int count = m_model.rowCount();
    for (int row = 0; row < count; ++row) {
        const JVItem *shown = m_model.item(row);
        if (shown && shown->identifier == identifier &&
            m_model.content(row).attachmentPaths.value(0) == path)
            rows.append(row);
    }
    return rows;
}

// The view is known only after the first paint. Before that no row has asked for a thumbnail, so
// there is nothing to repaint.
void TaskRowDelegate::thumbnailArrived(const QString &identifier)
{
    if (!m_view)
        return;
    // The scaled copy belongs to the earlier image. Without it the next paint scales the new one.
    m_scaledThumbnails.remove(identifier);
    const int count = m_model.rowCount();
    for (int row = 0; row < count; ++row) {
        const JVItem *shown = m_model.item(row);
        if (shown && shown->identifier == identifier)
            m_view->update(m_model.index(row));
    }
}

// Lays the title out and, if text is left over after the last allowed line, cuts that line, adds
// an ellipsis and lays the shortened text out again. The returned height is that of the final
// lines. The layout's own text is changed by a cut, which is how layoutFor notices it.
qreal TaskRowDelegate::layOutTitle(QTextLayout &layout, qreal width, int maxLines)
{
    const qreal height = layoutText(layout, width, maxLines);
    if (layout.lineCount() == 0)
        return height;
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    const QString text = layout.text();
    const int end = last.textStart() + last.textLength();
    // The lines reach the end of the text, so nothing was cut. With a last line that starts at 40
    // and holds 35 characters, a text of 75 is whole and one of 200 goes on below.
    if (end >= text.size())
        return height;
    // The rest does not fit the row: the last line shows as much as leaves room for the
    // ellipsis. The lines above it stay as they were laid out.
    const QChar ellipsis(0x2026);
    const QFontMetricsF metrics(layout.font());
    QString line = text.mid(last.textStart(), last.textLength());
    // A line separator left at the end would push the ellipsis onto a further line, beyond the
    // limit, where it would not be laid out. Trailing spaces would leave a gap before it.
    while (!line.isEmpty() && (line.back().isSpace() || line.back() == QChar::LineSeparator))
        line.chop(1);
    // The room for the ellipsis is taken off first, so that the line still fits after it is added
    // and does not wrap in the second layout.
    line = metrics.elidedText(line, Qt::ElideRight,
                              std::max<qreal>(1, width - metrics.horizontalAdvance(ellipsis)));
    // elidedText puts an ellipsis of its own when even the reduced width was too small. The test
    // avoids a second one.
    if (!line.endsWith(ellipsis))
        line += ellipsis;
    // Everything before the last line is kept character for character, so those lines wrap as they
    // did the first time.
    layout.setText(text.left(last.textStart()) + line);
    return layoutText(layout, width, maxLines);
}

TaskRowDelegate::Layout TaskRowDelegate::layoutFor(const TaskRowContent &content, int width,
                                                   const QColor &prefixColor) const
{
    Layout l;
    const TaskRowContent::Metrics &m = content.metrics;
    l.left = m.leftInset;
    const QFontMetricsF detail(m_theme.detailFont);
    // The 8 is the gap between title and date: a date 60 wide takes 68 from the title.
    if (content.datePlace == TaskRowContent::Place::Right)
        l.rightWidth += detail.horizontalAdvance(content.dateText) + 8;
    // Each icon takes 14 plus a gap of 4, so two icons take 36. paint moves left by the same
    // steps, which keeps the icons out of the title.
    if (content.iconPlace == TaskRowContent::Place::Right)
        l.rightWidth += shownIcons(content.icons).size() * (kIconSize + kIconGap);
    // With an inset of 53, a row 400 wide leaves 335 for text. The floor of 40 keeps very narrow
    // rows from wrapping at a width near zero or below.
    l.textWidth = std::max<qreal>(40, width - l.left - kRightPadding);

    qreal y = m.top;
    l.title =
        std::make_shared<QTextLayout>(laidOut(content.prefix + content.title), m_theme.titleFont);
    // The prefix and the title are one text, so the title wraps under its mark. Only the prefix
    // gets a colour of its own here; the title's colour comes from the pen at paint time.
    if (!content.prefix.isEmpty()) {
        QTextLayout::FormatRange range;
        range.start = 0;
        range.length = int(content.prefix.size());
        range.format.setForeground(prefixColor);
        l.title->setFormats({range});
    }
    l.titleY = y;
    // Kept because layOutTitle replaces the layout's text when it has to cut. Comparing the two
    // afterwards tells whether the title is shown in full.
    const QString wholeTitle = l.title->text();
    // Only the title gives way to the date and icons on the right. Notes and subtasks stand below
    // them and use the full text width.
    l.titleHeight = layOutTitle(*l.title, l.textWidth - l.rightWidth, content.titleMaxLines);
    l.titleElided = l.title->text() != wholeTitle;
    y += l.titleHeight;
    // The spacing is added inside the condition, so a part that is not shown leaves no gap. The
    // height stays 0 then and l.notes stays null, which paint relies on.
    if (content.notesVisible && !content.notes.isEmpty()) {
        l.notes = std::make_shared<QTextLayout>(laidOut(content.notes), m_theme.detailFont);
        y += m.spacing;
        l.notesY = y;
        l.notesHeight = layoutText(*l.notes, l.textWidth, content.notesMaxLines);
        y += l.notesHeight;
    }
    if (!content.subtasks.isEmpty()) {
        l.subtasks = std::make_shared<QTextLayout>(laidOut(content.subtasks), m_theme.detailFont);
        y += m.spacing;
        l.subtasksY = y;
        // A limit of 0 lays out every line of the subtasks.
        l.subtasksHeight = layoutText(*l.subtasks, l.textWidth, 0);
        y += l.subtasksHeight;
    }
    if (content.detailLineVisible) {
        y += m.spacing;
        l.detailY = y;
        // The line holds text and icons side by side, so it is as tall as the taller of the two.
        l.detailHeight = std::max<qreal>(detail.lineSpacing(), kIconSize);
        y += l.detailHeight;
    }
    if (!content.attachmentPaths.isEmpty()) {
        y += m.spacing + 2;
        l.previewY = y;
        l.previewHeight = kPreviewHeight;
        y += kPreviewHeight;
    }
    if (content.shownLink >= 0) {
        y += m.spacing + 2;
        l.linkY = y;
        y += kLinkHeight;
    }
    y += m.bottom;
    // A row with a short title still has to hold half the check area. With the default metrics
    // that is 7 + 22 + 7 = 36, so a title 20 high, which alone would give 34, gets a row of 36.
    l.height = std::max<qreal>(y, m.top + m.check / 2.0 + m.bottom);
    return l;
}

// Called by the view for many rows at once, so it avoids text layout where it can. A height
// measured for this row and width comes first. Otherwise, with estimates switched on, a kept or
// typical height is returned without being stored for the row. measureRowsInView later replaces it
// with the exact one for the rows on screen.
QSize TaskRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int row = index.row();
    const int width = rowWidth(option);
    updateFontsKey();
    // updateFontsKey has to run before this lookup: it empties the map when the fonts changed, and
    // an old height would be returned otherwise.
    if (const auto it = m_rowHeights.constFind(row);
        it != m_rowHeights.cend() && it->first == width)
        return {width, it->second};
    return {width, m_estimates ? keptOrEstimatedHeight(row, width) : exactHeight(row, width)};
}

// Notices a change of the theme's fonts without being told. The layouts and heights filed by row
// number do not name the fonts, so they are dropped. The shared layouts may stay, since their keys
// begin with the font key.
void TaskRowDelegate::updateFontsKey() const
{
    if (m_keyFonts.first == m_theme.titleFont && m_keyFonts.second == m_theme.detailFont &&
        !m_fontsKey.isEmpty())
        return;
    m_keyFonts = {m_theme.titleFont, m_theme.detailFont};
    m_fontsKey = m_theme.titleFont.key() + QLatin1Char(';') + m_theme.detailFont.key();
    m_layouts.clear();
    m_rowHeights.clear();
    m_typicalHeight = {-1, 0};
}

// The hash under which a height is kept for an item. The width is left out because ItemHeights
// compares it separately, and colours are left out because they change no height. Whatever else
// affects the height in layoutFor has to be mixed in here, or an outdated height would be found
// after an edit.
size_t TaskRowDelegate::heightKey(const TaskRowContent &c) const
{
    const TaskRowContent::Metrics &m = c.metrics;
    const TaskRowContent::Icons &i = c.icons;
    const int icons =
        int(i.repeat) + int(i.alarm) + int(i.location) + int(i.notes) + int(i.attachments);
    size_t seed = qHash(m_fontsKey);
    seed = qHashMulti(seed, m.top, m.bottom, m.check, m.leftInset, m.spacing, int(c.datePlace),
                      int(c.iconPlace), icons, c.titleMaxLines, c.notesMaxLines, c.notesVisible,
                      c.detailLineVisible, c.attachmentPaths.isEmpty(), c.shownLink >= 0);
    for (const QString *text : {&c.dateText, &c.prefix, &c.title, &c.notes, &c.subtasks})
        seed = qHashMulti(seed, text->size(), *text);
    return seed;
}

// Goes from cheap to costly: the height kept for the row, then the one kept for the item with the
// same content, and only then a full text layout. The result is filed under the row, where
// sizeHint finds it even while estimates are on.
int TaskRowDelegate::exactHeight(int row, int width) const
{
    updateFontsKey();
    if (const auto it = m_rowHeights.constFind(row);
        it != m_rowHeights.cend() && it->first == width)
        return it->second;
    const JVItem *item = m_model.item(row);
    int height = 0;
    // A row without an item has no identifier to file its height under, so it is measured through
    // rowLayout and kept by row number only.
    if (item) {
        const size_t key = heightKey(m_model.content(row));
        if (const std::optional<int> kept = itemHeights().exact(item->identifier, width, key)) {
            height = *kept;
        } else {
            // Rounded up, since rows have whole heights: 35.2 becomes 36, while 35 would cut into
            // the last part.
            height = int(std::ceil(rowLayout(row, width).height));
            itemHeights().store(item->identifier, width, key, height);
        }
    } else {
        height = int(std::ceil(rowLayout(row, width).height));
    }
    m_rowHeights.insert(row, {width, height});
    return height;
}

// Gives a height without laying this row out, if possible. The item's latest height at this width
// comes first, even if its content has changed since, because it is usually nearer than a general
// guess. The typical height stands in for items not measured yet.
int TaskRowDelegate::keptOrEstimatedHeight(int row, int width) const
{
    if (const JVItem *item = m_model.item(row)) {
        if (const std::optional<int> kept = itemHeights().latest(item->identifier, width))
            return *kept;
    }
    // The sample is measured once per width and reused, so a list of thousands of unmeasured rows
    // costs one text layout here. A new width or a reset brings a new sample.
    if (m_typicalHeight.first != width) {
        // The first item row stands for the others (a view may ask for its last row first,
        // which is taller as the end of its section).
        int sample = row;
        for (int r = 0; r < m_model.rowCount(); ++r) {
            if (m_model.item(r)) {
                sample = r;
                break;
            }
        }
        // If no row holds an item, the sample is still the row that was asked for.
        m_typicalHeight = {width, exactHeight(sample, width)};
    }
    return m_typicalHeight.second;
}

// Replaces estimated heights by exact ones for the rows on screen and a margin around them.
// Returns whether a row had to change, and does nothing for a view of another model or one without
// a size yet.
bool TaskRowDelegate::measureRowsInView(QTreeView *view) const
{
    if (!view || view->model() != &m_model)
        return false;
    // Has to arrive at the same width as rowWidth does for a tree view. Heights are filed by
    // width, so with another one sizeHint would not find what is measured here.
    const int width = view->columnWidth(0) > 0 ? view->columnWidth(0) : view->viewport()->width();
    const int bottom = view->viewport()->height();
    if (width <= 0 || bottom <= 0)
        return false;
    bool changed = false;
    // A row made exact can show or hide others: measured again until the screen holds.
    for (int pass = 0; pass < 4; ++pass) {
        // No valid index at the top corner means there is no row to measure.
        const QModelIndex top = view->indexAt(QPoint(0, 0));
        if (!top.isValid())
            return changed;
        QList<QModelIndex> rows{top};
        int onScreen = 1;
        QModelIndex below = view->indexBelow(top);
        for (; below.isValid() && view->visualRect(below).top() < bottom;
             below = view->indexBelow(below)) {
            rows << below;
            ++onScreen;
        }
        // The margin equals the number of rows on screen, up to 30: with 12 visible rows it is 12
        // above and 12 below, with 50 it is 30 each. The loop below goes on from the first row
        // under the screen, where the loop above stopped.
        const int margin = std::min(onScreen, kMeasuredMargin);
        for (int i = 0; i < margin && below.isValid(); ++i, below = view->indexBelow(below))
            rows << below;
        QModelIndex above = view->indexAbove(top);
        for (int i = 0; i < margin && above.isValid(); ++i, above = view->indexAbove(above))
            rows << above;
        int first = -1;
        int last = -1;
        for (const QModelIndex &index : std::as_const(rows)) {
            const int row = index.row();
            if (!m_model.item(row))
                continue; // drawn by another delegate
            // visualRect tells the height the view uses now. Rows that already agree are left out,
            // so once all do the pass ends without disturbing the view.
            if (view->visualRect(index).height() == exactHeight(row, width))
                continue;
            first = first < 0 ? row : std::min(first, row);
            last = std::max(last, row);
        }
        if (first < 0)
            return changed;
        changed = true;
        // Called on this view directly instead of emitting the model's signal, so other views of
        // the model are not made to lay out again. The view then asks sizeHint, which finds the
        // exact heights just stored. One range from the first to the last wrong row covers them.
        view->dataChanged(m_model.index(first), m_model.index(last));
    }
    return changed;
}

int TaskRowDelegate::rowWidth(const QStyleOptionViewItem &option)
{
    if (option.rect.width() > 0)
        return option.rect.width();
    // A tree view asks for row heights without a width; the rows are as wide as its column, and
    // are measured at the width they are painted at.
    if (const auto *tree = qobject_cast<const QTreeView *>(option.widget)) {
        if (tree->columnWidth(0) > 0)
            return tree->columnWidth(0);
    }
    if (const auto *view = qobject_cast<const QAbstractItemView *>(option.widget)) {
        if (view->viewport()->width() > 0)
            return view->viewport()->width();
    }
    // Reached when neither the option nor the widget knows a width yet. The heights found for it
    // are filed under 400, so they are not taken for those of the real width.
    return 400;
}

// A title can be cut in two places: by the layout, when it does not fit its lines, and before that
// in the row's content. The second case is seen by an ellipsis that the item's own title does not
// end in, so a title written with one is not mistaken for a cut one.
bool TaskRowDelegate::isTitleElided(int row, int width) const
{
    const JVItem *item = m_model.item(row);
    if (!item)
        return false;
    // The row's title may already be cut short before it is laid out (a very long title).
    const QChar ellipsis(0x2026);
    return rowLayout(row, width).titleElided ||
           (m_model.content(row).title.endsWith(ellipsis) && !item->title.endsWith(ellipsis));
}

bool TaskRowDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && index.isValid() && view) {
        const JVItem *item = m_model.item(index.row());
        if (item && isTitleElided(index.row(), rowWidth(option))) {
            // The whole title, as plain text: a title is whatever another program wrote. One
            // of megabytes shows its start, as much as a tooltip can hold on a screen.
            qsizetype shown = std::min<qsizetype>(item->title.size(), 2000);
            // A cut between the two halves of a surrogate pair would leave a broken character. If
            // the 2000th code unit is a high surrogate, 1999 are shown. The size test comes first,
            // so an empty title is never indexed.
            if (shown < item->title.size() && item->title.at(shown - 1).isHighSurrogate())
                --shown;
            const QString whole =
                shown < item->title.size() ? item->title.left(shown) + QChar(0x2026) : item->title;
            // The qt tag makes the tooltip rich text, which wraps long titles. Escaping is needed
            // for that reason: a title containing "<b>" would otherwise be read as markup instead
            // of shown.
            QToolTip::showText(event->globalPos(),
                               QStringLiteral("<qt>%1</qt>").arg(whole.toHtmlEscaped()),
                               view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// Looks in two caches: by row number, which is quick, then by content, which lets equal rows and
// reloaded lists share a layout. A miss in both lays the row out. The layout is returned by value
// because either cache may be emptied by a later call.
TaskRowDelegate::Layout TaskRowDelegate::rowLayout(int row, int width) const
{
    updateFontsKey();
    const auto it = m_layouts.constFind(row);
    if (it != m_layouts.cend() && it->width == width)
        return *it;
    // Emptying the map loses no more than time: the rows on screen are fetched again from the
    // shared layouts or laid out anew.
    if (m_layouts.size() >= kKeptLayouts)
        m_layouts.clear();
    const TaskRowContent &content = m_model.content(row);
    const JVItem *item = m_model.item(row);
    const QColor listColor = item ? calendarColor(*item) : m_theme.labelColor;
    // Measured against the plain background even when the row is selected, because this colour
    // becomes part of the layout. Selecting a row therefore needs no second layout.
    const QColor prefixColor = colorOf(content.prefixColor, listColor, m_theme.backgroundColor);
    const QString key = layoutKey(content, width, prefixColor, m_fontsKey);
    Layout l;
    if (const auto shared = m_sharedLayouts.constFind(key); shared != m_sharedLayouts.cend()) {
        l = *shared;
    } else {
        l = layoutFor(content, width, prefixColor);
        // layoutFor leaves the width at -1. It is set before the layout is stored, or the check at
        // the top would miss the entry at each call.
        l.width = width;
        if (m_sharedLayouts.size() >= kKeptLayouts)
            m_sharedLayouts.clear();
        m_sharedLayouts.insert(key, l);
    }
    m_layouts.insert(row, l);
    return l;
}

// Draws a check image once and keeps it. The key names everything that goes into the drawing,
// including the background colour, which CheckImages::draw receives too, and the scale, so screens
// of different density get their own pixmaps.
QPixmap TaskRowDelegate::checkPixmap(const QString &name, const QColor &color, qreal side,
                                     qreal scale) const
{
    const QString key = name + QLatin1Char('/') + color.name(QColor::HexArgb) + QLatin1Char('/') +
                        m_theme.backgroundColor.name(QColor::HexArgb) + QLatin1Char('/') +
                        QString::number(side) + QLatin1Char('@') + QString::number(scale);
    if (const auto it = m_checks.constFind(key); it != m_checks.cend())
        return *it;
    // Two extra pixels leave room for soft edges around the image. A side of 18.48 at scale 2
    // needs 37 pixels and gets 39, which is 19.5 in logical units, so the image is drawn 0.51 in
    // from each edge.
    const int pixels = int(std::ceil(side * scale)) + 2;
    QPixmap pixmap(pixels, pixels);
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap has undefined content, so it has to be cleared before anything with transparent
    // parts is drawn on it.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into the cache.
        QPainter p(&pixmap);
        const qreal logical = pixels / scale;
        CheckImages::draw(&p, QRectF((logical - side) / 2, (logical - side) / 2, side, side), name,
                          color, m_theme.backgroundColor);
    }
    m_checks.insert(key, pixmap);
    return pixmap;
}

QColor TaskRowDelegate::colorOf(TaskRowContent::Color role, const QColor &listColor,
                                const QColor &ground, double ratio) const
{
    QColor colour = m_theme.labelColor;
    switch (role) {
    case TaskRowContent::Color::Label:
        colour = m_theme.labelColor;
        break;
    case TaskRowContent::Color::Secondary:
        colour = m_theme.secondaryLabelColor;
        break;
    case TaskRowContent::Color::List:
        colour = listColor;
        break;
    case TaskRowContent::Color::Red:
        colour = QColor(0xff, 0x3b, 0x30);
        break;
    case TaskRowContent::Color::Orange:
        colour = QColor(0xff, 0x95, 0x00);
        break;
    case TaskRowContent::Color::HighlightTitle:
        colour = m_theme.highlightTitleColor;
        break;
    }
    // Theme colours and fixed ones alike pass through the contrast step, so the colour drawn
    // depends on the ground. Callers have to pass the colour actually behind the text, which
    // differs on a selected row.
    return readable(colour, ground, ratio);
}

// Returns the colour adjusted to the wanted contrast with the ground, and keeps the result, as
// painting asks for the same few combinations again and again. The key packs the colour into the
// upper 32 bits and the ground into the lower, with the ratio in hundredths, so 4.5 is filed as
// 450.
QColor TaskRowDelegate::readable(const QColor &colour, const QColor &ground, double ratio) const
{
    // A list's colour, the overdue red or a grey of the theme may be too faint on the row.
    const QPair<quint64, int> key{(quint64(colour.rgba()) << 32) | ground.rgba(),
                                  int(std::lround(ratio * 100))};
    const auto it = m_readable.constFind(key);
    if (it != m_readable.cend())
        return *it;
    // An invalid ground has no colour to compare with, so white is taken instead.
    const QColor made = withContrast(colour, ground.isValid() ? ground : QColor(Qt::white), ratio);
    if (m_readable.size() > 512)
        m_readable.clear();
    m_readable.insert(key, made);
    return made;
}

QPixmap TaskRowDelegate::icon(const QString &name, const QColor &tint, int size) const
{
    const QString key = name + QLatin1Char('/') + tint.name(QColor::HexArgb);
    auto it = m_icons.constFind(key);
    if (it != m_icons.cend())
        return *it;
    QPixmap pixmap = SymbolIcons::icon(name).pixmap(size, size);
    if (pixmap.isNull()) {
        // Without an icon theme (a bare session, the offscreen screens) a glyph stands in.
        static const QHash<QString, QString> glyphs{
            {QStringLiteral("media-playlist-repeat"), QStringLiteral("\u21BB")},
            {QStringLiteral("media-repeat-single"), QStringLiteral("\u21BB")},
            {QStringLiteral("alarm-symbolic"), QStringLiteral("\u25F7")},
            {QStringLiteral("appointment-soon"), QStringLiteral("\u25F6")},
            {QStringLiteral("mark-location"), QStringLiteral("\u2299")},
            {QStringLiteral("view-pim-notes"), QStringLiteral("\u270E")},
            {QStringLiteral("mail-attachment"), QStringLiteral("\u229E")}};
        pixmap = QPixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        QFont font = m_theme.detailFont;
        font.setPixelSize(size);
        p.setFont(font);
        p.setPen(tint);
        // value() gives an empty string for a name without a glyph, and the pixmap stays
        // transparent then.
        p.drawText(pixmap.rect(), Qt::AlignCenter, glyphs.value(name));
    } else {
        // This mode paints the tint only where the icon already has pixels, in proportion to their
        // opacity. The shape is kept and the icon's own colours are replaced.
        QPainter p(&pixmap);
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.fillRect(pixmap.rect(), tint);
    }
    m_icons.insert(key, pixmap);
    return pixmap;
}

// The square for the check, centred on the first line of the title and in the left inset. With an
// inset of 53 the centre is 26 + 2 = 28 from the left, so a size of 44 begins at 6. paint and
// editorEvent both use it, and the drawn mark fills less than half of its side, which makes the
// click area larger than the mark.
QRect TaskRowDelegate::checkRect(const QRect &rowRect, int row) const
{
    const TaskRowContent &content = m_model.content(row);
    const int size = content.metrics.check;
    const int lineHeight = QFontMetrics(m_theme.titleFont).height();
    const int centreY = rowRect.top() + content.metrics.top + lineHeight / 2;
    const int centreX = rowRect.left() + content.metrics.leftInset / 2 + 2;
    return {centreX - size / 2, centreY - size / 2, size, size};
}

QRect TaskRowDelegate::linkRect(const QRect &rowRect, int row) const
{
    const TaskRowContent &content = m_model.content(row);
    // An empty rectangle contains no point, so editorEvent can test for a click without asking
    // first whether there is a link.
    if (content.shownLink < 0)
        return {};
    const Layout l = rowLayout(row, rowRect.width());
    // The text width plus 40 for the padding, and 20 more for the dots when there are further
    // links: a text 100 wide with two links gives 160. paint uses 28 of the 40 as margins, so the
    // text is elided only when the strip is capped at the row's text width.
    const int textWidth = QFontMetrics(m_theme.detailFont).horizontalAdvance(content.linkText);
    const int width =
        std::min<int>(int(l.textWidth), textWidth + 40 + (content.links.size() > 1 ? 20 : 0));
    return {rowRect.left() + int(l.left), rowRect.top() + int(l.linkY), width, kLinkHeight};
}

// Where the preview box may be painted and clicked, at most 360 wide. A narrow picture can leave
// part of it unpainted, since paintPreview takes its width from the thumbnail's placement.
QRect TaskRowDelegate::previewRect(const QRect &rowRect, int row) const
{
    const TaskRowContent &content = m_model.content(row);
    if (content.attachmentPaths.isEmpty())
        return {};
    const Layout l = rowLayout(row, rowRect.width());
    return {rowRect.left() + int(l.left), rowRect.top() + int(l.previewY),
            std::min(int(l.textWidth), kPreviewMaxWidth), int(l.previewHeight)};
}

// Looks in the cache only and asks for nothing. The image is null until a request made by
// paintPreview has been answered.
QImage TaskRowDelegate::thumbnailFor(int row) const
{
    const JVItem *item = m_model.item(row);
    if (!item)
        return {};
    const TaskRowContent &content = m_model.content(row);
    if (content.attachmentPaths.isEmpty())
        return {};
    return m_thumbnails->cached(item->identifier, content.attachmentPaths.first());
}

void TaskRowDelegate::paintPreview(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QRect &box, const JVItem &item,
                                   const TaskRowContent &content) const
{
    const QString &path = content.attachmentPaths.first();
    // One request per item until the model is reset, because paint runs far more often than images
    // arrive. The item is marked before the request is made.
    if (!m_thumbnailsAsked.contains(item.identifier)) {
        m_thumbnailsAsked.insert(item.identifier);
        const qreal scale = option.widget ? option.widget->devicePixelRatioF() : 2.0;
        m_thumbnails->request(item.identifier, path, QSize(box.width(), kThumbnailRequestHeight),
                              scale);
    }
    const QImage thumbnail = m_thumbnails->cached(item.identifier, path);
    const RowThumbnails::Placement place =
        thumbnail.isNull()
            ? RowThumbnails::Placement{false, box.width() - 10}
            : RowThumbnails::placement(thumbnail.deviceIndependentSize().toSize(), box.width());
    // Inset by half a pixel, so that the thin border drawn along it stays inside the box. The
    // width is at least 1 before that, which keeps the area from turning negative.
    const QRectF area(box.left() + 0.5, box.top() + 0.5, std::max(1, place.width) - 1.0,
                      box.height() - 1.0);
    QPainterPath outline;
    outline.addRoundedRect(area, kPreviewRadius, kPreviewRadius);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (thumbnail.isNull()) {
        // Until a thumbnail arrives (and for files that are no pictures) the box names the file.
        QColor fill = m_theme.subBackgroundBorderColor;
        fill.setAlphaF(0.2f);
        painter->fillPath(outline, fill);
        const QFontMetricsF detail(m_theme.detailFont);
        painter->setFont(m_theme.detailFont);
        painter->setPen(m_theme.secondaryLabelColor);
        painter->drawText(
            area.adjusted(10, 0, -10, 0), Qt::AlignCenter,
            detail.elidedText(QFileInfo(path).fileName(), Qt::ElideMiddle, area.width() - 20));
    } else {
        const QSize target = area.size().toSize();
        ScaledThumbnail &scaled = m_scaledThumbnails[item.identifier];
        // A different cacheKey means another image, and a different size means that the row's
        // width or the picture's placement changed. In both cases the kept pixmap no longer fits.
        if (scaled.imageKey != thumbnail.cacheKey() || scaled.size != target) {
            // Scaled once per thumbnail and box size, not at every paint.
            const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            const QSize pixels = (QSizeF(target) * dpr).toSize();
            // A centred picture is fitted whole into the area. Otherwise it is enlarged until it
            // covers the area, and the clip below takes off what sticks out.
            const QImage fitted = thumbnail.scaled(
                pixels, place.center ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding,
                Qt::SmoothTransformation);
            scaled.pixmap = QPixmap::fromImage(fitted);
            scaled.pixmap.setDevicePixelRatio(dpr);
            scaled.imageKey = thumbnail.cacheKey();
            scaled.size = target;
        }
        const QSizeF shown = scaled.pixmap.deviceIndependentSize();
        painter->save();
        // Intersected with the clip already set, so the view's own limits for the repaint still
        // hold. The picture is centred in the area, so it is cropped equally on opposite sides.
        painter->setClipPath(outline, Qt::IntersectClip);
        painter->drawPixmap(
            QPointF(area.center().x() - shown.width() / 2, area.center().y() - shown.height() / 2),
            scaled.pixmap);
        // Ends the rounded clip before the border is drawn. The border lies half outside the
        // outline, and the clip would cut that half away.
        painter->restore();
        if (AttachmentMediaProbe::isFilm(path)) {
            // A film's first frame carries a play mark.
            const QPointF c = area.center();
            painter->setPen(Qt::NoPen);
            painter->setBrush(QColor(0, 0, 0, 110));
            painter->drawEllipse(c, 18, 18);
            painter->setBrush(Qt::white);
            painter->drawPolygon(
                QPolygonF{c + QPointF(-6, -9), c + QPointF(-6, 9), c + QPointF(10, 0)});
        }
    }
    painter->setPen(QPen(m_theme.subBackgroundBorderColor, 0.5));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(outline);
    painter->restore();
}

// Paints a row from its stored layout: selection, check, title, what stands beside it, and then
// the parts below in the order layoutFor stacked them. No text is wrapped here, so the painted
// lines are the measured ones. A row without an item is left to its own delegate, before the
// painter's state is saved.
void TaskRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const int row = index.row();
    const JVItem *item = m_model.item(row);
    if (!item)
        return;
    const TaskRowContent &content = m_model.content(row);
    const QRect rect = option.rect;
    const QColor listColor = calendarColor(*item);
    // Remembered from the first paint, so that thumbnailArrived has a view to repaint.
    if (!m_view)
        m_view = qobject_cast<QAbstractItemView *>(const_cast<QWidget *>(option.widget));
    painter->save();

    // What the row's texts and marks are drawn on.
    QColor ground = m_theme.backgroundColor;
    // Selection, in the colour of the item's list (light theme) or grey (dark theme).
    if (option.state & QStyle::State_Selected) {
        const bool emphasized = option.state & QStyle::State_Active;
        QColor fill;
        if (m_theme.currentTheme == 0) {
            fill = emphasized ? listColor : QColor(Qt::lightGray);
            fill.setAlphaF(0.25);
        } else {
            fill = QColor(Qt::gray);
            fill.setAlphaF(emphasized ? 0.4f : 0.2f);
        }
        painter->fillRect(rect, fill);
        // The selection is translucent, so the colour seen is a mix with the background. The mix
        // is made opaque and serves as the ground for the contrast of the texts and marks below.
        ground = QColor(blended(fill, m_theme.backgroundColor).rgb());
    }
    // The check mark and the list's dot in the list's colour, made to stand out from the row.
    const QColor markColor = readable(listColor, ground, kIconContrast);

    const Layout l = rowLayout(row, rect.width());
    const QRect check = checkRect(rect, row);
    if (content.colorBox) {
        const qreal side = 12;
        const QRectF box(check.center().x() - side / 2, check.center().y() - side / 2, side, side);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(markColor);
        painter->drawRoundedRect(box, 2.5, 2.5);
        // A smaller box in the background colour is laid over the filled one. With 2.5 off each
        // side, a box of 12 gets a hole of 7 and reads as a ring.
        if (content.colorBoxHollow) {
            painter->setBrush(m_theme.backgroundColor);
            painter->drawRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), 1.5, 1.5);
        }
    } else {
        QString image = content.checkImage;
        if (item->isTask) {
            // During an animation the shown state can differ from the item's. Only the "CheckOff"
            // or "CheckOn" part of the name is exchanged, so "CheckOffBox" becomes "CheckOnBox"
            // and keeps its ending. Without a value, the image from the content stands.
            if (const std::optional<bool> shown = m_animation.shownCompleted(item->identifier)) {
                image = image.replace(QLatin1String(*shown ? "CheckOff" : "CheckOn"),
                                      QLatin1String(*shown ? "CheckOn" : "CheckOff"));
            }
        }
        const double scale = item->isTask ? m_animation.scale(item->identifier) : 1.0;
        // The mark is drawn at 0.42 of its square: 44 gives 18.48 at rest. The animation changes
        // the drawn size, not the click area.
        const qreal side = content.metrics.check * 0.42 * scale;
        painter->setOpacity(content.checkOpacity);
        const QRectF target(check.center().x() - side / 2 + 0.5,
                            check.center().y() - side / 2 + 0.5, side, side);
        // Each step of the animation has another size and would leave a pixmap in the cache that
        // is hardly used again, so those steps are drawn directly.
        if (scale == 1.0) {
            // The still check is drawn once per look and size; only the animation draws anew.
            const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            const QPixmap pixmap = checkPixmap(image, markColor, side, dpr);
            const QSizeF size = pixmap.deviceIndependentSize();
            painter->drawPixmap(QPointF(target.center().x() - size.width() / 2,
                                        target.center().y() - size.height() / 2),
                                pixmap);
        } else {
            CheckImages::draw(painter, target, image, markColor, m_theme.backgroundColor);
        }
        // Set back at once, or a faded check would fade the title and everything after it.
        painter->setOpacity(1.0);
    }

    const qreal x = rect.left() + l.left;
    const qreal top = rect.top();
    // Title with its priority mark.
    {
        // The pen colours the part of the text without a format of its own. The priority mark
        // keeps the colour that layoutFor gave it.
        painter->setPen(colorOf(content.titleColor, listColor, ground));
        l.title->draw(painter, QPointF(x, top + l.titleY));
    }
    // The "Right" placement: date and icons beside the title.
    painter->setFont(m_theme.detailFont);
    const QFontMetricsF detail(m_theme.detailFont);
    qreal right = rect.right() - kRightPadding;
    const qreal titleLine = QFontMetricsF(m_theme.titleFont).height();
    if (content.iconPlace == TaskRowContent::Place::Right) {
        const QStringList names = shownIcons(content.icons);
        // Placed from the right edge inwards, so the names are taken in reverse and the icons
        // still read in the order of shownIcons.
        for (auto it = names.crbegin(); it != names.crend(); ++it) {
            right -= kIconSize;
            painter->drawPixmap(QPointF(right, top + l.titleY + (titleLine - kIconSize) / 2),
                                icon(*it, colorOf(content.iconTint, listColor, ground), kIconSize));
            right -= kIconGap;
        }
    }
    // right now stands left of the last icon and its gap, or at the padding if there are none, so
    // the date ends there. It shares the first line of the title even when the title wraps.
    if (content.datePlace == TaskRowContent::Place::Right) {
        const qreal w = detail.horizontalAdvance(content.dateText);
        painter->setPen(colorOf(content.dateColor, listColor, ground));
        painter->drawText(QRectF(right - w, top + l.titleY, w, titleLine),
                          Qt::AlignRight | Qt::AlignVCenter, content.dateText);
    }
    // The height also guards the pointer: l.notes exists whenever this is above 0. The same holds
    // for the subtasks below.
    if (l.notesHeight > 0) {
        painter->setPen(colorOf(content.notesColor, listColor, ground));
        l.notes->draw(painter, QPointF(x, top + l.notesY));
    }
    if (l.subtasksHeight > 0) {
        painter->setPen(colorOf(content.subtasksColor, listColor, ground));
        l.subtasks->draw(painter, QPointF(x, top + l.subtasksY));
    }
    if (l.detailHeight > 0) {
        qreal cx = x;
        const qreal end = x + l.textWidth;
        const QRectF line(x, top + l.detailY, l.textWidth, l.detailHeight);
        // Draws one text at cx and moves cx past it and a gap of 6. A text that does not fit is
        // elided to what is left of the line, and one that finds no room is skipped. The order of
        // the calls therefore sets the priority: date, icons, detail text, other text.
        const auto drawPiece = [&](const QString &text, TaskRowContent::Color role) {
            if (text.isEmpty() || cx >= end)
                return;
            const QString shown = detail.elidedText(text, Qt::ElideRight, end - cx);
            painter->setPen(colorOf(role, listColor, ground));
            painter->drawText(QRectF(cx, line.top(), end - cx, line.height()),
                              Qt::AlignLeft | Qt::AlignVCenter, shown);
            cx += detail.horizontalAdvance(shown) + 6;
        };
        if (content.datePlace == TaskRowContent::Place::Bottom)
            drawPiece(content.dateText, content.dateColor);
        if (content.iconPlace == TaskRowContent::Place::Bottom) {
            for (const QString &name : shownIcons(content.icons)) {
                // An icon is drawn whole or not at all, and those after it are dropped with it.
                if (cx + kIconSize > end)
                    break;
                painter->drawPixmap(
                    QPointF(cx, line.top() + (line.height() - kIconSize) / 2),
                    icon(name, colorOf(content.iconTint, listColor, ground), kIconSize));
                cx += kIconSize + kIconGap;
            }
            // Together with the icon gap of 4 this gives 6, the distance drawPiece leaves after a
            // text.
            if (cx > x)
                cx += 2;
        }
        drawPiece(content.detailText, content.detailColor);
        drawPiece(content.otherText, content.otherColor);
    }
    if (l.previewHeight > 0)
        paintPreview(painter, option, previewRect(rect, row), *item, content);
    if (content.shownLink >= 0) {
        const QRect strip = linkRect(rect, row);
        painter->setRenderHint(QPainter::Antialiasing);
        QColor fill = m_theme.subBackgroundBorderColor;
        fill.setAlphaF(0.35f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(strip, 12, 12);
        // The text stands on the strip's translucent fill, which itself lies on the row's ground,
        // selected or not. The contrast is taken against that mix.
        painter->setPen(readable(m_theme.rawTextColor, blended(fill, ground), kTextContrast));
        // The same 20 that linkRect adds for further links. It keeps the link text clear of the
        // dots drawn at the right end.
        const int more = content.links.size() > 1 ? 20 : 0;
        painter->drawText(
            strip.adjusted(14, 0, -14 - more, 0), Qt::AlignLeft | Qt::AlignVCenter,
            detail.elidedText(content.linkText, Qt::ElideRight, strip.width() - 28 - more));
        if (more)
            painter->drawText(strip.adjusted(strip.width() - 14 - more, 0, -8, 0),
                              Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("\u2026"));
    }
    painter->restore();
}

// Handles a left press on the check, the preview or the link strip, and reports any other event as
// not handled. The areas come from the same functions that paint uses, so a click meets what is
// drawn at the row's current width.
bool TaskRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *,
                                  const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    const int row = index.row();
    if (!m_model.item(row))
        return false;
    if (checkRect(option.rect, row).contains(mouse->position().toPoint())) {
        emit checkClicked(row);
        return true;
    }
    const TaskRowContent &content = m_model.content(row);
    // A row without a preview gives an empty rectangle here, so the test fails without a separate
    // check for attachments.
    if (previewRect(option.rect, row).contains(mouse->position().toPoint())) {
        // All attachment paths are sent, with index 0, because the preview box shows the first of
        // them.
        NotificationCenter::defaultCenter().post(
            NotificationNames::OpenQuickLook, nullptr,
            {{QStringLiteral("index"), 0}, {QStringLiteral("paths"), content.attachmentPaths}});
        return true;
    }
    if (linkRect(option.rect, row).contains(mouse->position().toPoint())) {
        emit linkClicked(row);
        return true;
    }
    return false;
}

} // namespace jv
