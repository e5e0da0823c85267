// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace jv {

// A sheet that edits a piece of free text another window owns (a day's notes, a goal): the
// opener sets the text and opens the sheet; Close hands back the text and whether it differs
// from the text given; Escape closes without an answer. The sheet stores nothing.
class TextEditingSheet : public QDialog
{
    Q_OBJECT

public:
    explicit TextEditingSheet(QWidget *parent = nullptr);

    // The text to start with; set before the sheet is shown.
    void setPreText(const QString &text);
    // What the text is, shown above it as plain text and as the window's title; none by default.
    void setTitle(const QString &title);
    QLabel *titleLabel() const { return m_title; }
    const QString &preText() const { return m_preText; }

    QPlainTextEdit *textView() const { return m_text; }
    QPushButton *closeButton() const { return m_close; }

    void finishEditing();

signals:
    void editTextDidFinish(const QString &text, bool changed);

private:
    QString m_preText;
    QLabel *m_title;
    QPlainTextEdit *m_text;
    QPushButton *m_close;
};

} // namespace jv
