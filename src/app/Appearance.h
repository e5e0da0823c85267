// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QFont>
#include <QMetaObject>
#include <QObject>
#include <QPalette>

namespace jv {

// The theme: a light or dark palette, three fonts whose sizes are settings, and whether panes
// use vibrancy. "themeMac" chooses: 0 light, 1 dark, 2 (and any other value) dark with
// vibrancy, 3 follow the desktop (`SystemAppearance`). Views read their colours here each time
// they draw. Main thread.
class Appearance : public QObject
{
    Q_OBJECT

public:
    static Appearance &sharedInstance();
    // Forgets the instance, so the next use sets up afresh (tests).
    static void reset();

    // Fixed accent colours.
    QColor appColor{39, 69, 95};
    QColor prevAppColor{124, 181, 229};

    QColor textColor, rawTextColor, subTextColor, backgroundColor, detailBackgroundColor,
        buttonTintColor, subBackgroundLiteColor, subBackgroundDarkColor, subBackgroundBorderColor,
        highlightTitleColor, highlightSectionTitleColor, todayCircleColor, todayNumberColor,
        todayNumberNotSelectedColor, notTodayCircleColor, weekendHighlightColor, currentItemColor;
    QFont titleFont, detailFont, menuFont;

    int currentTheme() const { return m_currentTheme; }
    void setCurrentTheme(int theme) { m_currentTheme = theme; }
    bool vibrancy() const { return m_vibrancy; }
    bool isFollowingSystem() const { return bool(m_observer); }

    // Chooses a theme setting: stores it, recolours, re-themes the open windows and posts
    // "RefreshListsNotification", "RefreshItemsNotification", "AppearanceChangedNotification".
    void setTheme(int value);
    // Sets every palette colour from `currentTheme()`.
    void applyColours();
    // The desktop switched between light and dark while the theme follows it.
    void systemAppearanceChanged();
    static bool isDarkAppearance();

    // The application's palette for a light or a dark theme: the desktop's own palette where it
    // is already of that lightness, else one made from the theme's colours. `applyColours` sets
    // it on the application (with a style that draws every control, scroll bars included, from
    // the palette), so dialogs, editors and scroll bars follow the theme too.
    static QPalette paletteFor(bool dark);
    // The desktop's palette as it was before the theme set one of its own.
    static QPalette systemPalette();
    static bool isDarkPalette(const QPalette &palette);

private:
    Appearance();
    void setup();
    void applySetting(int value);

    int m_currentTheme = 1;
    bool m_vibrancy = false;
    QMetaObject::Connection m_observer;
};

} // namespace jv
