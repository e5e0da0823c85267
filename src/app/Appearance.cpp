// SPDX-License-Identifier: GPL-3.0-or-later

#include "Appearance.h"

#include "AppDelegate.h"
#include "AppKeys.h"
#include "SystemAppearance.h"
#include "itemstore/JVData.h"
#include "model/ColorUtils.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "theme/ApplicationPalette.h"

#include "window/SymbolIcons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QStyle>

#include <memory>

namespace jv {

namespace {

// Keeps one theme object at a time and turns the stored theme setting into the colours and fonts
// that views read. A setting first becomes a theme number, a vibrancy flag and, for 3, a
// connection to the desktop's switches; `applyColours()` then fills in the colours for that
// number. `setTheme()` and `systemAppearanceChanged()` both end by re-theming the windows and
// posting refreshes, in that order, so whoever redraws finds the new colours in place.
std::unique_ptr<Appearance> &instance()
{
    static std::unique_ptr<Appearance> appearance;
    return appearance;
}

QColor grey(int value, double alpha = 1.0)
{
    QColor colour(value, value, value);
    colour.setAlphaF(float(alpha));
    return colour;
}

// A size of 0 or less, as from a setting without a usable value, becomes 13 points. Without a GUI
// application the font is a default-constructed one, so the theme can also be used in a program
// without windows.
QFont systemFont(qint64 size)
{
    QFont font = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                     ? QGuiApplication::font()
                     : QFont();
    font.setPointSize(int(size > 0 ? size : 13));
    return font;
}

void postRefreshes()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(NotificationNames::RefreshLists);
    JVData::shared().viewState().announceItemsRefresh();
}

} // namespace

Appearance &Appearance::sharedInstance()
{
    if (!instance()) {
        // The object is stored before `setup()` runs, so code reached from there that asks for the
        // shared instance gets this one instead of building another.
        instance().reset(new Appearance);
        instance()->setup();
    }
    return *instance();
}

void Appearance::reset()
{
    // References from `sharedInstance()` dangle after this, so callers must fetch the instance
    // again.
    instance().reset();
}

Appearance::Appearance()
{
    // Placeholders until `setup()` runs. The two accent colours are absent because their member
    // initialisers hold their fixed values.
    for (QColor *colour :
         {&m_textColor, &m_rawTextColor, &m_subTextColor, &m_backgroundColor,
          &m_detailBackgroundColor, &m_buttonTintColor, &m_subBackgroundLiteColor,
          &m_subBackgroundDarkColor, &m_subBackgroundBorderColor, &m_highlightSectionTitleColor,
          &m_todayCircleColor, &m_todayNumberColor, &m_todayNumberNotSelectedColor,
          &m_notTodayCircleColor, &m_weekendHighlightColor, &m_currentItemColor})
        *colour = Qt::white;
    m_highlightTitleColor = Qt::red;
    m_titleFont = systemFont(15);
    m_detailFont = systemFont(11);
    m_menuFont = systemFont(16);
}

void Appearance::setup()
{
    const JVUser &user = JVUser::shared();
    m_titleFont = systemFont(user.integer(SettingsKey::v3TitleFontSizeMac));
    m_detailFont = systemFont(user.integer(SettingsKey::v3DetailFontSizeMac));
    m_menuFont = systemFont(user.integer(SettingsKey::v3MenuFontSizeMac));
    // Must come before `applyColours()`, which reads the theme number chosen here.
    applySetting(int(Defaults::standard().integerForKey(settingsKeyName(SettingsKey::themeMac))));
    applyColours();
}

void Appearance::setFonts(int title, int detail, int menu)
{
    m_titleFont = systemFont(title);
    m_detailFont = systemFont(detail);
    m_menuFont = systemFont(menu);
}

// The theme table; 3 also starts following the desktop.
void Appearance::applySetting(int value)
{
    // Dropping the old connection first keeps a repeated choice of 3 from connecting twice, and
    // lets any other choice stop following the desktop. Clearing it also makes
    // `isFollowingSystem()` false.
    if (m_observer) {
        QObject::disconnect(m_observer);
        m_observer = {};
    }
    switch (value) {
    case 0:
        m_currentTheme = 0;
        m_vibrancy = true;
        break;
    case 1:
        m_currentTheme = 1;
        m_vibrancy = false;
        break;
    case 3:
        m_currentTheme = isDarkAppearance() ? 1 : 0;
        m_vibrancy = true;
        m_observer = connect(&SystemAppearance::shared(), &SystemAppearance::changed, this,
                             &Appearance::systemAppearanceChanged);
        break;
    default:
        m_currentTheme = 1;
        m_vibrancy = true;
        break;
    }
}

