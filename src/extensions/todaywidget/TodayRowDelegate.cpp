// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/todaywidget/TodayRowDelegate.h"

#include "actions/TaskCheckAnimation.h"
#include "extensions/todaywidget/TodayWidgetModel.h"
#include "rendering/CheckImages.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace jv {

namespace {

// Measures and paints widget rows from the TodayWidgetRow values the model holds, without changing
// them. linesOf decides which lines a row has, heightOf turns that into pixels for sizeHint, and
// paint walks down the same lines with the same gaps, so measuring and painting must change
// together. Heights are cached by row number and have to be dropped whenever fonts or rows change.
// The check's state and scale come from the animation object while a task is being ticked.
constexpr int kTop = 6;
constexpr int kBottom = 7;
// The text starts here, and the check is centred in the space before it. An 18 pixel check spans 8
// to 26, leaving 8 pixels on either side.
constexpr int kLeft = 34;
constexpr int kRight = 10;
constexpr int kCheck = 18;
constexpr int kGap = 2;

bool isDark(const QPalette &palette)
{
    // Judged by the window background's lightness on a scale of 0 to 255, so it follows the
    // palette in use and not a separate theme setting.
    return palette.color(QPalette::Window).lightness() < 128;
}

// The check image's name with the state the row shows now (a ticked row shows the other
// state while its animation runs and until the rows are replaced).
QString shownCheck(const TodayWidgetRow &row, std::optional<bool> shownCompleted)
{
    // Event images have no ticked state, and a task without a running state keeps the image chosen
    // when its row was built.
    if (!shownCompleted || row.checkImage.startsWith(QLatin1String("CalEvent")))
        return row.checkImage;
    // Strips the state and keeps the style, so only the state changes: "CheckOffBox" loses 8
    // characters and "CheckOnThick" loses 7, leaving "Box" and "Thick". The plain images leave an
    // empty style.
    const QString style =
        row.checkImage.mid(row.checkImage.startsWith(QLatin1String("CheckOff")) ? 8 : 7);
    return (*shownCompleted ? QStringLiteral("CheckOn") : QStringLiteral("CheckOff")) + style;
}

} // namespace

// Keeps references to the model and the animation, so both must outlive the delegate.
TodayRowDelegate::TodayRowDelegate(const TodayWidgetModel &model, const TaskCheckAnimation &checks,
                                   QObject *parent)
    : QStyledItemDelegate(parent)
    , m_model(model)
    , m_checks(checks)
{}

void TodayRowDelegate::setFonts(const QFont &title, const QFont &detail)
{
    m_titleFont = title;
    m_detailFont = detail;
    // The cache key holds row and width but no font, so heights measured with the old fonts would
    // otherwise still be returned.
    m_heights.clear();
}

QColor TodayRowDelegate::resolve(TodayColor color, const TodayWidgetRow &row,
                                 const QPalette &palette)
{
    switch (color) {
    case TodayColor::Label:
        return palette.color(QPalette::Text);
    case TodayColor::Secondary: {
        QColor secondary = palette.color(QPalette::Text);
        // Secondary text is the normal text colour made partly transparent, so it fits light and
        // dark backgrounds without a colour of its own.
        secondary.setAlphaF(0.55f);
        return secondary;
    }
    case TodayColor::Red:
        return {255, 59, 48};
    case TodayColor::Orange:
        return {255, 149, 0};
    case TodayColor::List:
        // This colour has already been through widgetListColor when the row was built, so it must
        // not be darkened again here.
        return row.calendarColor;
    case TodayColor::HighlightRed:
        return isDark(palette) ? QColor::fromRgbF(0.9f, 0.2f, 0.12f)
                               : QColor::fromRgbF(0.7f, 0.0f, 0.0f);
    }
    return palette.color(QPalette::Text);
}

// Joins the glyphs of the set flags with single blanks, in drawing order. An empty result means no
// icons, which linesOf and paint both rely on when deciding about the date line.
QString TodayRowDelegate::iconText(const TodayWidgetRow &row)
{
    QString icons;
    const auto add = [&icons](bool shown, char16_t glyph) {
        if (!shown)
            return;
        if (!icons.isEmpty())
            icons += QLatin1Char(' ');
        icons += QChar(glyph);
    };
    add(row.repeatIcon, u'\u21BB');
    add(row.birthdayIcon, u'\u2605');
    add(row.repeatAfterIcon, u'\u27F2');
    add(row.locationIcon, u'\u2299');
    add(row.alarmIcon, u'\u25F7');
    add(row.alarmDiffIcon, u'\u25F6');
    add(row.notesIcon, u'\u270E');
    add(row.attachmentsIcon, u'\u229E');
    return icons;
}

