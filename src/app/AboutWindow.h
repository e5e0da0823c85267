// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace jv {

class TextSheet;

// The program's version and build, and buttons to the mobile edition's page, the help pages,
// the acknowledgements (a sheet on this window) and the web site.
class AboutWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);

    QString versionText() const;
    // The licence line (rich text with a link to the licence's text).
    QString licenceText() const;
    // The acknowledgements sheet while it is open.
    TextSheet *acknowledgementsSheet() const;

    void acknowledgementsAction();

private:
    QLabel *m_versionLabel;
    QLabel *m_licenceLabel;
    QPointer<TextSheet> m_sheet;
};

} // namespace jv