bool Appearance::isDarkPalette(const QPalette &palette)
{
    return ApplicationPalette::isDark(palette);
}

QPalette Appearance::systemPalette()
{
    return ApplicationPalette::system();
}

QPalette Appearance::paletteFor(bool dark)
{
    return ApplicationPalette::forLightness(dark);
}

QPalette Appearance::readablePalette(QPalette palette)
{
    return ApplicationPalette::readable(std::move(palette));
}

bool Appearance::isDarkAppearance()
{
    return SystemAppearance::shared().isDark();
}

void Appearance::applyColours()
{
    // Every number other than 1 gets the light colours.
    const bool dark = m_currentTheme == 1;
    ApplicationPalette::apply(dark);
    // Icons asked of the desktop theme by name fall back to the symbols in the new ink.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        SymbolIcons::install();
    const QPalette palette = paletteFor(dark);
    m_subBackgroundLiteColor = dark ? grey(35) : grey(250);
    m_subBackgroundDarkColor = dark ? grey(39) : grey(243);
    m_subBackgroundBorderColor = dark ? grey(45) : grey(236);
    // The light theme takes this ink from the palette, while `m_rawTextColor` below is a fixed
    // grey of 33; in the dark theme both are 233.
    m_textColor = dark ? grey(233) : palette.color(QPalette::WindowText);
    m_subTextColor = dark ? grey(150) : palette.color(QPalette::PlaceholderText);
    m_rawTextColor = dark ? grey(233) : grey(33);
    m_backgroundColor = dark ? grey(30) : QColor(Qt::white);
    m_detailBackgroundColor = dark ? grey(33) : grey(236);
    m_todayCircleColor = dark ? grey(220, 0.9) : m_appColor;
    m_todayNumberColor = dark ? QColor(Qt::black) : QColor(Qt::white);
    m_todayNumberNotSelectedColor = dark ? QColor(185, 200, 255) : QColor(64, 128, 177);
    m_notTodayCircleColor = dark ? grey(70) : grey(230);
    m_weekendHighlightColor = dark ? grey(32) : grey(251);
    m_buttonTintColor = dark ? grey(139) : QColor(39, 69, 95);
    m_highlightTitleColor = QColor(230, 50, 30);
    m_highlightSectionTitleColor = dark ? grey(233) : m_appColor;
    // A copy of the background, so it has to follow that assignment.
    m_currentItemColor = m_backgroundColor;
}

void Appearance::setTheme(int value)
{
    applySetting(value);
    // The setting is stored as chosen, not as resolved: 3 stays 3, even though `currentTheme()` is
    // then 0 or 1.
    Defaults::standard().setInteger(settingsKeyName(SettingsKey::themeMac), value);
    applyColours();
    if (AppDelegate *app = AppDelegate::instance())
        app->reapplyAppearance();
    postRefreshes();
    NotificationCenter::defaultCenter().post(NotificationNames::AppearanceChanged);
}

void Appearance::systemAppearanceChanged()
{
    const std::optional<List> &list = JVData::shared().currentList();
    // Copied before the windows are re-themed and the lists refreshed, because the current list
    // may change on the way; the copy is what gets selected again at the end. Empty when no list
    // is current, and then nothing is selected.
    const QString identifier = list && list->identifier ? *list->identifier : QString();
    // Sets the theme directly instead of through `applySetting()`, so the connection that
    // delivered this call stays and the stored setting remains 3.
    m_currentTheme = isDarkAppearance() ? 1 : 0;
    m_vibrancy = true;
    applyColours();
    AppDelegate *app = AppDelegate::instance();
    if (app)
        app->reapplyAppearance();
    postRefreshes();
    if (app && !identifier.isEmpty())
        app->selectListWithIdentifier(identifier);
}

} // namespace jv
