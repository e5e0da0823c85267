// SPDX-License-Identifier: GPL-3.0-or-later

#include "HotKeyRegistry.h"

#include "AppDelegate.h"
#include "AppLog.h"
#include "HotKeyCenter.h"
#include "NewTaskOpener.h"
#include "platform/Defaults.h"

#include <QWidget>
#include <QWindow>

namespace jv {

namespace {

QString identifierOf(int hotKey)
{
    return hotKey == 1 ? QStringLiteral("Jorvane3") : QStringLiteral("Jorvane3Add");
}

QString keyOf(int hotKey)
{
    return hotKey == 1 ? QStringLiteral("shortcut") : QStringLiteral("shortcut2");
}

} // namespace

HotKeyRegistry::HotKeyRegistry()
{
    connect(&HotKeyCenter::shared(), &HotKeyCenter::activated, this,
            [this](const QString &identifier) {
                if (identifier == identifierOf(1))
                    toggle();
                else if (identifier == identifierOf(2))
                    toggle2();
            });
}

HotKeyRegistry &HotKeyRegistry::shared()
{
    static HotKeyRegistry *registry = new HotKeyRegistry;
    return *registry;
}

const std::optional<HotKeyCombination> &HotKeyRegistry::keyCombo(int hotKey)
{
    const int index = hotKey == 1 ? 0 : 1;
    if (!m_comboBuilt[index]) {
        m_combo[index] =
            HotKeyCombinations::fromStored(Defaults::standard().objectForKey(keyOf(hotKey)));
        m_comboBuilt[index] = true;
    }
    return m_combo[index];
}

void HotKeyRegistry::clearKeyCombo(int hotKey)
{
    const int index = hotKey == 1 ? 0 : 1;
    m_combo[index].reset();
    m_comboBuilt[index] = false;
}

void HotKeyRegistry::registerHotKey(int hotKey)
{
    HotKeyCenter &center = HotKeyCenter::shared();
    center.unregisterHotKey(identifierOf(hotKey));
    if (const std::optional<HotKeyCombination> &combo = keyCombo(hotKey))
        center.registerHotKey(identifierOf(hotKey), *combo);
}

void HotKeyRegistry::registerAppActivationHotKey()
{
    registerHotKey(1);
}

void HotKeyRegistry::registerAddTaskHotKey()
{
    registerHotKey(2);
}

bool HotKeyRegistry::isRegistered(int hotKey) const
{
    return HotKeyCenter::shared().isRegistered(identifierOf(hotKey));
}

void HotKeyRegistry::toggle()
{
    AppDelegate *delegate = AppDelegate::instance();
    QWidget *window = delegate ? delegate->mainWindow() : nullptr;
    if (!window)
        return;
    if (window->isVisible() && window->isActiveWindow()) {
        // Hidden, not closed: closing the last window would end the program, and the hot key
        // is there to bring the window back. Its place is kept to put it back there: a window
        // shown again is otherwise placed anew by the window manager.
        window->setProperty("jvHiddenAt", window->geometry().topLeft());
        window->hide();
        qCInfo(lcApp, "hot key: main window closed");
        return;
    }
    const QVariant hiddenAt = window->isVisible() ? QVariant() : window->property("jvHiddenAt");
    // Its place given as the program's own before it is mapped again, a position the window
    // manager keeps.
    if (hiddenAt.isValid()) {
        if (QWindow *handle = window->windowHandle())
            handle->setPosition(hiddenAt.toPoint());
    }
    window->show();
    window->raise();
    window->activateWindow();
    qCInfo(lcApp, "hot key: main window shown");
}

void HotKeyRegistry::toggle2()
{
    AppDelegate *delegate = AppDelegate::instance();
    if (delegate && delegate->mainWindow())
        NewTaskOpener::shared().toggleNewTaskWindow();
}

} // namespace jv
