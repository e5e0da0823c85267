#include "Appearance.h"

#include "AppDelegate.h"
#include "AppKeys.h"
#include "SystemAppearance.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QGuiApplication>
#include <QPalette>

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

void postRefreshes()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(QStringLiteral("RefreshListsNotification"));
    center.post(QStringLiteral("RefreshItemsNotification"));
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
         {&textColor, &rawTextColor, &subTextColor, &backgroundColor, &detailBackgroundColor,
          &buttonTintColor, &subBackgroundLiteColor, &subBackgroundDarkColor,
          &subBackgroundBorderColor, &highlightSectionTitleColor, &todayCircleColor,
          &todayNumberColor, &todayNumberNotSelectedColor, &notTodayCircleColor,
          &weekendHighlightColor, &currentItemColor})
        *colour = Qt::white;
    highlightTitleColor = Qt::red;
    titleFont = systemFont(15);
    detailFont = systemFont(11);
    menuFont = systemFont(16);
}

void Appearance::setup()
{
    const JVUser &user = JVUser::shared();
    titleFont = systemFont(user.integer(QStringLiteral("v3TitleFontSizeMac")));
    detailFont = systemFont(user.integer(QStringLiteral("v3DetailFontSizeMac")));
    menuFont = systemFont(user.integer(QStringLiteral("v3MenuFontSizeMac")));
    applySetting(int(Defaults::standard().integerForKey(AppKeys::ThemeMac)));
    applyColours();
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

bool Appearance::isDarkAppearance()
{
    return SystemAppearance::shared().isDark();
}

void Appearance::applyColours()
{
    const bool dark = m_currentTheme == 1;
    const QPalette palette = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette();
    subBackgroundLiteColor = dark ? grey(35) : grey(250);
    subBackgroundDarkColor = dark ? grey(39) : grey(243);
    subBackgroundBorderColor = dark ? grey(45) : grey(236);
    textColor = dark ? grey(233) : palette.color(QPalette::WindowText);
    subTextColor = dark ? grey(150) : palette.color(QPalette::PlaceholderText);
    rawTextColor = dark ? grey(233) : grey(33);
    backgroundColor = dark ? grey(30) : QColor(Qt::white);
    detailBackgroundColor = dark ? grey(33) : grey(236);
    todayCircleColor = dark ? grey(220, 0.9) : appColor;
    todayNumberColor = dark ? QColor(Qt::black) : QColor(Qt::white);
    todayNumberNotSelectedColor = dark ? QColor(185, 200, 255) : QColor(64, 128, 177);
    notTodayCircleColor = dark ? grey(70) : grey(230);
    weekendHighlightColor = dark ? grey(32) : grey(251);
    buttonTintColor = dark ? grey(139) : QColor(39, 69, 95);
    highlightTitleColor = QColor(230, 50, 30);
    highlightSectionTitleColor = dark ? grey(233) : appColor;
    currentItemColor = backgroundColor;
}

void Appearance::setTheme(int value)
{
    applySetting(value);
    Defaults::standard().setInteger(AppKeys::ThemeMac, value);
    applyColours();
    if (AppDelegate *app = AppDelegate::instance())
        app->reapplyAppearance();
    postRefreshes();
    NotificationCenter::defaultCenter().post(QStringLiteral("AppearanceChangedNotification"));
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
