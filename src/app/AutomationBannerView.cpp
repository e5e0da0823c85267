// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AutomationBannerView.h"

#include "app/Appearance.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "window/SymbolIcons.h"

#include <QBuffer>
#include <QEvent>
#include <QQuickItem>
#include <QTimer>

static void initBannerResources()
{
    Q_INIT_RESOURCE(banner);
}

namespace jv {

namespace {

// A symbol as a data URL the QML image can read: the first of `names` the icon theme or the
// bundled symbols have.
QUrl symbolUrl(const QStringList &names, const QColor &tint)
{
    QPixmap pixmap;
    for (const QString &name : names) {
        pixmap = SymbolIcons::pixmap(name, 36, tint);
        if (!pixmap.isNull())
            break;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixmap.toImage().save(&buffer, "PNG");
    return QUrl(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64()));
}

} // namespace

AutomationBannerView::AutomationBannerView(QWidget *parent)
    : QQuickWidget(parent)
{
    initBannerResources();
    setObjectName(QStringLiteral("automationBanner"));
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setClearColor(Qt::transparent);
    setResizeMode(QQuickWidget::SizeViewToRootObject);
    setSource(QUrl(QStringLiteral("qrc:/qml/banner/AutomationBanner.qml")));
    setRootProperty("runningText", tr("Automation Running.."));
    applyColours();
    NotificationCenter::defaultCenter().addObserver(NotificationNames::AppearanceChanged, this,
                                                    [this](const auto &) { applyColours(); });
    QWidget::hide();
}

void AutomationBannerView::setRootProperty(const char *name, const QVariant &value)
{
    if (QQuickItem *root = rootObject())
        root->setProperty(name, value);
}

void AutomationBannerView::applyColours()
{
    const Appearance &theme = Appearance::sharedInstance();
    setRootProperty("color1", theme.textColor());
    setRootProperty("color2", theme.subTextColor());
    setRootProperty("color3", theme.subBackgroundLiteColor());
    setRootProperty("gearSource",
                    symbolUrl({QStringLiteral("settings-configure"), QStringLiteral("configure")},
                              theme.subTextColor()));
    setRootProperty("checkSource", symbolUrl({QStringLiteral("checkmark")}, theme.subTextColor()));
}

void AutomationBannerView::showOver(QWidget *target, bool fadeIn)
{
    ++m_generation;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    setParent(target);
    target->installEventFilter(this);
    setRootProperty("bannerState", 0);
    setRootProperty("fades", fadeIn);
    setRootProperty("shown", !fadeIn);
    place();
    QWidget::show();
    raise();
    if (!fadeIn)
        return;
    const int generation = m_generation;
    QTimer::singleShot(200, this, [this, generation] {
        if (generation == m_generation)
            setRootProperty("shown", true);
    });
}

void AutomationBannerView::showFinished(const QString &title, const QString &text)
{
    setRootProperty("bannerTitle", title);
    setRootProperty("bannerString", text);
    setRootProperty("bannerState", 1);
    place();
    // The kept view shows the running state again for the next pass.
    const int generation = m_generation;
    QTimer::singleShot(3000, this, [this, generation] {
        if (generation == m_generation)
            setRootProperty("bannerState", 0);
    });
}

void AutomationBannerView::fadeOut()
{
    const int generation = m_generation;
    QTimer::singleShot(200, this, [this, generation] {
        if (generation != m_generation)
            return;
        setRootProperty("shown", false);
        QTimer::singleShot(400, this, [this, generation] {
            if (generation == m_generation)
                QWidget::hide();
        });
    });
}

int AutomationBannerView::bannerState() const
{
    return rootObject() ? rootObject()->property("bannerState").toInt() : 0;
}

QString AutomationBannerView::bannerTitle() const
{
    return rootObject() ? rootObject()->property("bannerTitle").toString() : QString();
}

QString AutomationBannerView::bannerString() const
{
    return rootObject() ? rootObject()->property("bannerString").toString() : QString();
}

void AutomationBannerView::place()
{
    if (QQuickItem *root = rootObject())
        resize(int(root->implicitWidth()), int(root->implicitHeight()));
    if (m_target)
        move((m_target->width() - width()) / 2, 50 - 12);
}

bool AutomationBannerView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target && event->type() == QEvent::Resize)
        place();
    return QQuickWidget::eventFilter(watched, event);
}

bool AppAutomationBanner::show()
{
    if (!m_target)
        return false;
    if (!m_view)
        m_view = new AutomationBannerView(m_target);
    m_view->showOver(m_target);
    return true;
}

void AppAutomationBanner::finish(const QString &title, const QString &text)
{
    if (m_view)
        m_view->showFinished(title, text);
}

void AppAutomationBanner::hide()
{
    if (m_view)
        m_view->fadeOut();
}

} // namespace jv
