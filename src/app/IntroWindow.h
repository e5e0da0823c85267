#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace jv {

// The window shown instead of the main window while the calendar folder cannot be used: it
// names the folder and what is wrong with it, and "Try Again" opens the main window once the
// folder is usable. Opened from the menu it is a short welcome whose button closes it.
class IntroWindow : public QWidget
{
    Q_OBJECT

public:
    explicit IntroWindow(QWidget *parent = nullptr);

    bool isFromMenu() const { return m_isFromMenu; }
    void setFromMenu(bool fromMenu);
    // Checks the folder again and shows what is wrong with it.
    void refreshAuthorization();
    QString message() const;

signals:
    // The folder is usable now: the main window may open.
    void accessGranted();

private:
    void startButtonAction();

    QLabel *m_title;
    QLabel *m_message;
    QPushButton *m_startButton;
    bool m_isFromMenu = false;
};

} // namespace jv
