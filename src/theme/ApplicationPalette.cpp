// SPDX-License-Identifier: GPL-3.0-or-later

#include "ApplicationPalette.h"

#include "ReadableStyle.h"
#include "model/ColorUtils.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

namespace jv::ApplicationPalette {

namespace {

// Chooses and sets the application's colours for a light or dark look. apply first keeps the
// desktop's palette and style name, then picks the style and sets the palette from forLightness,
// which takes the desktop's own colours or a made palette and passes either through readable. The
// kept look is shared state that system and later calls build on, so it must be taken before the
// first change.
QColor grey(int value, double alpha = 1.0)
{
    QColor colour(value, value, value);
    colour.setAlphaF(float(alpha));
    return colour;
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
    // One instance for the whole process; `saved` goes from false to true once and is not reset.
    static SystemLook look;
    return look;
}

bool isWidgetApplication()
{
    // False also while no application object exists, as qobject_cast of null gives null.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

QPalette darkPalette(const QPalette &system)
{
    QPalette palette;
    // Inactive gets the active colour, so a window does not change its look when it loses focus.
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
    // Lightness runs from 0 to 255 and is the mean of the largest and smallest channel. An accent
    // of (61, 174, 233) has 147 and is kept; (120, 190, 255) has 187 and gives way to the fixed
    // blue.
    if (!highlight.isValid() || highlight.lightness() > 150)
        highlight = QColor(42, 100, 170);
    set(QPalette::Highlight, highlight, grey(70));
    set(QPalette::HighlightedText, QColor(Qt::white), grey(160));
    return palette;
}

QPalette lightPalette()
{
    // The factory hands over ownership, so the style is freed here once its palette has been
    // copied out. If Fusion cannot be made, a palette is derived from a light grey.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion ? fusion->standardPalette() : QPalette(grey(239), grey(239));
}

// Sets the palette of the chosen lightness on the application; where it is not the desktop's
// own, the Fusion style draws the controls, as the desktop's style may draw them from its own
// colours.
void applyPalette(bool dark)
{
    if (!isWidgetApplication())
        return;
    SystemLook &look = systemLook();
    // Taken on the first call only. On a later call the application's palette is already the one
    // set below, and saving that would lose the desktop's.
    if (!look.saved) {
        look.saved = true;
        look.palette = QGuiApplication::palette();
        look.styleName = QApplication::style() ? QApplication::style()->name() : QString();
    }
    // True when the wanted lightness differs from the desktop's: a dark desktop with `dark` false
    // draws with Fusion, and going back to dark asks for the saved style name again.
    const bool own = isDark(look.palette) != dark;
    const QString wanted = own ? QStringLiteral("fusion") : look.styleName;
    // Drawn through ReadableStyle over the chosen one, so control states show in both themes.
    QStyle *current = QApplication::style();
    const auto *readable = qobject_cast<ReadableStyle *>(current);
    // The name is read from beneath the ReadableStyle wrapper, since it is the base style that is
    // compared and recreated.
    const QString currentName =
        readable ? readable->baseStyle()->name() : (current ? current->name() : QString());
    const QString name = !wanted.isEmpty() && currentName.compare(wanted, Qt::CaseInsensitive) != 0
                             ? wanted
                             : currentName;
    // A new style is made only when the wrapper is missing or its base has to change. setStyle
    // takes ownership and deletes the style it replaces, so `current` and `readable` must not be
    // used after it.
    if (!readable || name != currentName) {
        if (QStyle *base = QStyleFactory::create(name))
            QApplication::setStyle(new ReadableStyle(base));
    }
    // Set after the style, because Qt may reset the application palette when the style changes.
    QApplication::setPalette(forLightness(dark));
}

} // namespace

bool isDark(const QPalette &palette)
{
    // On the 0 to 255 scale 127 is dark and 128 is light.
    return palette.color(QPalette::Window).lightness() < 128;
}

QPalette system()
{
    const SystemLook &look = systemLook();
    if (look.saved)
        return look.palette;
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
               ? QGuiApplication::palette()
               : QPalette();
}

QPalette forLightness(bool dark)
{
    // Starts from the saved desktop palette, not the one now set, so switching back and forth does
    // not pile up adjustments.
    const QPalette desktop = system();
    if (isDark(desktop) == dark)
        return readable(desktop);
    return readable(dark ? darkPalette(desktop) : lightPalette());
}

QPalette readable(QPalette palette)
{
    constexpr double kText = 4.5;
    constexpr double kState = 3.0;
    // The disabled group is left as it is; its dimmer text is not held to these ratios.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const auto fix = [&palette, group](QPalette::ColorRole text, QPalette::ColorRole ground) {
            palette.setColor(
                group, text,
                withContrast(palette.color(group, text), palette.color(group, ground), kText));
        };
        fix(QPalette::Text, QPalette::Base);
        fix(QPalette::WindowText, QPalette::Window);
        fix(QPalette::ButtonText, QPalette::Button);
        fix(QPalette::PlaceholderText, QPalette::Base);
        fix(QPalette::ToolTipText, QPalette::ToolTipBase);
        fix(QPalette::Link, QPalette::Base);
        fix(QPalette::LinkVisited, QPalette::Base);

        // Styles shade a button's face from the button colour, lighter on a dark palette.
        const QColor button = isDark(palette) ? palette.color(group, QPalette::Button).lighter(130)
                                              : palette.color(group, QPalette::Button);
        const QColor base = palette.color(group, QPalette::Base);
        QColor highlight = palette.color(group, QPalette::Highlight);
        QColor highlighted = palette.color(group, QPalette::HighlightedText);
        // Captures by reference, so each call judges the colours as they stand at that moment.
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
            // By the WCAG formula the fallback accent (42, 100, 170) carries white text at about
            // 6:1, but reaches only about 1.6:1 against a dark button face of grey 70, so it is
            // lightened. Once it stands at 3:1 there, black text has about 6.7:1 and white about
            // 3.1:1, and black is taken.
            if (!good()) {
                highlight = withContrast(palette.color(group, QPalette::Highlight), button, kState);
                highlight = withContrast(highlight, base, kState);
                highlighted = contrastRatio(QColor(Qt::black), highlight) >=
                                      contrastRatio(QColor(Qt::white), highlight)
                                  ? QColor(Qt::black)
                                  : QColor(Qt::white);
            }
            // Reached only for a pair that failed the test, so a desktop selection that is already
            // readable stays untouched.
            palette.setColor(group, QPalette::Highlight, highlight);
            palette.setColor(group, QPalette::HighlightedText, highlighted);
        }
    }
    return palette;
}

void apply(bool dark)
{
    applyPalette(dark);
}

} // namespace jv::ApplicationPalette
