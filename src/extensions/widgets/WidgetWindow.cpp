// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetWindow.h"

#include "extensions/widgets/BoardWidgetProvider.h"
#include "extensions/widgets/FavoritesWidgetProvider.h"
#include "extensions/widgets/FavouriteIconProvider.h"
#include "extensions/widgets/ListWidgetProvider.h"
#include "extensions/widgets/NextWidgetProvider.h"
#include "extensions/widgets/WidgetBundle.h"
#include "extensions/widgets/WidgetIconProvider.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLoggingCategory>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

// Shows one widget as a frameless window: the configured kind picks a QML view, `showLayout` hands
// that view its data, and the view's signals come back through slots that add the widget's id and
// pass them on. The window does not fetch or change tasks itself; requests leave as signals for
// its owner. What it does handle itself is dragging, which ends by saving the configuration, and
// the PNG export. The windows share one QML engine, created with the first of them.
Q_LOGGING_CATEGORY(lcWidgetShown, "jorvane.widgets.shown")

static void initWidgetResources()
{
    // Q_INIT_RESOURCE declares functions of the global namespace, so this helper has to stay
    // outside `jv`.
    Q_INIT_RESOURCE(widgets);
    Q_INIT_RESOURCE(symbols);
}

namespace jv {

namespace {

// One QML engine for every widget window of the process: each view's component is compiled
// once and the image providers serve all windows. The views are small flat drawings, so the
// scene graph draws them in software: a GL stack (llvmpipe on a desktop without a GPU driver,
// or under Xvfb) costs tens of MB and a thread per core for no gain here. The engine lives as
// long as the application object.
QQmlEngine *sharedEngine()
{
    // A QPointer rather than a plain pointer: the engine is a child of the application object and
    // is deleted with it. The pointer then reads null, and a later application object in the same
    // process gets a new engine instead of a dangling one.
    static QPointer<QQmlEngine> engine;
    if (!engine) {
        initWidgetResources();
        // The graphics API has to be chosen before the first Qt Quick scene graph starts; a window
        // created earlier would fix the choice. Doing it here puts it ahead of the constructor of
        // the first widget window, which needs this engine for its base class.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        engine = new QQmlEngine(QCoreApplication::instance());
        // The engine takes ownership of its image providers, so nothing here deletes them.
        engine->addImageProvider(QString::fromLatin1(WidgetIconProvider::kName),
                                 new WidgetIconProvider);
        engine->addImageProvider(QString::fromLatin1(FavouriteIconProvider::kName),
                                 new FavouriteIconProvider);
    }
    return engine;
}

} // namespace

WidgetWindow::WidgetWindow(WidgetConfig config, QWidget *parent)
    : QQuickWidget(sharedEngine(), parent)
    , m_config(std::move(config))
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // The translucent window and the transparent clear colour belong together: without either one,
    // the areas the QML view leaves unpainted would be filled instead of showing the desktop.
    setAttribute(Qt::WA_TranslucentBackground);
    setClearColor(Qt::transparent);
    setResizeMode(QQuickWidget::SizeRootObjectToView);
    setFixedSize(WidgetConfigs::familySize(m_config.family));
    // Reads `m_config.kind`, so it has to follow the member's initialisation. The resize mode set
    // above makes the root object take the fixed size of the family.
    loadView();
    if (!m_config.geometry.topLeft().isNull())
        move(m_config.geometry.topLeft());
}

