// SPDX-License-Identifier: GPL-3.0-or-later

#include "Appearance.h"

#include "AppDelegate.h"
#include "AppKeys.h"
#include "ReadableStyle.h"
#include "SystemAppearance.h"
#include "itemstore/JVData.h"
#include "model/ColorUtils.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include "window/SymbolIcons.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace jv {

namespace {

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

QFont systemFont(qint64 size)
{
    QFont font = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                     ? QGuiApplication::font()
                     : QFont();
    font.setPointSize(int(size > 0 ? size : 13));
    return font;
}

// The desktop's palette and style name, kept when the theme first sets its own.
struct SystemLook
{
    bool saved = false;
    QPalette palette;
    QString styleName;
};

SystemLook &systemLook()
{
    static SystemLook look;
    return look;
}

bool isWidgetApplication()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QPalette darkPalette(const QPalette &system)
{
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, const QColor &active,
                                const QColor &disabled) {
        palette.setColor(QPalette::Active, role, active);
        palette.setColor(QPalette::Inactive, role, active);
        palette.setColor(QPalette::Disabled, role, disabled);
    };
    set(QPalette::Window, grey(42), grey(42));
    set(QPalette::WindowText, grey(233), grey(120));
    set(QPalette::Base, grey(30), grey(36));
    set(QPalette::AlternateBase, grey(36), grey(36));
    set(QPalette::Text, grey(233), grey(120));
    set(QPalette::PlaceholderText, grey(150), grey(110));
    set(QPalette::Button, grey(54), grey(46));
    set(QPalette::ButtonText, grey(233), grey(120));
    set(QPalette::BrightText, QColor(255, 120, 110), QColor(255, 120, 110));
    set(QPalette::Light, grey(78), grey(78));
    set(QPalette::Midlight, grey(64), grey(64));
    set(QPalette::Mid, grey(48), grey(48));
    set(QPalette::Dark, grey(24), grey(24));
    set(QPalette::Shadow, grey(8), grey(8));
    set(QPalette::ToolTipBase, grey(54), grey(54));
    set(QPalette::ToolTipText, grey(233), grey(233));
    set(QPalette::Link, QColor(110, 170, 255), QColor(110, 170, 255));
    set(QPalette::LinkVisited, QColor(180, 150, 255), QColor(180, 150, 255));
    // The desktop's accent where it is dark enough for light text on it.
    QColor highlight = system.color(QPalette::Active, QPalette::Highlight);
    if (!highlight.isValid() || highlight.lightness() > 150)
        highlight = QColor(42, 100, 170);
    set(QPalette::Highlight, highlight, grey(70));
    set(QPalette::HighlightedText, QColor(Qt::white), grey(160));
    return palette;
}

QPalette lightPalette()
{
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion ? fusion->standardPalette() : QPalette(grey(239), grey(239));
}

// Sets the palette of the chosen lightness on the application; where it is not the desktop's
// own, the Fusion style draws the controls, as the desktop's style may draw them from its own
// colours.
void applyApplicationPalette(bool dark)
{
    if (!isWidgetApplication())
        return;
    SystemLook &look = systemLook();
    if (!look.saved) {
        look.saved = true;
        look.palette = QGuiApplication::palette();
        look.styleName = QApplication::style() ? QApplication::style()->name() : QString();
    }
    const bool own = Appearance::isDarkPalette(look.palette) != dark;
    const QString wanted = own ? QStringLiteral("fusion") : look.styleName;
    // Drawn through ReadableStyle over the chosen one, so control states show in both themes.
    QStyle *current = QApplication::style();
    const auto *readable = qobject_cast<ReadableStyle *>(current);
    const QString currentName =
        readable ? readable->baseStyle()->name() : (current ? current->name() : QString());
    const QString name =
        !wanted.isEmpty() && currentName.compare(wanted, Qt::CaseInsensitive) != 0 ? wanted
                                                                                 : currentName;
    if (!readable || name != currentName) {
        if (QStyle *base = QStyleFactory::create(name))
            QApplication::setStyle(new ReadableStyle(base));
    }
    QApplication::setPalette(Appearance::paletteFor(dark));
    // Icons asked of the desktop theme by name fall back to the symbols in the new ink.
    SymbolIcons::install();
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
        instance().reset(new Appearance);
        instance()->setup();
    }
    return *instance();
}

