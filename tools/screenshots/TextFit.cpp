// SPDX-License-Identifier: GPL-3.0-or-later

#include "TextFit.h"

#include "editors/DetailRowButton.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

namespace screenshots {

namespace {

// Slack for the rounding of advances against whole pixels.
constexpr int kSlack = 1;

// Trimming first keeps a trailing space from hiding the ellipsis. Both the single character U+2026
// and three full stops count, whether the widget elided the text or the text was written that way.
bool endsElided(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.endsWith(QChar(0x2026)) || trimmed.endsWith(QStringLiteral("..."));
}

// The text as drawn: "&&" is an ampersand, a single "&" marks the mnemonic and is not drawn.
QString withoutMnemonic(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Skips the "&" and lets the append below take the character after it: "Save && &Quit"
        // becomes "Save & Quit". A lone "&" at the very end has nothing to mark and is kept.
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        shown.append(text.at(i));
    }
    return shown;
}

// The advance is measured line by line, because horizontalAdvance does not treat a newline as a
// break. An empty text gives 0.
int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// What the widget's parents up to the window leave of its rectangle, in its own coordinates.
// A scroll area's content is measured whole: the user scrolls to what its viewport hides.
QRect visibleRect(const QWidget &widget, const QWidget &window)
{
    // Walks up the parents and cuts the rectangle by each. offset is the widget's position in the
    // parent being looked at, so shifting the parent's rectangle by -offset puts it in the
    // widget's coordinates. A widget 100 px wide at x 50 in a parent 120 px wide meets -50 to 69
    // and keeps 0 to 69, which is 70 px.
    QRect rect = widget.rect();
    QPoint offset;
    const QWidget *child = &widget;
    while (child != &window && child->parentWidget()) {
        const QWidget *parent = child->parentWidget();
        offset += child->pos();
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(parent->parentWidget());
            area && area->viewport() == parent) {
            // Only along a direction the area scrolls in: without its bar, what the viewport
            // hides is out of reach.
            const QRect viewport = parent->rect().translated(-offset);
            if (area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
                rect.setLeft(std::max(rect.left(), viewport.left()));
                rect.setRight(std::min(rect.right(), viewport.right()));
            }
            if (area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
                rect.setTop(std::max(rect.top(), viewport.top()));
                rect.setBottom(std::min(rect.bottom(), viewport.bottom()));
            }
            // The walk ends at the innermost scroll area: the parents outside it do not narrow the
            // scrolled content further.
            break;
        }
        // A widget wholly outside a parent ends up with an empty rectangle, so its room is 0 and
        // its text counts as cut.
        rect &= parent->rect().translated(-offset);
        child = parent;
    }
    return rect;
}

// Builds one report line, such as: QLabel "title" "Send the report": needs 120 px in 96 px.
// Newlines in the text are written as \n, so that a cut text never takes more than one line of
// output.
QString describe(const QWidget &widget, const QString &text, int needed, int room, const char *what)
{
    return QStringLiteral("%1 \"%2\" \"%3\": %4 %5 px in %6 px")
        .arg(QString::fromLatin1(widget.metaObject()->className()), widget.objectName(),
             QString(text).replace(QLatin1Char('\n'), QStringLiteral("\\n")),
             QString::fromLatin1(what))
        .arg(needed)
        .arg(room);
}

