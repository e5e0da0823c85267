#include "IntroWindow.h"

#include "Appearance.h"
#include "StoreAccess.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

IntroWindow::IntroWindow(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(tr("Welcome to Jorvane"), this))
    , m_message(new QLabel(this))
    , m_startButton(new QPushButton(tr("Try Again"), this))
{
    setWindowTitle(tr("Intro"));
    setObjectName(QStringLiteral("introWindow"));
    QFont heading = Appearance::sharedInstance().titleFont;
    heading.setPointSize(heading.pointSize() + 6);
    heading.setBold(true);
    m_title->setFont(heading);
    m_title->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_startButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 30);
    layout->addWidget(m_title);
    layout->addSpacing(16);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_startButton, 0, Qt::AlignHCenter);
    resize(520, 320);

    connect(m_startButton, &QPushButton::clicked, this, &IntroWindow::startButtonAction);
    refreshAuthorization();
}

void IntroWindow::setFromMenu(bool fromMenu)
{
    m_isFromMenu = fromMenu;
    refreshAuthorization();
}

QString IntroWindow::message() const
{
    return m_message->text();
}

void IntroWindow::refreshAuthorization()
{
    const std::optional<QString> problem = StoreAccess::problem();
    if (m_isFromMenu || !problem) {
        m_message->setText(
            tr("Jorvane works on the reminders and events in your calendar folder “%1”.")
                .arg(StoreAccess::rootPath()));
        m_startButton->setText(m_isFromMenu ? tr("Close") : tr("Start"));
        return;
    }
    m_message->setText(*problem + QLatin1Char('\n') +
                       tr("Jorvane keeps your reminders and events there. Make the folder "
                          "readable and writable, or start Jorvane with "
                          "JORVANE_CALENDAR_ROOT set to another folder."));
    m_startButton->setText(tr("Try Again"));
}

void IntroWindow::startButtonAction()
{
    if (m_isFromMenu) {
        close();
        return;
    }
    refreshAuthorization();
    if (StoreAccess::isAuthorized())
        emit accessGranted();
}

} // namespace jv
