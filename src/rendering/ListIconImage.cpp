// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListIconImage.h"

#include "model/ListIcons.h"

namespace jv {

namespace {

// Resolves an icon number to a name and then to a theme icon, flagging as symbols only names
// outside the program's own set. The circle flag depends on the number alone.
bool isOwnImage(const QString &name)
{
    return name == QLatin1String("CheckOn") || name == QLatin1String("ListIconBasic") ||
           name == QLatin1String("ListIconAll") || name == QLatin1String("ListIconAll2");
}

QIcon themeIcon(const QString &imageName)
{
    return QIcon::fromTheme(listIconThemeName(imageName));
}

} // namespace

ListIconImage ListIconImage::forIcon(int icon)
{
    ListIconImage result;
    result.isCircleIcon = icon < 200;
    const QString name = listIconImageName(icon, true);
    if (!isOwnImage(name)) {
        const QIcon symbol = themeIcon(name);
        // A null icon means the theme lacks the name; the basic icon then stands in with
        // `isSymbol` still false.
        if (!symbol.isNull()) {
            result.image = symbol;
            result.isSymbol = true;
            return result;
        }
        result.image = themeIcon(QStringLiteral("ListIconBasic"));
        return result;
    }
    result.image = themeIcon(name);
    return result;
}

} // namespace jv
