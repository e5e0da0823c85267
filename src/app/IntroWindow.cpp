// SPDX-License-Identifier: GPL-3.0-or-later

#include "IntroWindow.h"

#include "Appearance.h"
#include "BundledDocument.h"
#include "FrameAutosave.h"
#include "IntroPages.h"
#include "StoreAccess.h"
#include "StoreRoot.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// Runs the intro window from three values: the current page, whether the calendar folder can be
// used, and whether the menu opened the tour. refreshAuthorization() asks StoreAccess about the
// folder, then colours the start button and writes the folder text. showCurrentPage() derives the
// arrows, the visible buttons, the text and the picture from the three values, so it must run
// after any of them changes, and after the folder check because it reads m_isAuthorized. Outside
// the menu tour, the start button checks once more and emits accessGranted() only when the folder
// can be used.
void styleButton(QPushButton *button, const QColor &background)
{
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: 13pt;"
                                         " background-color: %1; border-radius: 16px;"
                                         " padding: 6px 18px; }")
                              .arg(background.name()));
}

// Marks a button that has no effect at the moment: an arrow at the end of the tour, or start
// without a usable folder. The colour alone says so; the button stays enabled and its handler must
// cope with the press.
QColor inactiveGrey()
{
    return QColor(142, 142, 147);
}

} // namespace

IntroWindow::IntroWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    // The start button is made first: it is the window's first button.
    , m_startButton(new QPushButton(tr("Start Jorvane"), this))
    , m_chooseButton(new QPushButton(tr("Choose Folder…"), this))
    , m_leftButton(new QPushButton(QStringLiteral("←"), this))
    , m_rightButton(new QPushButton(QStringLiteral("→"), this))
    , m_topBackground(new QWidget(this))
    , m_imageView(new QLabel(m_topBackground))
    , m_introDesc(new QLabel(this))
    , m_storeCheck(new QLabel(this))
{
    setWindowTitle(tr("Intro"));
    setObjectName(QStringLiteral("introWindow"));
    m_startButton->setObjectName(QStringLiteral("startButton"));
    m_chooseButton->setObjectName(QStringLiteral("permissionButton"));
    m_leftButton->setObjectName(QStringLiteral("leftButton"));
    m_rightButton->setObjectName(QStringLiteral("rightButton"));
    m_introDesc->setObjectName(QStringLiteral("introDesc"));
    m_storeCheck->setObjectName(QStringLiteral("storeCheck"));

    // A plain child widget does not paint its palette's Window colour by itself, so without this
    // the band colour set below would not show.
    m_topBackground->setAutoFillBackground(true);
    QPalette band = m_topBackground->palette();
    // The alpha is cut from 76.5 to 76 of 255, so the window behind shows through the light grey.
    band.setColor(QPalette::Window, QColor(222, 222, 222, int(0.3 * 255)));
    m_topBackground->setPalette(band);
    m_imageView->setAlignment(Qt::AlignCenter);
    m_imageView->setMinimumSize(480, 260);
    auto *bandLayout = new QVBoxLayout(m_topBackground);
    bandLayout->setContentsMargins(20, 20, 20, 12);
    bandLayout->addWidget(m_imageView);

    m_introDesc->setWordWrap(true);
    m_introDesc->setAlignment(Qt::AlignCenter);
    // Fixed to rich text because showCurrentPage() always sets HTML; the label need not guess the
    // format.
    m_introDesc->setTextFormat(Qt::RichText);
    m_storeCheck->setWordWrap(true);
    m_storeCheck->setAlignment(Qt::AlignCenter);
    m_storeCheck->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_startButton->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_leftButton);
    buttons->addStretch(1);
    buttons->addWidget(m_chooseButton);
    buttons->addWidget(m_startButton);
    buttons->addStretch(1);
    buttons->addWidget(m_rightButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 20);
    layout->addWidget(m_topBackground);
    auto *lower = new QVBoxLayout;
    lower->setContentsMargins(30, 12, 30, 0);
    lower->addWidget(m_introDesc);
    lower->addWidget(m_storeCheck);
    // Takes up the spare height, which keeps the button row at the bottom however short the page's
    // text is.
    lower->addStretch(1);
    lower->addLayout(buttons);
    layout->addLayout(lower, 1);
    resize(560, 520);
    FrameAutosave::install(this, QStringLiteral("introWindow"));

    connect(m_startButton, &QPushButton::clicked, this, &IntroWindow::startButtonAction);
    connect(m_chooseButton, &QPushButton::clicked, this, &IntroWindow::chooseButtonAction);
    connect(m_leftButton, &QPushButton::clicked, this, &IntroWindow::leftButtonAction);
    connect(m_rightButton, &QPushButton::clicked, this, &IntroWindow::rightButtonAction);

    // The folder check comes first: showCurrentPage() reads m_isAuthorized to pick the buttons and
    // to decide whether the folder text is visible.
    refreshAuthorization();
    m_currentPage = 0;
    showCurrentPage();
}

// The current page is kept, so a window that is already open changes its mode without going back
// to the first page.
void IntroWindow::setFromMenu(bool fromMenu)
{
    m_isFromMenu = fromMenu;
    refreshAuthorization();
    showCurrentPage();
}

QString IntroWindow::message() const
{
    return m_storeCheck->text();
}

