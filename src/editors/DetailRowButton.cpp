// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailRowButton.h"

#include <QEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTextLayout>

namespace jv {

namespace {

// Paints a flat button whose text is wrapped and elided here, and keeps the widget's fixed height
// in step with the wrapped text. The width comes from the layout: resizeEvent() leads to
// fitHeight(), which asks sizeHint(), which counts the lines linesFor() makes at textWidth().
// paintEvent() draws those same lines, so measuring and drawing have to agree on padding, icon
// room and line spacing. Changes of text, icon, line limit or font run fitHeight() again.
constexpr int kPadX = 4;
constexpr int kPadY = 3;
constexpr int kIconGap = 6;
constexpr int kCompactWidth = 28;
const QString kEllipsis = QStringLiteral("\u2026");

} // namespace

DetailRowButton::DetailRowButton(QWidget *parent)
    : QPushButton(parent)
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // A long text must not widen the pane: the layout gives the width, the text follows it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    fitHeight();
}

// Name "Due Date" with text "Mon" gives "Due Date: Mon"; a placeholder shows just the name, or its
// text when there is no name. This runs from setText(), setCompact() and setPlaceholder(), so an
// accessible name set later shows up at the next of those calls.
void DetailRowButton::updateToolTip()
{
    // What the control is, and the whole value when it shows one (it may be elided).
    const QString name = accessibleName();
    if (m_compact || text().isEmpty())
        setToolTip(name);
    else
        setToolTip(name.isEmpty() || m_placeholder ? (name.isEmpty() ? text() : name)
                                                   : name + QStringLiteral(": ") + text());
}

void DetailRowButton::setText(const QString &text)
{
    QPushButton::setText(text);
    updateToolTip();
    fitHeight();
    update();
}

// An icon changes two things the height depends on: the room left for the text, which may then
// wrap differently, and the least height of the button.
void DetailRowButton::setIcon(const QIcon &icon)
{
    QPushButton::setIcon(icon);
    fitHeight();
    update();
}

void DetailRowButton::setMaximumLines(int lines)
{
    // At least 1, because linesFor() finds the last line by comparing with m_maximumLines - 1;
    // with 0 that test would never hold and nothing would be elided.
    m_maximumLines = std::max(1, lines);
    fitHeight();
}

void DetailRowButton::setReservesIconSpace(bool reserves)
{
    m_reservesIconSpace = reserves;
    update();
}

void DetailRowButton::setCompact(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    setSizePolicy(compact ? QSizePolicy::Fixed : QSizePolicy::Ignored, QSizePolicy::Fixed);
    updateToolTip();
    fitHeight();
    updateGeometry();
    update();
}

void DetailRowButton::setPlaceholder(bool placeholder)
{
    m_placeholder = placeholder;
    updateToolTip();
    update();
}

int DetailRowButton::textWidth() const
{
    int width = this->width() - 2 * kPadX;
    // Must match the left offset in paintEvent(). A button 200 wide with icons 16 wide leaves 200
    // - 8 - 22 = 170 for the text.
    if (!icon().isNull() || m_reservesIconSpace)
        width -= iconSize().width() + kIconGap;
    return std::max(1, width);
}

QStringList DetailRowButton::linesFor(int width, bool *elided) const
{
    if (elided)
        *elided = false;
    const QString text = this->text();
    if (text.isEmpty() || m_compact)
        return {};
    const QFontMetrics metrics(font());
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // With a limit of 3, the first two lines stay as the layout wrapped them, and the third
        // gets all the remaining text. With a limit of 1 the whole text goes through the elision
        // at once.
        if (lines.size() == m_maximumLines - 1) {
            // The last line takes the rest, elided when it is longer than the line.
            const QString rest = text.mid(line.textStart()).simplified();
            // The result is compared with the simplified rest, so white space that was merely
            // collapsed does not count as elided.
            const QString shown = metrics.elidedText(rest, Qt::ElideRight, width);
            if (elided)
                *elided = shown != rest;
            lines << shown;
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QStringList DetailRowButton::shownLines() const
{
    return linesFor(textWidth(), nullptr);
}

bool DetailRowButton::isElided() const
{
    bool elided = false;
    linesFor(textWidth(), &elided);
    return elided;
}

QColor DetailRowButton::secondaryTextColor(const QPalette &palette)
{
    const QColor text = palette.color(QPalette::WindowText);
    const QColor back = palette.color(QPalette::Window);
    // Black on white gives (0 * 2 + 255) / 3 = 85 for each channel, white on black 170.
    const auto mix = [](int a, int b) { return (a * 2 + b) / 3; };
    return QColor(mix(text.red(), back.red()), mix(text.green(), back.green()),
                  mix(text.blue(), back.blue()));
}

// The height belongs to the present width, since shownLines() wraps at textWidth(), while the
// width is that of the unwrapped text. Two lines at a spacing of 18 need 2 * 18 + 6 = 42; an empty
// text still takes one line.
QSize DetailRowButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int line = std::max(metrics.height(), icon().isNull() ? 0 : iconSize().height());
    if (m_compact)
        return {kCompactWidth, line + 2 * kPadY};
    int width = metrics.horizontalAdvance(text()) + 2 * kPadX;
    if (!icon().isNull())
        width += iconSize().width() + kIconGap;
    const int lines = std::max<qsizetype>(1, shownLines().size());
    return {width, std::max(line, int(lines) * metrics.lineSpacing()) + 2 * kPadY};
}

QSize DetailRowButton::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    if (m_compact)
        return hint;
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(kEllipsis) + 2 * kPadX;
    if (!icon().isNull())
        width += iconSize().width() + kIconGap;
    return {width, hint.height()};
}

// Setting the height can cause another resizeEvent(), which comes back here; the test ends that
// loop once the height fits. minimumHeight() is tested too, as the height may already be right
// without being fixed.
void DetailRowButton::fitHeight()
{
    const int height = sizeHint().height();
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void DetailRowButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    fitHeight();
}

void DetailRowButton::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitHeight();
}

void DetailRowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = rect();
    if ((underMouse() || isDown() || isChecked()) && isEnabled()) {
        QColor hover = palette().color(QPalette::Highlight);
        hover.setAlpha(isDown() ? 70 : 35);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    }
    const QColor textColor =
        m_placeholder ? secondaryTextColor(palette())
                      : palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        foregroundRole());
    painter.setPen(textColor);
    painter.setFont(font());
    const QFontMetrics metrics(font());
    if (m_compact) {
        if (!icon().isNull()) {
            const QRect at(QPoint(0, 0), iconSize());
            icon().paint(&painter, at.translated(box.center() - at.center()));
        } else {
            painter.drawText(box, Qt::AlignCenter, kEllipsis);
        }
        return;
    }
    int left = kPadX;
    if (icon().isNull() && m_reservesIconSpace)
        left += iconSize().width() + kIconGap;
    if (!icon().isNull()) {
        const QSize size = iconSize();
        // Centres the icon on the first text line, but a taller icon starts at the top padding:
        // text 20 high with an icon of 16 gives y = 3 + 2 = 5, text 16 with an icon of 22 gives 3
        // - 3 + 3 = 3.
        icon().paint(&painter,
                     QRect(QPoint(left, kPadY + (metrics.height() - size.height()) / 2), size)
                         .translated(0, std::max(0, size.height() - metrics.height()) / 2));
        left += size.width() + kIconGap;
    }
    int top = kPadY;
    const int width = textWidth();
    for (const QString &line : shownLines()) {
        painter.drawText(QRect(left, top, width, metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        top += metrics.lineSpacing();
    }
}

} // namespace jv
