// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace jv {

// A sheet showing one text file that comes with the program (the acknowledgements), read as
// UTF-8 from the resource `typeName`.txt, with a Close button. A missing or unreadable file
// leaves it empty.
class TextSheet : public QDialog
{
    Q_OBJECT

public:
    explicit TextSheet(const QString &typeName, QWidget *parent = nullptr);

    QString typeName() const { return m_typeName; }
    QString text() const;
    QPushButton *closeButton() const { return m_closeButton; }

private:
    void loadText();

    QString m_typeName;
    QPlainTextEdit *m_textView;
    QPushButton *m_closeButton;
};

} // namespace jv