void checkLabel(const QLabel &label, const QRect &shown, QStringList &cut)
{
    const QString raw = label.text();
    // A label with a pixmap draws that instead of text, so there is nothing to measure.
    if (raw.isEmpty() || !label.pixmap().isNull())
        return;
    // Settles AutoText with Qt::mightBeRichText, the test QLabel itself uses, so markup is not
    // measured as if its tags were drawn.
    const bool rich = label.textFormat() == Qt::RichText ||
                      (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(raw));
    const QRect contents = label.contentsRect() & shown;
    const int margin = label.margin();
    // The indent is -1 when unset, which must not add to the width, hence the lower bound of 0.
    const int width = contents.width() - 2 * margin - std::max(0, label.indent());
    const int height = contents.height() - 2 * margin;
    const QFontMetrics metrics(label.font());
    QString text = raw;
    // The plain text of the markup serves only the ellipsis test and the report; the width of rich
    // text comes from the size hint further down.
    if (rich) {
        QTextDocument document;
        document.setDefaultFont(label.font());
        document.setHtml(raw);
        text = document.toPlainText();
    } else if (label.buddy()) {
        // QLabel reads "&" as a mnemonic only when it has a buddy; in other labels it is drawn as
        // it stands.
        text = withoutMnemonic(raw);
    }
    if (endsElided(text))
        return;
    // A wrapping label gives way in height, not width, so its width is not checked: the height its
    // lines take at its present width is held against the visible height.
    if (label.wordWrap()) {
        const int needed = label.heightForWidth(label.width());
        if (needed > shown.height() + kSlack)
            cut << describe(label, text, needed, shown.height(), "needs a height of");
        return;
    }
    // The size hint of a rich label includes the space around the text, so that is taken off
    // before comparing. With a hint of 210, a label of 200 and 192 left for text, needed is 210 -
    // 8 = 202, which is more than 192.
    const int needed =
        rich ? label.sizeHint().width() - (label.width() - width) : widestLine(metrics, text);
    if (needed > width + kSlack)
        cut << describe(label, text, needed, width, "needs");
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    // Rich text is left out, as its line heights need not be those of the label's font.
    if (!rich && metrics.height() * lines > height + 2 * kSlack)
        cut << describe(label, text, metrics.height() * lines, height, "needs a height of");
}

// A detail row's value wraps onto its lines and elides the last: each line it draws fits, and
// the row is as tall as its lines.
void checkDetailRow(const jv::DetailRowButton &row, const QRect &shown, QStringList &cut)
{
    const QStringList lines = row.shownLines();
    const QFontMetrics metrics(row.font());
    // The row may be partly covered by a parent, so the narrower of its own text width and its
    // visible width counts.
    const int room = std::min(row.textWidth(), shown.width());
    for (const QString &line : lines) {
        const int needed = metrics.horizontalAdvance(line);
        if (needed > room + kSlack && !endsElided(line))
            cut << describe(row, line, needed, room, "needs");
    }
    const int height = int(lines.size()) * metrics.lineSpacing();
    if (height > shown.height() + kSlack)
        cut << describe(row, lines.join(QLatin1Char('\n')), height, shown.height(),
                        "needs a height of");
}

// Each kind of button is measured in its own way: a push button by its contents against the
// style's contents rectangle, the others by their size hint against the whole visible width.
void checkButton(const QAbstractButton &button, const QRect &shown, QStringList &cut)
{
    // This has to come first: a detail row is also a QAbstractButton, but it draws its value as
    // wrapped lines, which the single-line measure below does not fit.
    if (const auto *row = qobject_cast<const jv::DetailRowButton *>(&button)) {
        checkDetailRow(*row, shown, cut);
        return;
    }
    const QString text = withoutMnemonic(button.text());
    if (text.isEmpty() || endsElided(text))
        return;
    int needed = 0;
    int room = shown.width();
    if (const auto *push = qobject_cast<const QPushButton *>(&button)) {
        // The style works out the contents rectangle from these options, so they must describe the
        // button as it is drawn, including its flat look and its menu arrow.
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (push->menu())
            option.features |= QStyleOptionButton::HasMenu;
        const QRect contents =
            push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        room = (contents & shown).width();
        // Everything that shares the line is added up: a text of 60 px beside an icon of 16 px
        // needs 60 + 16 + 4 = 80 px, and a menu adds the width of its arrow.
        needed = button.fontMetrics().horizontalAdvance(text) +
                 (push->icon().isNull() ? 0 : push->iconSize().width() + 4) +
                 (push->menu()
                      ? push->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, push)
                      : 0);
    } else if (const auto *tool = qobject_cast<const QToolButton *>(&button)) {
        // An icon-only button does not draw its text, unless it has no icon to show in its place.
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull())
            return;
        // The size hint already counts the icon, the arrow and the frame, so room stays the full
        // visible width.
        needed = tool->sizeHint().width();
    } else if (qobject_cast<const QCheckBox *>(&button) ||
               qobject_cast<const QRadioButton *>(&button)) {
        // Here too the hint covers more than the text: the box or circle and the gap beside it.
        needed = button.sizeHint().width();
    } else {
        // A button of its own drawing: what it shows is not its text.
        return;
    }
    if (needed > room + kSlack)
        cut << describe(button, text, needed, room, "needs");
    const int height = button.fontMetrics().height();
    if (height > shown.height() + kSlack)
        cut << describe(button, text, height, shown.height(), "needs a height of");
}

