// SPDX-License-Identifier: GPL-3.0-or-later

#include "IntroPages.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Holds the texts of the introduction and works out, for a page index, its text, its image name
// and the state of the buttons. The functions keep no state, so the caller passes the page and the
// authorization each time. Texts are only marked for translation here, under the jv::IntroWindow
// context, and must be translated with that same context when shown.
const IntroPages::Page kPages[IntroPages::kCount] = {
    {QT_TRANSLATE_NOOP("jv::IntroWindow", "Welcome to Jorvane"),
     QT_TRANSLATE_NOOP("jv::IntroWindow", "Jorvane turns the tasks and events of your calendar "
                                          "folder into a powerful task manager")},
    {QT_TRANSLATE_NOOP("jv::IntroWindow", "Smart Lists"),
     QT_TRANSLATE_NOOP("jv::IntroWindow", "Various Filters to manage how your tasks are shown")},
    {QT_TRANSLATE_NOOP("jv::IntroWindow", "Favorites"),
     QT_TRANSLATE_NOOP("jv::IntroWindow", "Move between other lists easily and quickly")},
    {QT_TRANSLATE_NOOP("jv::IntroWindow", "Calendars"),
     QT_TRANSLATE_NOOP("jv::IntroWindow", "All lists have Day/Week/Month views with calendar. "
                                          "Calendar events are also shown")},
    {QT_TRANSLATE_NOOP("jv::IntroWindow", "Board View"),
     QT_TRANSLATE_NOOP("jv::IntroWindow", "Board view with Date/Priority/List/Tag type can be "
                                          "used for every list to manage tasks efficiently")},
    {QT_TRANSLATE_NOOP("jv::IntroWindow", "Quick Actions"),
     QT_TRANSLATE_NOOP("jv::IntroWindow", "Manage Tasks easily with Quick Actions. Various "
                                          "actions can be made right away")},
    {QT_TRANSLATE_NOOP("jv::IntroWindow", "Subtasks"),
     QT_TRANSLATE_NOOP("jv::IntroWindow",
                       "Each task can have multiple subtasks to break down the workflow")},
    {QT_TRANSLATE_NOOP("jv::IntroWindow", "Smart Add"),
     QT_TRANSLATE_NOOP("jv::IntroWindow",
                       "Quickly add tasks with Quick Actions and text snippets")},
    {QT_TRANSLATE_NOOP("jv::IntroWindow", "and there's much more!"),
     QT_TRANSLATE_NOOP("jv::IntroWindow", "Start Jorvane and get things done for real!")},
};

} // namespace

IntroPages::Page IntroPages::page(int index)
{
    // An index out of range gives the nearest page: -1 gives the first, a too large one the last.
    return kPages[qBound(0, index, kLast)];
}

QString IntroPages::imageName(int index)
{
    // Image numbers do not simply follow the index: 0 to 3 give Intro1 to Intro4, 4 gives Intro3a,
    // and 5 to 7 give Intro5 to Intro7. Inserting a page means adjusting these ranges too.
    if (index == 4)
        return QStringLiteral("Intro3a");
    if (index >= 0 && index <= 3)
        return QStringLiteral("Intro%1").arg(index + 1);
    if (index >= 5 && index <= 7)
        return QStringLiteral("Intro%1").arg(index);
    // Index 8 and any index out of range, negative ones included, end here.
    return QStringLiteral("Intro8");
}

IntroPages::Buttons IntroPages::buttons(int page, bool isAuthorized, bool isFromMenu)
{
    Buttons buttons;
    buttons.leftActive = page != 0;
    buttons.rightActive = page != kLast;
    // The choose button is switched on only on the last page, and not when opened from the menu.
    if (page == kLast) {
        buttons.chooseShown = !isFromMenu;
        buttons.startShown = true;
    }
    if (isAuthorized)
        buttons.startShown = true;
    // Shown and active are separate: without authorization the last page shows the start button
    // inactive, while with it the button is shown and active on every page.
    buttons.startActive = isAuthorized;
    return buttons;
}

} // namespace jv
