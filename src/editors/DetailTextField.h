#pragma once

#include <QTextEdit>
#include <QUrl>

namespace jv {

// A text field of the detail editor that is as tall as its wrapped text (the title and the
// notes). It tells when the user changed its text, when its editing ended (it lost the focus)
// and which keys end it. The notes show their links as anchors while they are not being
// edited; a click on one is handed on, and editing shows the plain text.
class DetailTextField : public QTextEdit
{
    Q_OBJECT

public:
    enum class Kind { Title, Notes };
    explicit DetailTextField(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    // Replaces the text without counting as the user's change.
    void setFieldText(const QString &text);
    // The notes with their links as anchors (the plain text stays exactly the same).
    void setLinkedText(const QString &text, const QString &html);
    QString fieldText() const { return toPlainText(); }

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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void fitHeight();

    Kind m_kind;
    bool m_settingText = false;
    QString m_linkedPlain; // the text while anchors are shown
    bool m_showsLinks = false;
};

} // namespace jv
