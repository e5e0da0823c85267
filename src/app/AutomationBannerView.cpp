// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/AutomationBannerView.h"

#include "app/Appearance.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "window/SymbolIcons.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QTimer>
#include <QVariantAnimation>

#include <functional>

namespace jv {

namespace {

// Paints a capsule over another widget and takes it from a turning gear to a check mark and then
// out of sight. Timers and animations change shared fields such as opacity, angle and scale and
// request a repaint, and paintEvent draws from them. A generation counter raised by showOver lets
// a delayed step notice that a newer showing has begun and drop out. Size depends on the state and
// texts, so these are set before place() runs. AppAutomationBanner makes the view on demand and
// forwards calls to it.
constexpr int kMargin = 12;        // around the capsule, for its shadow
constexpr int kPaddingX = 20;      // inside the capsule, either side of the row
constexpr int kPaddingY = 12;      // above and below the row
constexpr int kIcon = 18;          // the gear and the check mark
constexpr int kSpacing = 12;       // between the symbol and the text
constexpr int kShadowOffset = 3;   // the shadow lies this far below the capsule
constexpr int kStringWidth = 300;  // the titles are cut here
constexpr int kRunningPixels = 14; // "Automation Running.."
constexpr int kTitlePixels = 12;   // "2 Tasks"
constexpr int kStringPixels = 9;   // the titles
constexpr int kTurnMs = 4000;      // one turn of the gear
constexpr int kFadeInMs = 300;
constexpr int kFadeOutMs = 400;

// The first of `names` the icon theme or the bundled symbols have, drawn at twice its size.
QPixmap symbol(const QStringList &names, const QColor &tint)
{
    for (const QString &name : names) {
        QPixmap pixmap = SymbolIcons::pixmap(name, 2 * kIcon, tint);
        if (!pixmap.isNull())
            return pixmap;
    }
    return {};
}

// The parent owns the animation and is also the connection's context, so the callback is
// disconnected when the parent goes. For the pop that parent is the group, itself a child of the
// view.
QVariantAnimation *numberAnimation(QObject *parent, qreal from, qreal to, int ms,
                                   std::function<void(qreal)> apply)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    QObject::connect(animation, &QVariantAnimation::valueChanged, parent,
                     [apply = std::move(apply)](const QVariant &value) { apply(value.toReal()); });
    return animation;
}

} // namespace

