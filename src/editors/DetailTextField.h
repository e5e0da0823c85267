// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QTextEdit>
#include <QUrl>

#include <functional>

namespace jv {

// A text field of the detail editor that is as tall as its wrapped text (the title and the
// notes). It tells when the user changed its text, when its editing ended (it lost the focus)
// and which keys end it. The notes show their links as anchors while they are not being
// edited; a click on one is handed on, and editing shows the plain text.
//
// Laying out text costs time on the GUI thread in proportion to its length (megabytes of notes
// took minutes), so the field lays out at most `kMaxShownLength` characters. A longer text is
// shown cut there, read-only, and `fieldText` keeps answering the whole text: whatever saves
// the field's text saves it unchanged, never the part shown.
class DetailTextField : public QTextEdit
{
    Q_OBJECT

public:
    static constexpr qsizetype kMaxShownLength = 20000;

    enum class Kind { Title, Notes };
    explicit DetailTextField(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // Replaces the text without counting as the user's change.
    void setFieldText(const QString &text);
    // The notes with their links as anchors (the plain text stays exactly the same); `html`
    // makes the anchored form of the part shown.
    void setLinkedText(const QString &text, const std::function<QString(const QString &)> &html);
    // The whole text: what the user typed, or the text given when it was too long to show.
    QString fieldText() const { return m_truncated ? m_fullText : toPlainText(); }
    // The text given was longer than `kMaxShownLength` and is shown in part.
    bool isTruncated() const { return m_truncated; }
    // What the editor asks for; a text shown in part stays read-only whatever it asks.
    void setReadOnly(bool readOnly);
    // One line for the user on a text shown in part; empty otherwise.
    QString truncationNote() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void userEdited();
    void editingEnded();
    void editingStarted();
    // Return in the title, Escape in either field.
    void returnPressed();
    void escapePressed();
    void linkClicked(const QUrl &url);
    // The text came to be shown in part, or whole again.
    void truncationChanged(bool truncated);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void fitHeight();
    // Anchors in the palette's link colour.
    void recolourLinks();
    // The part of `text` to lay out; records whether it was cut.
    QString shownPart(const QString &text);

    Kind m_kind;
    bool m_settingText = false;
    QString m_linkedPlain; // the text while anchors are shown
    bool m_showsLinks = false;
    bool m_readOnlyAsked = false;
    bool m_truncated = false;
    QString m_fullText; // while m_truncated
};

} // namespace jv
