// SPDX-License-Identifier: GPL-3.0-or-later

#include "WhatsNewWindow.h"

#include "BundledDocument.h"
#include "FrameAutosave.h"
#include "LinkOpener.h"
#include "ProjectPages.h"
#include "VersionText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace jv {

namespace {} // namespace

// Builds a separate window, kept above others, that shows the program's version, the bundled notes
// and the buttons to review or close. The constructor does all the work; afterwards only the
// connected signals act, and both the links in the notes and the review button go through
// `LinkOpener`. The widgets and layouts belong to the window through Qt's parent ownership.
WhatsNewWindow::WhatsNewWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_titleLabel(new QLabel(this))
    , m_newLabel(new QLabel(this))
    , m_textView(new QTextBrowser(this))
    , m_reviewButton(new QPushButton(this))
    , m_closeButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("updateWindow"));
    setWindowTitle(tr("What's New"));
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont heading = m_titleLabel->font();
    heading.setPointSize(heading.pointSize() + 6);
    heading.setBold(true);
    m_titleLabel->setFont(heading);
    QFont subheading = m_newLabel->font();
    subheading.setPointSize(subheading.pointSize() + 2);
    m_newLabel->setFont(subheading);

    m_titleLabel->setText(QStringLiteral("Jorvane ") + VersionText::program());
    m_newLabel->setText(tr("What's New"));
    m_reviewButton->setText(tr("Review Jorvane"));
    BundledDocument::load(*m_textView, QStringLiteral("update-mac"), QStringLiteral("html"));
    m_closeButton->setText(tr("Done"));
    m_closeButton->setDefault(true);
    // With this off the browser does not follow a clicked link itself and replace the notes, but
    // still emits `anchorClicked`, which the connection below uses.
    m_textView->setOpenLinks(false);
    connect(m_textView, &QTextBrowser::anchorClicked, this,
            [](const QUrl &url) { LinkOpener::open(url); });
    // Where users leave a review, when the build names such a page; else no button.
    m_reviewButton->setObjectName(QStringLiteral("reviewButton"));
    m_reviewButton->setVisible(!ProjectPages::review().isEmpty());
    connect(m_reviewButton, &QPushButton::clicked, this, [] {
        // Strict mode makes a malformed address invalid instead of correcting it, and an invalid
        // one is not opened.
        const QUrl url(ProjectPages::review(), QUrl::StrictMode);
        if (!ProjectPages::review().isEmpty() && url.isValid())
            LinkOpener::open(url);
    });
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_reviewButton);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_newLabel);
    // The stretch of 1 gives the notes the extra height when the window grows.
    layout->addWidget(m_textView, 1);
    layout->addLayout(buttons);
    // The default size is set first, so that it cannot overwrite a frame applied by
    // `FrameAutosave`.
    resize(520, 560);
    FrameAutosave::install(this, QStringLiteral("updateWindow"));
}

QString WhatsNewWindow::titleText() const
{
    return m_titleLabel->text();
}

} // namespace jv
