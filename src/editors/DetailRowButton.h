// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPushButton>
#include <QStringList>

namespace jv {

// A clickable value of the detail editor's form (a date, an alert, a list): its text wraps at
// the button's width over at most `maximumLines` lines, and what does not fit then is elided
// ("…") on the last line, so a long text is never cut off at the edge and never widens the
// pane. `text()` answers the whole text. A compact button shows only its icon (or "…" without
// one) at a small fixed width, for a control that stands beside the value it changes.
class DetailRowButton : public QPushButton
{
    Q_OBJECT

public:
    explicit DetailRowButton(QWidget *parent = nullptr);

    // Sets the text and fits the height to it (QPushButton::setText does not tell the button).
    void setText(const QString &text);
    void setIcon(const QIcon &icon);
    void setMaximumLines(int lines);
    // The text starts after the room of an icon also without one, level with its neighbours.
    void setReservesIconSpace(bool reserves);
    // A compact button shows its icon only; otherwise its text.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The text is drawn in the placeholder colour (a value not set yet: "None", "Add…").
    void setPlaceholder(bool placeholder);

    // The lines drawn at the present width, the last one elided when the text did not fit.
    QStringList shownLines() const;
    bool isElided() const;
    // The width the text has for its lines.
    int textWidth() const;

    // Text quieter than the palette's own (labels, values not set): the text colour two thirds
    // of the way from the background, which keeps it readable in light and dark themes.
    static QColor secondaryTextColor(const QPalette &palette);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QStringList linesFor(int width, bool *elided) const;
    void updateToolTip();
    void fitHeight();

    int m_maximumLines = 3;
    bool m_compact = false;
    bool m_placeholder = false;
    bool m_reservesIconSpace = false;
};

} // namespace jv
