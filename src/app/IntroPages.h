// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace jv {

// The nine pages of the intro tour and what each page shows of the window's buttons.
class IntroPages
{
public:
    static constexpr int kCount = 9;
    static constexpr int kLast = kCount - 1;

    struct Page
    {
        const char *title;
        const char *description;
    };
    // Untranslated source texts; the window passes them through tr().
    static Page page(int index);
    // The picture of a page: "Intro1" .. "Intro8", "Intro3a" for the board page, "Intro8" for
    // an index outside the tour.
    static QString imageName(int index);

    // The page after a press of the left or right arrow; the tour does not wrap.
    static int previous(int current) { return current >= 1 ? current - 1 : current; }
    static int next(int current) { return current < kLast ? current + 1 : current; }

    struct Buttons
    {
        bool startShown = false;
        // The folder button: the access step of the tour's last page.
        bool chooseShown = false;
        // An arrow in the theme's colour may be pressed; a grey one is at the end of the tour.
        bool leftActive = true;
        bool rightActive = true;
        // Store access is missing: the start button is shown grey and does nothing.
        bool startActive = false;
    };
    static Buttons buttons(int page, bool isAuthorized, bool isFromMenu);
};

} // namespace jv