// Picks the QML file for the configured kind and connects the signals that view has. The sources
// are local resources and load at once, so `rootObject()` can be asked right after `setSource`; it
// is null when the QML fails to load, and the window then stays without a view. Called again after
// a change of kind, it replaces the old root object, whose connections go with it.
void WidgetWindow::loadView()
{
    // The board and Next widgets: drawn from their layouts, with the list widgets' signals.
    if (m_config.kind == BoardWidgetProvider::kKind || m_config.kind == NextWidgetProvider::kKind) {
        m_list = false;
        setSource(QUrl(m_config.kind == BoardWidgetProvider::kKind
                           ? QStringLiteral("qrc:/qml/widgets/BoardWidget.qml")
                           : QStringLiteral("qrc:/qml/widgets/NextWidget.qml")));
        if (QQuickItem *root = rootObject()) {
            // The signals are declared in QML and have no C++ member to point to, hence the
            // string-based connections. A changed name or parameter list shows up as a warning at
            // run time, not as a build error.
            connect(root, SIGNAL(openUrl(QString)), this, SLOT(onOpenUrl(QString)));
            connect(root, SIGNAL(completeTask(QString)), this, SLOT(onCompleteTask(QString)));
            connect(root, SIGNAL(refresh()), this, SLOT(onRefresh()));
        }
        return;
    }
    // Set before the favourites check, so `isListWidget()` is up to date on both of the remaining
    // paths.
    m_list = ListWidgetProvider::sizeForKind(m_config.kind).has_value();
    // The favourites widgets: their buttons open addresses.
    if (FavoritesWidgetProvider::sizeForKind(m_config.kind)) {
        setSource(QUrl(QStringLiteral("qrc:/qml/widgets/FavoritesWidget.qml")));
        if (QQuickItem *root = rootObject())
            connect(root, SIGNAL(openUrl(QString)), this, SLOT(onOpenUrl(QString)));
        return;
    }
    // The list widgets (a kind the host does not know never gets a window).
    setSource(QUrl(QStringLiteral("qrc:/qml/widgets/ListWidget.qml")));
    QQuickItem *root = rootObject();
    if (!root)
        return;
    connect(root, SIGNAL(openUrl(QString)), this, SLOT(onOpenUrl(QString)));
    connect(root, SIGNAL(completeTask(QString)), this, SLOT(onCompleteTask(QString)));
    connect(root, SIGNAL(refresh()), this, SLOT(onRefresh()));
}

void WidgetWindow::onOpenUrl(const QString &url)
{
    // Strict parsing refuses what the tolerant mode would repair, such as a "%" without two hex
    // digits after it. Such an address is dropped without a signal.
    const QUrl parsed(url, QUrl::StrictMode);
    if (parsed.isValid() && !url.isEmpty())
        emit openUrlRequested(parsed);
}

void WidgetWindow::onCompleteTask(const QString &itemIdentifier)
{
    emit completeRequested(m_config.id, itemIdentifier);
}

void WidgetWindow::onRefresh()
{
    emit refreshRequested(m_config.id);
}

// Takes over a changed configuration. The kinds are compared before `m_config` is overwritten, and
// the view is loaded afterwards because `loadView` reads the new value. A new view starts without
// data until the next `showLayout`. The window is not moved to the new geometry.
void WidgetWindow::setConfig(const WidgetConfig &config)
{
    const bool kindChanged = config.kind != m_config.kind;
    m_config = config;
    setFixedSize(WidgetConfigs::familySize(m_config.family));
    if (kindChanged)
        loadView();
}

namespace {

// The titles of the rows of a layout (every map with an identifier and a title), in order.
void collectRowTitles(const QVariant &value, QStringList &titles)
{
    // Walks the layout depth first, a map's own title before those nested in it. Lists keep their
    // order, while a map's children come in the order of their keys, as QVariantMap is sorted.
    // Values of other types end the walk.
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        if (map.contains(QLatin1String("identifier")) && map.contains(QLatin1String("title")))
            titles.append(map.value(QLatin1String("title")).toString());
        for (const QVariant &child : map)
            collectRowTitles(child, titles);
    } else if (value.typeId() == QMetaType::QVariantList) {
        for (const QVariant &child : value.toList())
            collectRowTitles(child, titles);
    }
}

} // namespace

