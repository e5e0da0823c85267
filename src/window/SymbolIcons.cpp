// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SymbolIcons.h"

#include "model/ListIcons.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>

// Outside any namespace, as the resource system requires.
static void initSymbolResources()
{
    // Registers the icon data compiled into the program. Where resources come in through a static
    // library, the linker may drop their automatic registration, and lookups under ":/" would then
    // find no files.
    Q_INIT_RESOURCE(symbols);
    Q_INIT_RESOURCE(symbols_light);
}

namespace jv {

namespace {

// Direct lookups read this folder on light and dark palettes alike, because render() puts the ink
// on afterwards.
const QString kFolder = QStringLiteral(":/symbols");
// The same files in a light ink, for lookups through the desktop theme on a dark palette.
const QString kLightFolder = QStringLiteral(":/symbols-light");

// Light text means a dark palette: white text has lightness 255 and gives true, black has 0 and
// gives false. Without a QGuiApplication there is no palette to ask, and the answer is false.
bool isDarkPalette()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) &&
           QGuiApplication::palette().color(QPalette::WindowText).lightness() > 128;
}

QString fileOf(const QString &name)
{
    return kFolder + QLatin1Char('/') + name + QStringLiteral(".svg");
}

// A bundled file as drawn by Qt's SVG image plugin, and whether it is a one-colour symbol (drawn
// in currentColor).
struct Symbol
{
    // Stays null for a name that is not bundled; symbolOf() tests for that.
    QIcon image;
    bool monochrome = true;
};

// Loads a symbol on its first request and keeps it in a table for the life of the process. The
// returned pointer leads into that table, so use it before looking up another name: an insert may
// move the entries.
const Symbol *symbolOf(const QString &name)
{
    static QHash<QString, Symbol> symbols;
    auto found = symbols.constFind(name);
    if (found == symbols.cend()) {
        Symbol symbol;
        QFile file(fileOf(name));
        // A name with a slash would reach into another folder, so it counts as not bundled.
        if (!name.contains(QLatin1Char('/')) && file.open(QIODevice::ReadOnly)) {
            symbol.monochrome = file.readAll().contains("currentColor");
            symbol.image = QIcon(fileOf(name));
        }
        // Misses are stored too, with a null image, so the file system is asked once per name.
        found = symbols.insert(name, symbol);
    }
    return found->image.isNull() ? nullptr : &*found;
}

// Reads the palette at each call, which is what lets an existing icon follow a palette change.
QColor inkFor(QIcon::Mode mode)
{
    const QPalette palette = QGuiApplication::palette();
    switch (mode) {
    case QIcon::Disabled:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case QIcon::Selected:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case QIcon::Normal:
    case QIcon::Active:
        break;
    }
    return palette.color(QPalette::Active, QPalette::WindowText);
}

QPixmap render(const Symbol &symbol, const QSize &size, qreal scale, const QColor &ink)
{
    // The pixmap is sized in device pixels: 16x16 at scale 1.5 gives 24x24. With the ratio set
    // before the painter starts, the drawing below still uses 16x16 coordinates.
    QPixmap pixmap(size * scale);
    pixmap.setDevicePixelRatio(scale);
    // A new pixmap has undefined contents, and the recolouring below relies on the alpha being
    // zero where nothing is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    symbol.image.paint(&painter, QRect(QPoint(0, 0), size));
    if (symbol.monochrome && ink.isValid()) {
        // SourceIn replaces the colour and keeps the coverage: a pixel the symbol half covers
        // becomes half-transparent ink, so smooth edges survive.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), ink);
    }
    return pixmap;
}

// Draws a bundled symbol in the palette's colour of the mode at the time it is painted, so an
// icon set once follows a later change between light and dark.
class SymbolEngine : public QIconEngine
{
public:
    explicit SymbolEngine(QString name)
        : m_name(std::move(name))
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Rendering at the target's pixel ratio keeps the symbol sharp on a scaled screen.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        const Symbol *symbol = symbolOf(m_name);
        if (!symbol || size.isEmpty())
            return {};
        const QColor ink = inkFor(mode);
        // Black ink at 16x16 and scale 2 gives "16x16@2/4278190080". With the ink in the key, a
        // palette change misses the old entries and renders anew.
        const QString key = QStringLiteral("%1x%2@%3/%4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(scale)
                                .arg(ink.rgba());
        auto found = m_cache.constFind(key);
        if (found != m_cache.cend())
            return *found;
        // Keeps the cache small when sizes or palettes change often: once it holds 17 pixmaps, the
        // next new one empties it first.
        if (m_cache.size() > 16)
            m_cache.clear();
        return *m_cache.insert(key, render(*symbol, size, scale, ink));
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(64, 64)};
    }
    QString key() const override { return QStringLiteral("jorvane-symbol"); }
    // The copy starts with an empty cache and fills it as it is painted.
    QIconEngine *clone() const override { return new SymbolEngine(m_name); }
    QString iconName() override { return m_name; }
    bool isNull() override { return symbolOf(m_name) == nullptr; }

private:
    QString m_name;
    QHash<QString, QPixmap> m_cache;
};

} // namespace

void SymbolIcons::install()
{
    // The initialiser of a local static runs once, so repeated calls register the resources a
    // single time.
    static const bool initialised = [] {
        initSymbolResources();
        return true;
    }();
    Q_UNUSED(initialised);
    // The bundle in the ink of the palette's text; icons already made by name load again from
    // the new folder when the search path changes.
    const QString wanted = isDarkPalette() ? kLightFolder : kFolder;
    const QString other = wanted == kFolder ? kLightFolder : kFolder;
    QStringList paths = QIcon::fallbackSearchPaths();
    // Stops early when the path is already right, so the frequent calls from the other functions
    // do not reset the search path.
    if (paths.contains(wanted) && !paths.contains(other))
        return;
    // The two folders hold the same names, so the one in the wrong ink has to go. Other search
    // paths keep their order.
    paths.removeAll(other);
    if (!paths.contains(wanted))
        paths.append(wanted);
    QIcon::setFallbackSearchPaths(paths);
}

bool SymbolIcons::has(const QString &name)
{
    install();
    return !name.isEmpty() && symbolOf(name) != nullptr;
}

QStringList SymbolIcons::names()
{
    install();
    QStringList names;
    const QStringList files = QDir(kFolder).entryList({QStringLiteral("*.svg")}, QDir::Files);
    for (const QString &file : files)
        names.append(file.chopped(4));
    return names;
}

QString SymbolIcons::listIconName(int icon)
{
    const QString name = listIconThemeName(icon);
    return has(name) ? name : QString::fromLatin1(kListIconFallback);
}

QIcon SymbolIcons::icon(const QString &name)
{
    // The QIcon takes ownership of the engine.
    if (has(name))
        return QIcon(new SymbolEngine(name));
    return QIcon::fromTheme(name);
}

QPixmap SymbolIcons::pixmap(const QString &name, int size, const QColor &tint)
{
    install();
    const Symbol *symbol = symbolOf(name);
    if (!symbol) {
        QPixmap themed = QIcon::fromTheme(name).pixmap(size, size);
        if (tint.isValid() && !themed.isNull()) {
            QPainter painter(&themed);
            // SourceAtop tints what the theme icon has drawn and leaves its transparent parts
            // alone. Here an icon of several colours is tinted as well, unlike a bundled one in
            // render().
            painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            painter.fillRect(themed.rect(), tint);
        }
        return themed;
    }
    return render(*symbol, QSize(size, size), 1.0, tint.isValid() ? tint : inkFor(QIcon::Normal));
}

} // namespace jv
