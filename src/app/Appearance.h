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
    const QColor &appColor() const { return m_appColor; }
    const QColor &prevAppColor() const { return m_prevAppColor; }

    // The palette colours of the current theme (`applyColours`) and the fonts of the settings.
    const QColor &textColor() const { return m_textColor; }
    const QColor &rawTextColor() const { return m_rawTextColor; }
    const QColor &subTextColor() const { return m_subTextColor; }
    const QColor &backgroundColor() const { return m_backgroundColor; }
    const QColor &detailBackgroundColor() const { return m_detailBackgroundColor; }
    const QColor &buttonTintColor() const { return m_buttonTintColor; }
    const QColor &subBackgroundLiteColor() const { return m_subBackgroundLiteColor; }
    const QColor &subBackgroundDarkColor() const { return m_subBackgroundDarkColor; }
    const QColor &subBackgroundBorderColor() const { return m_subBackgroundBorderColor; }
    const QColor &highlightTitleColor() const { return m_highlightTitleColor; }
    const QColor &highlightSectionTitleColor() const { return m_highlightSectionTitleColor; }
    const QColor &todayCircleColor() const { return m_todayCircleColor; }
    const QColor &todayNumberColor() const { return m_todayNumberColor; }
    const QColor &todayNumberNotSelectedColor() const { return m_todayNumberNotSelectedColor; }
    const QColor &notTodayCircleColor() const { return m_notTodayCircleColor; }
    const QColor &weekendHighlightColor() const { return m_weekendHighlightColor; }
    const QColor &currentItemColor() const { return m_currentItemColor; }
    const QFont &titleFont() const { return m_titleFont; }
    const QFont &detailFont() const { return m_detailFont; }
    const QFont &menuFont() const { return m_menuFont; }

    int currentTheme() const { return m_currentTheme; }
    void setCurrentTheme(int theme) { m_currentTheme = theme; }
    bool vibrancy() const { return m_vibrancy; }
    bool isFollowingSystem() const { return bool(m_observer); }

    // Chooses a theme setting: stores it, recolours, re-themes the open windows and posts
    // "RefreshListsNotification", "RefreshItemsNotification", "AppearanceChangedNotification".
    void setTheme(int value);
    // The fonts of task titles, details and menus, in points (the settings' sizes).
    void setFonts(int title, int detail, int menu);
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
    // A palette with its pairs made readable, the desktop's included: every text role at least
    // 4.5:1 against the background it is drawn on, the selection (which also marks a selected
    // segment) 3:1 against the button face and the base beside it, and its text 4.5:1 on it.
    // Colours that reach that already are kept.
    static QPalette readablePalette(QPalette palette);
    // The desktop's palette as it was before the theme set one of its own.
    static QPalette systemPalette();
    static bool isDarkPalette(const QPalette &palette);

private:
    Appearance();
    void setup();
    void applySetting(int value);

    QColor m_appColor{39, 69, 95};
    QColor m_prevAppColor{124, 181, 229};
    QColor m_textColor, m_rawTextColor, m_subTextColor, m_backgroundColor, m_detailBackgroundColor,
        m_buttonTintColor, m_subBackgroundLiteColor, m_subBackgroundDarkColor,
        m_subBackgroundBorderColor, m_highlightTitleColor, m_highlightSectionTitleColor,
        m_todayCircleColor, m_todayNumberColor, m_todayNumberNotSelectedColor,
        m_notTodayCircleColor, m_weekendHighlightColor, m_currentItemColor;
    QFont m_titleFont, m_detailFont, m_menuFont;
    int m_currentTheme = 1;
    bool m_vibrancy = false;
    QMetaObject::Connection m_observer;
};

} // namespace jv
