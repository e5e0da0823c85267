// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailTextField.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <cmath>

namespace jv {

DetailTextField::DetailTextField(Kind kind, QWidget *parent)
    : QTextEdit(parent)
    , m_kind(kind)
{
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(2);
    viewport()->setMouseTracking(true);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &DetailTextField::fitHeight);
    connect(this, &QTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            emit userEdited();
    });
    fitHeight();
}

QString DetailTextField::shownPart(const QString &text)
{
    m_truncated = text.size() > kMaxShownLength;
    QString shown;
    if (m_truncated) {
        m_fullText = text;
        qsizetype length = kMaxShownLength;
        if (text.at(length - 1).isHighSurrogate())
            --length;
        shown = text.left(length);
    } else {
        m_fullText.clear();
        shown = text;
    }
    QTextEdit::setReadOnly(m_readOnlyAsked || m_truncated);
    return shown;
}

void DetailTextField::setReadOnly(bool readOnly)
{
    m_readOnlyAsked = readOnly;
    QTextEdit::setReadOnly(readOnly || m_truncated);
}

QString DetailTextField::truncationNote() const
{
    if (!m_truncated)
        return {};
    return tr("Too long to show whole: the first %L1 of %L2 characters are shown and cannot be "
              "edited here. The text is kept whole.")
        .arg(toPlainText().size())
        .arg(m_fullText.size());
}

void DetailTextField::setFieldText(const QString &text)
{
    const bool wasTruncated = m_truncated;
    m_settingText = true;
    m_showsLinks = false;
    setFocusPolicy(Qt::StrongFocus);
    setPlainText(shownPart(text));
    // The caret stands after the text: what is typed next follows the title or notes (a new
    // text put the caret at the start, and typing there went before the saved title).
    moveCursor(QTextCursor::End);
    m_settingText = false;
    fitHeight();
    if (m_truncated || wasTruncated)
        emit truncationChanged(m_truncated);
}

void DetailTextField::setLinkedText(const QString &text,
                                    const std::function<QString(const QString &)> &html)
{
    if (hasFocus()) {
        setFieldText(text);
        return;
    }
    const bool wasTruncated = m_truncated;
    m_settingText = true;
    setHtml(html(shownPart(text)));
    recolourLinks();
    m_settingText = false;
    m_linkedPlain = text;
    m_showsLinks = true;
    // A click must reach the links before it gives the field the focus (which shows the
    // plain text); the press takes the focus itself when it is not on a link.
    setFocusPolicy(Qt::TabFocus);
    fitHeight();
    if (m_truncated || wasTruncated)
        emit truncationChanged(m_truncated);
}

void DetailTextField::recolourLinks()
{
    // The HTML reader gives anchors the application's link colour; the field's own palette
    // (a dark pane's lighter link colour) is what they are drawn in.
    const QColor link = palette().color(QPalette::Link);
    const bool setting = m_settingText;
    m_settingText = true;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isAnchor() ||
                fragment.charFormat().foreground().color() == link)
                continue;
            QTextCursor cursor(document());
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setForeground(link);
            cursor.mergeCharFormat(format);
        }
    }
    m_settingText = setting;
}

void DetailTextField::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_showsLinks)
        recolourLinks();
}

QSize DetailTextField::sizeHint() const
{
    const int height = int(std::ceil(document()->size().height())) + 2 * frameWidth();
    return {QTextEdit::sizeHint().width(), std::max(height, fontMetrics().height() + 6)};
}

QSize DetailTextField::minimumSizeHint() const
{
    return {50, sizeHint().height()};
}

void DetailTextField::fitHeight()
{
    const int height = sizeHint().height();
    if (height != this->height())
        setFixedHeight(height);
    updateGeometry();
}

void DetailTextField::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void DetailTextField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        event->accept();
        return;
    }
    if (m_kind == Kind::Title &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        moveCursor(QTextCursor::End);
        emit returnPressed();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void DetailTextField::focusInEvent(QFocusEvent *event)
{
    // Editing shows the plain text; the links come back when editing ends.
    if (m_showsLinks)
        setFieldText(m_linkedPlain);
    QTextEdit::focusInEvent(event);
    emit editingStarted();
}

void DetailTextField::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    // A menu or a drag taking the focus for a moment does not end the edit.
    if (event->reason() == Qt::PopupFocusReason)
        return;
    emit editingEnded();
}

void DetailTextField::mousePressEvent(QMouseEvent *event)
{
    if (m_showsLinks && !hasFocus() && event->button() == Qt::LeftButton) {
        const QString anchor = anchorAt(event->position().toPoint());
        if (!anchor.isEmpty()) {
            emit linkClicked(QUrl(anchor, QUrl::StrictMode));
            event->accept();
            return;
        }
        setFocus(Qt::MouseFocusReason);
    }
    QTextEdit::mousePressEvent(event);
}

void DetailTextField::mouseMoveEvent(QMouseEvent *event)
{
    const bool overLink =
        m_showsLinks && !hasFocus() && !anchorAt(event->position().toPoint()).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    QTextEdit::mouseMoveEvent(event);
}

void DetailTextField::insertFromMimeData(const QMimeData *source)
{
    // Only text: pasted formatting would not be stored anyway.
    if (source && source->hasText()) {
        QString text = source->text();
        if (m_kind == Kind::Title)
            text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        insertPlainText(text);
    }
}

} // namespace jv