AutomationBannerView::AutomationBannerView(QWidget *parent)
    : QWidget(parent)
    , m_runningText(tr("Automation Running.."))
{
    setObjectName(QStringLiteral("automationBanner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);

    m_fade = numberAnimation(this, 0, 1, kFadeInMs, [this](qreal value) {
        m_opacity = value;
        update();
    });
    m_spin = numberAnimation(this, 0, 360, kTurnMs, [this](qreal value) {
        m_angle = value;
        update();
    });
    m_spin->setLoopCount(-1);
    const auto scale = [this](qreal value) {
        m_checkScale = value;
        update();
    };
    // The check waits 200 ms, grows for 150, holds for 100 and shrinks for 150, 600 ms in all. At
    // its peak it is 18 * 1.5 = 27 px wide, below the 36 px symbol() asks for.
    m_pop = new QSequentialAnimationGroup(this);
    m_pop->addPause(200);
    m_pop->addAnimation(numberAnimation(m_pop, 1.0, 1.5, 150, scale));
    m_pop->addPause(100);
    m_pop->addAnimation(numberAnimation(m_pop, 1.5, 1.0, 150, scale));

    applyColours();
    NotificationCenter::defaultCenter().addObserver(NotificationNames::AppearanceChanged, this,
                                                    [this](const auto &) { applyColours(); });
    // Hidden explicitly, because Qt otherwise shows a child along with its parent.
    QWidget::hide();
}

void AutomationBannerView::applyColours()
{
    const Appearance &theme = Appearance::sharedInstance();
    m_color1 = theme.textColor();
    m_color2 = theme.subTextColor();
    m_color3 = theme.subBackgroundLiteColor();
    // The tint is part of the pixmaps, so new colours mean fetching them again, not just
    // repainting.
    m_gear = symbol({QStringLiteral("settings-configure"), QStringLiteral("configure")}, m_color2);
    m_check = symbol({QStringLiteral("checkmark")}, m_color2);
    update();
}

void AutomationBannerView::showOver(QWidget *target, bool fadeIn)
{
    // Cancels the delayed steps of an earlier showing; a pending fadeOut would otherwise hide the
    // new one.
    ++m_generation;
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = target;
    // Moving to a different parent hides a widget in Qt, so show() has to follow. The target now
    // owns the view and deletes it when it is destroyed.
    setParent(target);
    target->installEventFilter(this);
    m_fades = fadeIn;
    setState(0);
    // With a fade-in the widget is visible at opacity 0, where paintEvent draws nothing, until the
    // timer below starts the fade.
    setShown(!fadeIn, false);
    place();
    QWidget::show();
    raise();
    // setState and setShown may have run updateSpin while the widget was still hidden, so the gear
    // is started here, after show().
    updateSpin();
    if (!fadeIn)
        return;
    const int generation = m_generation;
    QTimer::singleShot(200, this, [this, generation] {
        if (generation == m_generation)
            setShown(true, m_fades);
    });
}

void AutomationBannerView::showFinished(const QString &title, const QString &text)
{
    m_title = title;
    m_string = text;
    setState(1);
    place();
    // The kept view shows the running state again for the next pass.
    const int generation = m_generation;
    QTimer::singleShot(3000, this, [this, generation] {
        if (generation == m_generation)
            setState(0);
    });
}

void AutomationBannerView::fadeOut()
{
    // The counter is read, not raised, so both steps run only if no showOver came in between. The
    // widget is hidden 200 + 400 = 600 ms after the call, once the fade has had its full time.
    const int generation = m_generation;
    QTimer::singleShot(200, this, [this, generation] {
        if (generation != m_generation)
            return;
        setShown(false, m_fades);
        QTimer::singleShot(kFadeOutMs, this, [this, generation] {
            if (generation == m_generation) {
                QWidget::hide();
                updateSpin();
            }
        });
    });
}

void AutomationBannerView::setState(int state)
{
    // Worked out before m_state is overwritten, so the pop plays on the change from 0 and not when
    // the finished state is set again.
    const bool becameFinished = state != 0 && m_state == 0;
    m_state = state;
    m_pop->stop();
    // A pop stopped midway leaves the scale where it was, say 1.3, so it is put back.
    m_checkScale = 1;
    if (becameFinished)
        m_pop->start();
    updateSpin();
    update();
}

void AutomationBannerView::setShown(bool shown, bool animated)
{
    m_shown = shown;
    m_fade->stop();
    const qreal target = shown ? 1 : 0;
    if (animated && m_opacity != target) {
        // Starting from the current opacity avoids a jump when a fade is reversed: hiding at 0.4
        // runs from 0.4 to 0, still over the full 400 ms.
        m_fade->setStartValue(m_opacity);
        m_fade->setEndValue(target);
        m_fade->setDuration(shown ? kFadeInMs : kFadeOutMs);
        m_fade->start();
    } else {
        m_opacity = target;
    }
    updateSpin();
    update();
}

// The gear turns only while it can be seen.
void AutomationBannerView::updateSpin()
{
    const bool turning = m_state == 0 && m_shown && isVisible();
    if (turning && m_spin->state() != QAbstractAnimation::Running)
        m_spin->start();
    else if (!turning)
        m_spin->stop();
}

QFont AutomationBannerView::textFont(int pixelSize) const
{
    QFont result = font();
    result.setPixelSize(pixelSize);
    result.setWeight(QFont::DemiBold);
    return result;
}

QSize AutomationBannerView::rowSize() const
{
    if (m_state == 0) {
        const QFontMetrics metrics(textFont(kRunningPixels));
        return {kIcon + kSpacing + metrics.horizontalAdvance(m_runningText),
                std::max(kIcon, metrics.height())};
    }
    const QFontMetrics title(textFont(kTitlePixels));
    const QFontMetrics string(textFont(kStringPixels));
    int width = title.horizontalAdvance(m_title);
    int height = title.height();
    if (!m_string.isEmpty()) {
        // Only m_string is capped; a long m_title widens the row. With 50 px for m_title and 420
        // px for m_string the width is min(420, 300) = 300, and the row is 18 + 12 + 300 = 330 px.
        width = std::max(width, std::min(string.horizontalAdvance(m_string), kStringWidth));
        height += string.height();
    }
    return {kIcon + kSpacing + width, std::max(kIcon, height)};
}

void AutomationBannerView::place()
{
    const QSize row = rowSize();
    // A 130 px row gives a widget 130 + 40 + 24 = 194 px wide, which an 800 px target puts at x =
    // (800 - 194) / 2 = 303. Its top is at 38, so the capsule inside the margin starts at 50.
    resize(row.width() + 2 * kPaddingX + 2 * kMargin, row.height() + 2 * kPaddingY + 2 * kMargin);
    if (m_target)
        move((m_target->width() - width()) / 2, 50 - kMargin);
    update();
}

void AutomationBannerView::paintEvent(QPaintEvent *)
{
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF capsule = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const qreal radius = capsule.height() / 2;

    painter.setPen(Qt::NoPen);
    painter.setOpacity(m_opacity * 0.16);
    painter.setBrush(m_color1);
    painter.drawRoundedRect(capsule.translated(0, kShadowOffset), radius, radius);
    painter.setOpacity(m_opacity);
    painter.setBrush(m_color3);
    painter.drawRoundedRect(capsule, radius, radius);

    const QSize size = rowSize();
    const QRectF row(capsule.center().x() - size.width() / 2.0,
                     capsule.center().y() - size.height() / 2.0, size.width(), size.height());
    const QRectF icon(row.left(), row.center().y() - kIcon / 2.0, kIcon, kIcon);
    const QPixmap &pixmap = m_state == 0 ? m_gear : m_check;
    const qreal turn = m_state == 0 ? m_angle : 0;
    const qreal scale = m_state == 0 ? 1 : m_checkScale;
    if (!pixmap.isNull()) {
        painter.save();
        // The origin moves to the icon's centre first, so that the gear turns and the check grows
        // about its middle. Restoring the painter keeps the text unrotated.
        painter.translate(icon.center());
        painter.rotate(turn);
        painter.scale(scale, scale);
        painter.drawPixmap(QRectF(-kIcon / 2.0, -kIcon / 2.0, kIcon, kIcon), pixmap,
                           QRectF(pixmap.rect()));
        painter.restore();
    }

    const qreal textLeft = icon.right() + kSpacing;
    if (m_state == 0) {
        painter.setFont(textFont(kRunningPixels));
        painter.setPen(m_color1);
        painter.drawText(QRectF(textLeft, row.top(), row.right() - textLeft, row.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_runningText);
        return;
    }
    const QFontMetrics title(textFont(kTitlePixels));
    const QFontMetrics string(textFont(kStringPixels));
    const int columnHeight = title.height() + (m_string.isEmpty() ? 0 : string.height());
    qreal top = row.center().y() - columnHeight / 2.0;
    painter.setFont(textFont(kTitlePixels));
    painter.setPen(m_color1);
    painter.drawText(QRectF(textLeft, top, row.right() - textLeft, title.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_title);
    if (m_string.isEmpty())
        return;
    top += title.height();
    painter.setFont(textFont(kStringPixels));
    painter.setPen(m_color2);
    // Elided at the width rowSize caps at, so a long string ends in an ellipsis within the space
    // reserved for it.
    painter.drawText(QRectF(textLeft, top, kStringWidth, string.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     string.elidedText(m_string, Qt::ElideRight, kStringWidth));
}

bool AutomationBannerView::eventFilter(QObject *watched, QEvent *event)
{
    // Recentres the banner when the target's width changes. The event is passed on, not consumed,
    // so the target still handles its own resize.
    if (watched == m_target && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

// Returns false when no target is set or it has been destroyed. The view dies with the target it
// was shown over, which clears m_view, and the next call makes a new one.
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
