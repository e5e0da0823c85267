// SPDX-License-Identifier: GPL-3.0-or-later

// The application's small windows: the intro tour, help, about and what's new.

#include "ScreenSet.h"
#include "app/AboutWindow.h"
#include "app/HelpWindow.h"
#include "app/IntroWindow.h"
#include "app/TextSheet.h"
#include "app/WhatsNewWindow.h"

#include <QApplication>
#include <QListView>
#include <QPushButton>

namespace {

// Saves a picture of each window in turn, every one in its own block so that it is gone before the
// next is built. A failed save clears the returned flag but doesn't stop the windows after it.
bool renderSmallWindows(screenshots::Shooter &shooter)
{
    bool ok = true;
    {
        jv::IntroWindow intro;
        auto *right = intro.findChild<QPushButton *>(QStringLiteral("rightButton"));
        // The click comes after the save, so the number in a file name equals the clicks made so
        // far: intro-page-4 is taken after four. The other pages are only passed through.
        for (int page = 0; page <= 8; ++page) {
            if (page == 0 || page == 4 || page == 8)
                ok &= shooter.save(intro, QStringLiteral("intro-page-%1").arg(page));
            right->click();
        }
    }
    {
        jv::HelpWindow help;
        ok &= shooter.save(help, QStringLiteral("help"));
        help.outlineView()->setCurrentIndex(help.outlineView()->model()->index(1, 0));
        ok &= shooter.save(help, QStringLiteral("help-keyboard"));
    }
    {
        jv::AboutWindow about;
        ok &= shooter.save(about, QStringLiteral("about"));
        about.acknowledgementsAction();
        // Without a sheet there is no picture, and the result stays as it was.
        if (jv::TextSheet *sheet = about.acknowledgementsSheet())
            ok &= shooter.save(*sheet, QStringLiteral("about-acknowledgements"));
    }
    {
        jv::WhatsNewWindow whatsNew;
        ok &= shooter.save(whatsNew, QStringLiteral("whats-new"));
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(renderSmallWindows);