void IntroWindow::refreshAuthorization()
{
    const std::optional<QString> problem = StoreAccess::problem();
    // StoreAccess::problem() gives a text only when something is wrong; no value means the folder
    // can be used.
    m_isAuthorized = !problem;
    const QColor appColor = Appearance::sharedInstance().appColor();
    styleButton(m_startButton, m_isAuthorized ? appColor : inactiveGrey());
    styleButton(m_chooseButton, appColor);

    QString text;
    // A refused choice is named first, then the state of the folder still in use. The refusal
    // stays in the text over later checks until chooseRoot() succeeds.
    if (!m_chooseProblem.isEmpty())
        text = m_chooseProblem + QLatin1Char('\n');
    if (problem)
        text += *problem + QLatin1Char('\n') +
                tr("Jorvane keeps your reminders and events there. Make the folder readable "
                   "and writable, or choose another folder on the last page.");
    else
        text += tr("Jorvane works on the reminders and events in your calendar folder “%1”.")
                    .arg(StoreAccess::rootPath());
    m_storeCheck->setText(text);
}

void IntroWindow::showCurrentPage()
{
    const IntroPages::Buttons shown =
        IntroPages::buttons(m_currentPage, m_isAuthorized, m_isFromMenu);
    const QColor appColor = Appearance::sharedInstance().appColor();
    styleButton(m_leftButton, shown.leftActive ? appColor : inactiveGrey());
    styleButton(m_rightButton, shown.rightActive ? appColor : inactiveGrey());
    m_startButton->setVisible(shown.startShown);
    m_chooseButton->setVisible(shown.chooseShown);
    // The folder's state is the access step: shown on the last page, and on every page while
    // the folder cannot be used, so the user sees at once why the tour opened.
    m_storeCheck->setVisible(!m_isFromMenu &&
                             (!m_isAuthorized || m_currentPage == IntroPages::kLast));

    const IntroPages::Page page = IntroPages::page(m_currentPage);
    // A dark grey on a light window, a light grey on a dark one.
    const bool darkWindow = palette().color(QPalette::Window).lightness() < 128;
    const QString grey = darkWindow ? QStringLiteral("#bbbbbb") : QStringLiteral("#555555");
    // The title and description are escaped because the label reads HTML. All three values go into
    // one arg() call, so a "%1" inside a translated text is left as it is instead of being
    // replaced by a later call.
    m_introDesc->setText(
        QStringLiteral("<div style=\"color:%1\"><span style=\"font-size:16pt; font-weight:bold\">"
                       "%2</span><br><br><span style=\"font-size:14pt\">%3</span></div>")
            .arg(grey, tr(page.title).toHtmlEscaped(), tr(page.description).toHtmlEscaped()));
    showPageImage(m_currentPage);
}

// The resources must be registered before the ":/intro/" path is read. The board page, for
// example, loads ":/intro/Intro3a.svg"; a picture that cannot be loaded gives a null pixmap and an
// empty label.
void IntroWindow::showPageImage(int page)
{
    BundledDocument::ensureRegistered();
    m_imageName = IntroPages::imageName(page);
    const QPixmap picture(QStringLiteral(":/intro/") + m_imageName + QStringLiteral(".svg"));
    m_imageView->setPixmap(picture);
}

// The folder is tested before anything is changed, so a refused one never reaches
// StoreRoot::choose() and the current root stays. Both outcomes check the folder again and redraw,
// so the text and buttons match the root in use.
bool IntroWindow::chooseRoot(const QString &root)
{
    if (const std::optional<QString> problem = StoreAccess::problemFor(root)) {
        m_chooseProblem = *problem;
        refreshAuthorization();
        showCurrentPage();
        return false;
    }
    m_chooseProblem.clear();
    StoreRoot::choose(root);
    refreshAuthorization();
    showCurrentPage();
    return true;
}

void IntroWindow::chooseButtonAction()
{
    // The dialog is opened without blocking and deletes itself on close, so the choice arrives
    // later through fileSelected. Cancelling emits nothing and leaves the folder alone. With this
    // window as the connection's context, the lambda cannot run after the window is gone.
    auto *dialog = new QFileDialog(this, tr("Choose the Calendar Folder"), StoreAccess::rootPath());
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &folder) {
        if (!folder.isEmpty())
            chooseRoot(folder);
    });
    dialog->open();
}

void IntroWindow::startButtonAction()
{
    // From the menu the start button only closes the tour; neither the folder nor the store is
    // touched.
    if (m_isFromMenu) {
        close();
        return;
    }
    // The folder may have been mended outside the program since the last check.
    refreshAuthorization();
    showCurrentPage();
    if (!m_isAuthorized)
        return;
    // The launch read the calendars while the folder could not be used.
    JVDB &store = JVDB::shared();
    store.clearCalendarCaches();
    JVData::shared().setup();
    // Directly connected slots run inside this emit: after the caches were cleared and setup() was
    // called, but before the calendars are reloaded and the refresh is scheduled.
    emit accessGranted();
    store.reloadCalendars();
    store.scheduleEventStoreRefresh();
}

// A grey arrow can still be pressed. On page 0 previous() returns 0, so the same page is drawn
// again.
void IntroWindow::leftButtonAction()
{
    m_currentPage = IntroPages::previous(m_currentPage);
    showCurrentPage();
}

// On the last page next(8) returns 8, so the index never leaves the tour.
void IntroWindow::rightButtonAction()
{
    m_currentPage = IntroPages::next(m_currentPage);
    showCurrentPage();
}

} // namespace jv
