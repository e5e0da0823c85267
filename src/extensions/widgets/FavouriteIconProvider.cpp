// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/FavouriteIconProvider.h"

#include "model/ListIcons.h"

#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QUrl>

// Outside any namespace, as the resource system requires.
static void initFavouriteSymbols()
{
    // Resources compiled into a static library are not registered on their own when nothing refers
    // to them, and the symbol files would then fail to open.
    Q_INIT_RESOURCE(symbols);
}

namespace jv {

FavouriteIconProvider::FavouriteIconProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
    initFavouriteSymbols();
}

QString FavouriteIconProvider::source(const QString &imageName, const QColor &color)
{
    return QStringLiteral("image://") + QLatin1String(kName) + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(imageName)) + QLatin1Char('/') +
           color.name(QColor::HexRgb).mid(1);
}

QImage FavouriteIconProvider::image(const QString &imageName, const QColor &color,
                                    const QSize &size)
{
    // This function is static and can run before any provider has been constructed, so it
    // registers the symbols itself.
    initFavouriteSymbols();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Image names are symbol names ("cart", "list.bullet"): nothing that could leave the folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._-]{1,80}$"));
    // An empty name, one with a slash or one that is too long gives a transparent picture of the
    // requested size, not a null image.
    if (!plain.match(imageName).hasMatch())
        return image;
    const QString themeName = listIconThemeName(imageName);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFile file(QStringLiteral(":/symbols/") + themeName + QStringLiteral(".svg"));
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray svg = file.readAll();
        // The colour is put into the SVG text before it is parsed, so only shapes that use
        // currentColor follow it.
        svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
        QSvgRenderer renderer(svg);
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(image.rect()));
        return image;
    }
    const QIcon icon = QIcon::fromTheme(themeName);
    if (icon.isNull())
        return image;
    icon.paint(&painter, image.rect());
    // SourceIn keeps the alpha of the icon just painted and replaces its colours, so the fill
    // tints the shape and not the whole square.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

QImage FavouriteIconProvider::requestImage(const QString &id, QSize *size,
                                           const QSize &requestedSize)
{
    const QSize target =
        requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(60, 60);
    if (size)
        *size = target;
    // The last slash divides name from colour. Without a slash the whole id is the name, and the
    // colour stays black, as it does when the text after the slash is no valid colour.
    const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
    const QString name =
        QUrl::fromPercentEncoding(slash < 0 ? id.toUtf8() : id.left(slash).toUtf8());
    QColor color(Qt::black);
    if (slash >= 0) {
        const QColor given(QLatin1Char('#') + id.mid(slash + 1));
        if (given.isValid())
            color = given;
    }
    return image(name, color, target);
}

} // namespace jv