void checkLineEdit(const QLineEdit &edit, const QRect &shown, QStringList &cut)
{
    // displayText is what the field draws, such as the dots of a password, and not the value
    // behind it.
    const QString text = edit.displayText();
    // An empty field shows its placeholder, which it elides along the line but not across it.
    const QString shownText = text.isEmpty() ? edit.placeholderText() : text;
    if (shownText.isEmpty())
        return;
    const int frame = edit.hasFrame()
                          ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit)
                          : 0;
    const QMargins margins = edit.textMargins();
    // The line edit's own margin of 2 px each side, and its buttons (clear, actions) inside it.
    int room = shown.width() - 2 * frame - margins.left() - margins.right() - 4;
    // Only visible child widgets take room from the text; a hidden clear button costs nothing. A
    // field 200 px wide with a 2 px frame, no text margins and a 20 px button leaves 200 - 4 - 4 -
    // 20 = 172 px.
    for (const QObject *child : edit.children()) {
        if (const auto *side = qobject_cast<const QWidget *>(child); side && side->isVisible())
            room -= side->width();
    }
    const QFontMetrics metrics(edit.font());
    // The width check uses the field's own text and passes over a placeholder; the height check
    // below applies to both.
    const int needed = metrics.horizontalAdvance(text);
    if (!text.isEmpty() && !endsElided(text) && needed > room + kSlack)
        cut << describe(edit, text, needed, room, "needs");
    const int height = shown.height() - 2 * frame - margins.top() - margins.bottom();
    if (metrics.height() > height + 2 * kSlack)
        cut << describe(edit, shownText, metrics.height(), height, "needs a height of");
}

// Sections are held against their own size and not against a visible rectangle, so this check
// takes none.
void checkHeader(const QHeaderView &header, QStringList &cut)
{
    const QAbstractItemModel *model = header.model();
    // In any other elide mode the header shortens a long text with an ellipsis by itself, which
    // does not count as cut.
    if (!model || header.textElideMode() != Qt::ElideNone)
        return;
    const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int section = 0; section < header.count(); ++section) {
        // A hidden section has size 0, so its text would be reported although nobody sees it.
        if (header.isSectionHidden(section))
            continue;
        const QString text =
            model->headerData(section, header.orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty() || endsElided(text))
            continue;
        // The style's margin lies on both sides of the text: 50 px of text with a margin of 4
        // needs 58 px.
        const int needed = header.fontMetrics().horizontalAdvance(text) + 2 * margin;
        const int room = header.sectionSize(section);
        if (needed > room + kSlack)
            cut << describe(header, text, needed, room, "needs");
    }
}

} // namespace

QStringList cutTexts(QWidget &window)
{
    QStringList cut;
    const QList<QWidget *> widgets = window.findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        // findChildren also returns what belongs to dialogs and popups parented to this window;
        // they are windows of their own and are left out. isVisibleTo leaves out hidden widgets,
        // such as those on a page that is not showing.
        if (widget->window() != &window || !widget->isVisibleTo(&window))
            continue;
        const QRect shown = visibleRect(*widget, window);
        // Each widget gets at most one check, by its type. Composite widgets need none of their
        // own, because their inner labels, buttons and line edits are in the list themselves.
        if (const auto *label = qobject_cast<const QLabel *>(widget))
            checkLabel(*label, shown, cut);
        else if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
            checkButton(*button, shown, cut);
        else if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            checkLineEdit(*edit, shown, cut);
        else if (const auto *header = qobject_cast<const QHeaderView *>(widget))
            checkHeader(*header, cut);
    }
    return cut;
}

} // namespace screenshots
