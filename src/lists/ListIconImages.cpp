#include "ListIconImages.h"

#include "PickerResults.h"
#include "model/ListIcons.h"

#include <QIcon>
#include <QPainter>
#include <QStandardPaths>

namespace jv {

QPixmap ListIconImages::pixmap(int icon, const std::optional<QColor> &tint, int size)
{
    // The list icons are names of the icon theme the application ships with; a desktop with
    // another theme still finds them there.
    const QString theme = QString::fromLatin1(kListIconTheme);
    static const bool searched = [] {
        // Without a desktop's platform theme (offscreen, a bare window manager) Qt looks in its
        // resources only; the installed themes live in the data folders.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString &folder :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory)) {
            if (!paths.contains(folder))
                paths.append(folder);
        }
        QIcon::setThemeSearchPaths(paths);
        return true;
    }();
    Q_UNUSED(searched);
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(theme);
    else if (QIcon::themeName() != theme && QIcon::fallbackThemeName() != theme)
        QIcon::setFallbackThemeName(theme);
    const QIcon image = QIcon::fromTheme(listIconThemeName(icon),
                                         QIcon::fromTheme(QString::fromLatin1(kListIconFallback)));
    const QPixmap plain = image.pixmap(size, size);
    if (!tint || !tint->isValid() || !IconGrid::isTinted(icon))
        return plain;
    return tinted(plain, *tint);
}

QPixmap ListIconImages::tinted(const QPixmap &image, const QColor &color)
{
    if (image.isNull())
        return image;
    QPixmap copy = image;
    QPainter painter(&copy);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(copy.rect(), color);
    return copy;
}

} // namespace jv