// Finds the line counts for a given text width, which has to be the row width less both margins.
// sizeHint and paint both call it, so they agree on the title's wrapping.
TodayRowDelegate::Lines TodayRowDelegate::linesOf(const TodayWidgetRow &row, int width) const
{
    Lines lines;
    if (row.titleMaxLines == 1) {
        lines.title = 1;
    } else {
        // The marker is laid out with the title because it takes up room on the first line and can
        // move every later break.
        QTextLayout layout(row.marker + row.title, m_titleFont);
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(wrap);
        layout.beginLayout();
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid() && count < row.titleMaxLines;
             line = layout.createLine()) {
            // A very narrow row could give a width of zero or less; one pixel is the least the
            // layout is asked to fill.
            line.setLineWidth(std::max(1, width));
            ++count;
        }
        layout.endLayout();
        lines.title = std::max(1, count);
    }
    lines.notes = row.notesShown;
    // Icons alone are enough to keep this line, so a task without a date can still show its repeat
    // or notes icon.
    lines.date = row.dateShown || !iconText(row).isEmpty();
    lines.detail = !row.detail.isEmpty();
    return lines;
}

int TodayRowDelegate::heightOf(const Lines &lines) const
{
    // With line spacings of 20 for the title and 16 for the detail font, two title lines plus a
    // date and a detail line give 6 + 40 + 7 + 18 + 18 = 89.
    const int detail = QFontMetrics(m_detailFont).lineSpacing();
    int height = kTop + lines.title * QFontMetrics(m_titleFont).lineSpacing() + kBottom;
    for (const bool shown : {lines.notes, lines.date, lines.detail})
        if (shown)
            height += kGap + detail;
    return height;
}

int TodayRowDelegate::oneLineRowHeight() const
{
    // The values follow the order of the fields in Lines: title, notes, date, detail. Reordering
    // the struct would silently change this height.
    return heightOf({1, false, true, false});
}

QSize TodayRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TodayWidgetRow *row = m_model.row(index.row());
    if (!row)
        return {};
    // Falls back to 320 when the option carries no width yet; the text then gets 320 - 34 - 10 =
    // 276 pixels.
    const int width = option.rect.width() > 0 ? option.rect.width() : 320;
    // Only the latest width is kept for each row, so a resize measures a row again and replaces
    // its entry. The row number is the key, so forgetHeights is needed when other rows take the
    // same places.
    const auto cached = m_heights.constFind(index.row());
    if (cached != m_heights.cend() && cached->first == width)
        return {width, cached->second};
    const int height = heightOf(linesOf(*row, width - kLeft - kRight));
    m_heights.insert(index.row(), {width, height});
    return {width, height};
}

QRect TodayRowDelegate::checkRect(const QRect &rowRect) const
{
    // The check is centred on the first title line, not on the row, so it stays beside the start
    // of a title that wraps.
    const int line = QFontMetrics(m_titleFont).lineSpacing();
    const int centreY = rowRect.top() + kTop + line / 2;
    const int centreX = rowRect.left() + kLeft / 2;
    return {centreX - kCheck / 2, centreY - kCheck / 2, kCheck, kCheck};
}

void TodayRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const TodayWidgetRow *row = m_model.row(index.row());
    if (!row)
        return;
    painter->save();
    const QPalette &palette = option.palette;
    const QRect rect = option.rect;
    const int textLeft = rect.left() + kLeft;
    const int textWidth = std::max(1, rect.width() - kLeft - kRight);
    // Measured with the same width as in sizeHint, so the lines drawn fit the height the row was
    // given.
    const Lines lines = linesOf(*row, textWidth);

    // The check, scaled about its centre while it pops.
    const QRect check = checkRect(rect);
    // Events have an empty identifier and so are never looked up in the animation; they draw at
    // full size.
    const double scale =
        row->currentIdentifier.isEmpty() ? 1.0 : m_checks.scale(row->currentIdentifier);
    if (scale > 0.0) {
        painter->save();
        // Moves the origin to the check's centre, scales, and moves back, so the check grows in
        // place. QRectF gives the true centre, whereas the integer QRect::center would be a little
        // off for an even size.
        painter->translate(QRectF(check).center());
        painter->scale(scale, scale);
        painter->translate(-QRectF(check).center());
        const std::optional<bool> shown = row->currentIdentifier.isEmpty()
                                              ? std::nullopt
                                              : m_checks.shownCompleted(row->currentIdentifier);
        CheckImages::draw(painter, check, shownCheck(*row, shown), row->calendarColor,
                          palette.color(QPalette::Base));
        painter->restore();
    }

    // The title: the marker and the title in their colours, wrapped unless limited to a line.
    const QFontMetrics titleMetrics(m_titleFont);
    int y = rect.top() + kTop;
    painter->setFont(m_titleFont);
    const QColor markerColor = resolve(row->markerColor, *row, palette);
    const QColor titleColor = resolve(row->titleColor, *row, palette);
    // Also taken when a title allowed more lines fits on one; both cases then share the elided
    // drawing.
    if (lines.title == 1) {
        int x = textLeft;
        if (!row->marker.isEmpty()) {
            painter->setPen(markerColor);
            painter->drawText(QRect(x, y, textWidth, titleMetrics.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter, row->marker);
            // The title starts where the marker ends and is elided to what is left of the width.
            // The blank at the end of the marker text supplies the gap.
            x += titleMetrics.horizontalAdvance(row->marker);
        }
        painter->setPen(titleColor);
        painter->drawText(
            QRect(x, y, textLeft + textWidth - x, titleMetrics.lineSpacing()),
            Qt::AlignLeft | Qt::AlignVCenter,
            titleMetrics.elidedText(row->title, Qt::ElideRight, textLeft + textWidth - x));
    } else {
        // Wrapped, the marker in its own colour.
        QTextLayout layout(row->marker + row->title, m_titleFont);
        QTextCharFormat marker;
        marker.setForeground(markerColor);
        QTextCharFormat title;
        title.setForeground(titleColor);
        // Each range is a start, a length and a format. With the marker "!! " the first covers
        // characters 0 to 2 and the title's begins at 3.
        layout.setFormats({{0, int(row->marker.size()), marker},
                           {int(row->marker.size()), int(row->title.size()), title}});
        QTextOption wrap;
        wrap.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(wrap);
        layout.beginLayout();
        qreal lineY = 0;
        for (QTextLine textLine = layout.createLine();
             textLine.isValid() && lineY < lines.title * titleMetrics.lineSpacing();
             textLine = layout.createLine()) {
            textLine.setLineWidth(textWidth);
            textLine.setPosition(QPointF(0, lineY));
            // Steps by the font's line spacing, the unit heightOf uses, so the wrapped title takes
            // the height reserved for it.
            lineY += titleMetrics.lineSpacing();
        }
        layout.endLayout();
        painter->setPen(titleColor);
        layout.draw(painter, QPointF(textLeft, y));
    }
    y += lines.title * titleMetrics.lineSpacing();

    const QFontMetrics detailMetrics(m_detailFont);
    painter->setFont(m_detailFont);
    // Moves `y` past the line it draws, so calls have to come in the order the lines appear, and
    // each one uses exactly the gap and spacing that heightOf adds.
    const auto line = [&](const QString &text, const QColor &color) {
        y += kGap;
        painter->setPen(color);
        painter->drawText(QRect(textLeft, y, textWidth, detailMetrics.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          detailMetrics.elidedText(text, Qt::ElideRight, textWidth));
        y += detailMetrics.lineSpacing();
    };
    if (lines.notes)
        line(todayOneLine(row->notes), resolve(TodayColor::Secondary, *row, palette));
    if (lines.date) {
        const QString icons = iconText(*row);
        // The icons' width and a 6 pixel gap are set aside before the date is elided, so a long
        // date is shortened instead of pushing the icons out. With 276 pixels and icons 30 wide,
        // the date gets 240.
        const int iconWidth = icons.isEmpty() ? 0 : detailMetrics.horizontalAdvance(icons) + 6;
        const int dateWidth = std::max(0, textWidth - iconWidth);
        y += kGap;
        const QString date = row->dateShown
                                 ? detailMetrics.elidedText(row->date, Qt::ElideRight, dateWidth)
                                 : QString();
        painter->setPen(resolve(row->dateColor, *row, palette));
        painter->drawText(QRect(textLeft, y, dateWidth, detailMetrics.lineSpacing()),
                          Qt::AlignLeft | Qt::AlignVCenter, date);
        if (!icons.isEmpty()) {
            // Icons follow the end of the date as drawn, not the right edge, and start at the text
            // margin when there is no date.
            const int x =
                textLeft + (date.isEmpty() ? 0 : detailMetrics.horizontalAdvance(date) + 6);
            painter->setPen(resolve(row->iconColor, *row, palette));
            painter->drawText(QRect(x, y, iconWidth, detailMetrics.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter, icons);
        }
        y += detailMetrics.lineSpacing();
    }
    if (lines.detail)
        line(row->detail, resolve(row->detailColor, *row, palette));
    painter->restore();
}

} // namespace jv
