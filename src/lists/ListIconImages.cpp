#include "ListIconImages.h"

#include "PickerResults.h"
#include "model/ListIcons.h"

#include <QIcon>
#include <QPainter>

namespace jv {

QPixmap ListIconImages::pixmap(int icon, const std::optional<QColor> &tint, int size)
{
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(QString::fromLatin1(kListIconTheme));
    const QIcon image = QIcon::fromTheme(
        listIconThemeName(icon), QIcon::fromTheme(QString::fromLatin1(kListIconFallback)));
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
