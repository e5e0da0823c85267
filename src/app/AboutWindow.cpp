// SPDX-License-Identifier: GPL-3.0-or-later

#include "AboutWindow.h"

#include "AppDelegate.h"
#include "BundledDocument.h"
#include "FrameAutosave.h"
#include "LinkOpener.h"
#include "ProjectPages.h"
#include "TextSheet.h"
#include "VersionText.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace jv {

namespace {

// Builds the whole window once, in the constructor: icon, name, version and licence line above a
// grid of buttons. The licence link and the website button both end in openLink(), which passes an
// address on to LinkOpener only if it parses strictly and has a scheme, while help goes through
// the application delegate. The acknowledgements open as a child sheet held by a guarded pointer,
// which limits the window to one sheet at a time. The text getters read straight from the labels,
// so no second copy is kept.
const QString kLicencePage = QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html");

void openLink(const QString &link)
{
    // A relative address such as "page.html" counts as valid but has no scheme, hence the second
    // test; an empty text gives an invalid QUrl and is dropped without a message.
    const QUrl url(link, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        LinkOpener::open(url);
}

} // namespace

AboutWindow::AboutWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_versionLabel(new QLabel(this))
    , m_licenceLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(tr("About"));
    // Escape and Ctrl+W close the window, as they close the program's other windows.
    for (const QKeySequence &keys :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }

    BundledDocument::ensureRegistered();
    auto *icon = new QLabel(this);
    icon->setPixmap(
        QIcon::fromTheme(QStringLiteral("jorvane"), QIcon(QStringLiteral(":/about/AboutIcon.svg")))
            .pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    auto *name = new QLabel(QStringLiteral("Jorvane"), this);
    // The label's own font is copied, changed and set back, so the heading keeps the family in use
    // and grows with it: 10 points become 18.
    QFont heading = name->font();
    heading.setPointSize(heading.pointSize() + 8);
    heading.setBold(true);
    name->setFont(heading);
    name->setAlignment(Qt::AlignCenter);
    m_versionLabel->setObjectName(QStringLiteral("versionLabel"));
    m_versionLabel->setAlignment(Qt::AlignCenter);
    m_versionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_versionLabel->setText(tr("Version %1").arg(VersionText::program()));

    // The program is free software; the licence is named with a link to its text.
    m_licenceLabel->setObjectName(QStringLiteral("licenceLabel"));
    m_licenceLabel->setAlignment(Qt::AlignCenter);
    m_licenceLabel->setWordWrap(true);
    m_licenceLabel->setTextFormat(Qt::RichText);
    m_licenceLabel->setText(
        tr("Free software under the <a href=\"%1\">GNU General Public License</a>, "
           "version 3 or later (GPL-3.0-or-later).")
            .arg(kLicencePage));
    // QLabel does not open links itself unless told to; it only reports the click, so the licence
    // address passes the same test as the website's.
    connect(m_licenceLabel, &QLabel::linkActivated, this,
            [](const QString &link) { openLink(link); });

    auto *help = new QPushButton(tr("Help"), this);
    auto *acknowledgements = new QPushButton(tr("Acknowledgements"), this);
    auto *web = new QPushButton(tr("Website"), this);
    acknowledgements->setObjectName(QStringLiteral("acknowledgementsButton"));
    help->setObjectName(QStringLiteral("helpButton"));
    web->setObjectName(QStringLiteral("websiteButton"));
    // Help is the help bundled with the program; the website only when the build names one.
    connect(help, &QPushButton::clicked, this, [] {
        // Without a delegate the click does nothing.
        if (AppDelegate *app = AppDelegate::instance())
            app->openHelpWindow();
    });
    // Decided once, when the window is built; a hidden button takes no room in the grid.
    web->setVisible(!ProjectPages::website().isEmpty());
    connect(web, &QPushButton::clicked, this, [] { openLink(ProjectPages::website()); });
    connect(acknowledgements, &QPushButton::clicked, this, &AboutWindow::acknowledgementsAction);

    auto *buttons = new QGridLayout;
    buttons->addWidget(help, 0, 0);
    buttons->addWidget(web, 0, 1);
    buttons->addWidget(acknowledgements, 1, 0, 1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 24, 30, 24);
    layout->addWidget(icon);
    layout->addWidget(name);
    layout->addWidget(m_versionLabel);
    layout->addWidget(m_licenceLabel);
    layout->addSpacing(16);
    layout->addLayout(buttons);
    FrameAutosave::install(this, QStringLiteral("aboutWindow"));
}

QString AboutWindow::licenceText() const
{
    return m_licenceLabel->text();
}

QString AboutWindow::versionText() const
{
    return m_versionLabel->text();
}

// Null before the first opening and again after a closed sheet has been deleted, so callers must
// test it.
TextSheet *AboutWindow::acknowledgementsSheet() const
{
    return m_sheet;
}

void AboutWindow::acknowledgementsAction()
{
    // A second click while a sheet exists leaves that one in place.
    if (m_sheet)
        return;
    m_sheet = new TextSheet(QStringLiteral("Acknowledgements"), this);
    // Deletion on close is what clears the QPointer. Without it a closed sheet would still be held
    // and the test above would block every later opening.
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

} // namespace jv