void WidgetWindow::showLayout(const QVariantMap &layout)
{
    // What the widget shows, for a look from outside (QT_LOGGING_RULES).
    if (lcWidgetShown().isDebugEnabled()) {
        QStringList titles;
        collectRowTitles(layout, titles);
        // The count of the items left out ("7 More", "+7"), in the footer or below the rows.
        QVariantMap more = layout.value(QStringLiteral("more")).toMap();
        // Absent keys give empty maps along the whole chain, so a layout with neither place ends
        // in an empty text.
        if (more.isEmpty())
            more = layout.value(QStringLiteral("footer"))
                       .toMap()
                       .value(QStringLiteral("more"))
                       .toMap();
        const QString moreText = more.value(QStringLiteral("text")).toString();
        qCDebug(lcWidgetShown, "widget %s shows %s: %s%s", qPrintable(m_config.id),
                qPrintable(layout.value(QStringLiteral("layout")).toString()),
                qPrintable(titles.join(QLatin1String(" | "))),
                moreText.isEmpty() ? "" : qPrintable(QStringLiteral("; more ") + moreText));
    }
    // Setting the property is what makes the QML bindings redraw. The layout is not kept in this
    // class, so without a root object it is lost.
    if (QQuickItem *root = rootObject())
        root->setProperty("layout", layout);
}

QImage WidgetWindow::render()
{
    // Renders a frame and reads it back, so the picture has the state of this moment, including
    // images still missing from the view.
    return grabFramebuffer();
}

void WidgetWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    // The actions capture a copy of the id: `exec` runs an event loop, and the configuration could
    // be replaced while the menu is open.
    const QString id = m_config.id;
    menu.addAction(tr("Configure…"), this, [this, id] { emit configureRequested(id); });
    menu.addAction(tr("Refresh"), this, [this, id] { emit refreshRequested(id); });
    menu.addAction(tr("Save PNG…"), this, &WidgetWindow::savePng);
    QMenu *add = menu.addMenu(tr("Add Widget"));
    for (const WidgetKindInfo &info : WidgetBundle::kinds()) {
        for (WidgetFamily family : info.families) {
            QString title = WidgetBundle::displayName(info);
            // The family is named unless small is the kind's one family: a kind with small and
            // medium gets two entries with suffixes, a kind with medium alone one entry with a
            // suffix.
            if (info.families.size() > 1 || info.families.first() != WidgetFamily::small)
                title += QStringLiteral(" (") + WidgetConfigs::familyDisplayName(family) +
                         QLatin1Char(')');
            const QString kind = info.kind;
            const QPoint near = pos() + QPoint(24, 24);
            add->addAction(title, this,
                           [this, kind, family, near] { emit addRequested(kind, family, near); });
        }
    }
    menu.addSeparator();
    menu.addAction(tr("Remove"), this, [this, id] { emit removeRequested(id); });
    menu.exec(event->globalPos());
}

void WidgetWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        // The grip point inside the window, in global coordinates, since local ones would shift
        // with the window. Pressed at (510, 305) with the window at (500, 300) the offset is (10,
        // 5); a pointer at (610, 405) then puts the window at (600, 400).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    // The base class passes the event to the QML view; without this call its buttons and checks
    // would get no clicks.
    QQuickWidget::mousePressEvent(event);
}

void WidgetWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(event->globalPosition().toPoint() - m_dragOffset);
    QQuickWidget::mouseMoveEvent(event);
}

void WidgetWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton) {
        m_dragging = false;
        // `moveTopLeft` keeps the stored size. The file is written once at the release, not for
        // each step of the drag.
        m_config.geometry.moveTopLeft(pos());
        WidgetConfigs::save(m_config);
    }
    QQuickWidget::mouseReleaseEvent(event);
}

void WidgetWindow::savePng()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save PNG"), m_config.id + QStringLiteral(".png"), tr("PNG Image (*.png)"));
    if (path.isEmpty())
        return;
    // The widget is drawn after the dialog closes, so the file shows it as it is then. The format
    // is PNG whatever suffix was typed.
    if (!render().save(path, "PNG"))
        QMessageBox::warning(this, tr("Save PNG"), tr("The picture could not be saved."));
}

} // namespace jv
