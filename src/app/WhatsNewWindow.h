// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTextBrowser;

namespace jv {

// The release notes of this version, shown once after an update and from the menu.
class WhatsNewWindow : public QWidget
{
    Q_OBJECT

public:
    explicit WhatsNewWindow(QWidget *parent = nullptr);

    QString titleText() const;
    QTextBrowser *textView() const { return m_textView; }
    QPushButton *closeButton() const { return m_closeButton; }

private:
    QLabel *m_titleLabel;
    QLabel *m_newLabel;
    QTextBrowser *m_textView;
    QPushButton *m_reviewButton;
    QPushButton *m_closeButton;
};

} // namespace jv
