// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace jv {

// The first-run tour: nine pages with a picture each, arrows to page through them and a start
// button that hands over to the main window. Opened at launch because the calendar folder
// cannot be used, it names the folder and what is wrong with it, and offers to choose another
// folder (kept for later starts). Opened from the menu it is only the tour, and start closes it.
class IntroWindow : public QWidget
{
    Q_OBJECT

public:
    explicit IntroWindow(QWidget *parent = nullptr);

    bool isFromMenu() const { return m_isFromMenu; }
    void setFromMenu(bool fromMenu);
    bool isAuthorized() const { return m_isAuthorized; }
    int currentPage() const { return m_currentPage; }
    QString imageName() const { return m_imageName; }
    // What the window says about the calendar folder.
    QString message() const;

    // Checks the folder again and colours the start button.
    void refreshAuthorization();
    void showCurrentPage();
    // Makes `root` the calendar folder when it can be used: saved for later starts and opened
    // now. Otherwise says what is wrong with it and keeps the current one. True when taken.
    bool chooseRoot(const QString &root);

signals:
    // The folder is usable now: the main window may open.
    void accessGranted();

private:
    void startButtonAction();
    void chooseButtonAction();
    void leftButtonAction();
    void rightButtonAction();
    void showPageImage(int page);

    QPushButton *m_startButton;
    QPushButton *m_chooseButton;
    QPushButton *m_leftButton;
    QPushButton *m_rightButton;
    QWidget *m_topBackground;
    QLabel *m_imageView;
    QLabel *m_introDesc;
    QLabel *m_storeCheck;
    QString m_imageName;
    QString m_chooseProblem;
    int m_currentPage = 0;
    bool m_isAuthorized = false;
    bool m_isFromMenu = false;
};

} // namespace jv