void Appearance::reset()
{
    instance().reset();
}

Appearance::Appearance()
{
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
    return palette.color(QPalette::Window).lightness() < 128;
}

QPalette Appearance::systemPalette()
{
    const SystemLook &look = systemLook();
    if (look.saved)
        return look.palette;
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
               ? QGuiApplication::palette()
               : QPalette();
}

QPalette Appearance::paletteFor(bool dark)
{
    const QPalette system = systemPalette();
    if (isDarkPalette(system) == dark)
        return readablePalette(system);
    return readablePalette(dark ? darkPalette(system) : lightPalette());
}

QPalette Appearance::readablePalette(QPalette palette)
{
    constexpr double kText = 4.5;
    constexpr double kState = 3.0;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const auto fix = [&palette, group](QPalette::ColorRole text, QPalette::ColorRole ground) {
            palette.setColor(group, text,
                             withContrast(palette.color(group, text),
                                          palette.color(group, ground), kText));
        };
        fix(QPalette::Text, QPalette::Base);
        fix(QPalette::WindowText, QPalette::Window);
        fix(QPalette::ButtonText, QPalette::Button);
        fix(QPalette::PlaceholderText, QPalette::Base);
        fix(QPalette::ToolTipText, QPalette::ToolTipBase);
        fix(QPalette::Link, QPalette::Base);
        fix(QPalette::LinkVisited, QPalette::Base);

        // Styles shade a button's face from the button colour, lighter on a dark palette.
        const QColor button = isDarkPalette(palette)
                                  ? palette.color(group, QPalette::Button).lighter(130)
                                  : palette.color(group, QPalette::Button);
        const QColor base = palette.color(group, QPalette::Base);
        QColor highlight = palette.color(group, QPalette::Highlight);
        QColor highlighted = palette.color(group, QPalette::HighlightedText);
        const auto good = [&] {
            return contrastRatio(highlighted, highlight) >= kText &&
                   contrastRatio(highlight, button) >= kState &&
                   contrastRatio(highlight, base) >= kState;
        };
        if (!good()) {
            // White text on the accent made dark enough; where that sinks into a dark button
            // face, the accent made light with dark text on it.
            highlighted = QColor(Qt::white);
            highlight = withContrast(palette.color(group, QPalette::Highlight), highlighted, kText);
            if (!good()) {
                highlight =
                    withContrast(palette.color(group, QPalette::Highlight), button, kState);
                highlight = withContrast(highlight, base, kState);
                highlighted = contrastRatio(QColor(Qt::black), highlight) >=
                                      contrastRatio(QColor(Qt::white), highlight)
                                  ? QColor(Qt::black)
                                  : QColor(Qt::white);
            }
            palette.setColor(group, QPalette::Highlight, highlight);
            palette.setColor(group, QPalette::HighlightedText, highlighted);
        }
    }
    return palette;
}

bool Appearance::isDarkAppearance()
{
    return SystemAppearance::shared().isDark();
}

void Appearance::applyColours()
{
    const bool dark = m_currentTheme == 1;
    applyApplicationPalette(dark);
    const QPalette palette = paletteFor(dark);
    m_subBackgroundLiteColor = dark ? grey(35) : grey(250);
    m_subBackgroundDarkColor = dark ? grey(39) : grey(243);
    m_subBackgroundBorderColor = dark ? grey(45) : grey(236);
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
    m_currentItemColor = m_backgroundColor;
}

void Appearance::setTheme(int value)
{
    applySetting(value);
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
    const QString identifier = list && list->identifier ? *list->identifier : QString();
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
