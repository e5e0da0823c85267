// SPDX-License-Identifier: GPL-3.0-or-later

#include "HotKeyCenter.h"

#include "AppLog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#ifdef JV_HAVE_XCB
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#endif

namespace jv {

namespace {

#ifdef JV_HAVE_XCB
// Grabs key combinations on the X11 root window and reports their presses by identifier.
// registerHotKey turns the key symbol into keycodes, grabs each of them under the lock-key masks
// and stores the grab in m_keys; nativeEventFilter matches incoming presses against that table and
// emits activated. The connection is looked up at each use, so outside an xcb session registering
// returns false and ungrabbing does nothing. The event filter goes in with the first successful
// registration and stays until the destructor.
xcb_connection_t *connection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t *c)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    return screens.rem > 0 ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}
#endif

} // namespace

HotKeyCenter::HotKeyCenter() = default;

HotKeyCenter::~HotKeyCenter()
{
    // The application object may already be gone at this point; instance() is null then.
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

HotKeyCenter &HotKeyCenter::shared()
{
    static HotKeyCenter *center = new HotKeyCenter;
    return *center;
}

bool HotKeyCenter::isAvailable()
{
#ifdef JV_HAVE_XCB
    return connection() != nullptr;
#else
    return false;
#endif
}

bool HotKeyCenter::registerHotKey(const QString &identifier, const HotKeyCombination &combination)
{
    // The old grab goes first, so a failed registration leaves the identifier without a hot key.
    unregisterHotKey(identifier);
#ifdef JV_HAVE_XCB
    xcb_connection_t *c = connection();
    if (!c) {
        qCInfo(lcApp, "hot key %s not registered: this desktop does not allow key grabs",
               qPrintable(identifier));
        return false;
    }
    const xcb_window_t root = rootWindow(c);
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(c);
    if (!symbols || root == xcb_window_t(XCB_WINDOW_NONE))
        return false;
    Grab grab{combination, {}};
    // One key symbol can sit on several keycodes; the list ends with XCB_NO_SYMBOL and is freed by
    // the caller.
    if (xcb_keycode_t *codes = xcb_key_symbols_get_keycode(symbols, combination.keysym)) {
        for (xcb_keycode_t *code = codes; *code != XCB_NO_SYMBOL; ++code)
            grab.keycodes.append(*code);
        std::free(codes);
    }
    xcb_key_symbols_free(symbols);
    bool refused = grab.keycodes.isEmpty();
    for (const quint8 keycode : std::as_const(grab.keycodes)) {
        for (const quint16 mask : HotKeyCombinations::grabbedMasks(combination.modifiers)) {
            // The checked form lets xcb_request_check wait for the server's answer, such as a
            // refusal because another client holds the key. One keycode takes four requests, one
            // for each lock state.
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                c, 1, root, mask, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
                refused = true;
                std::free(error);
            }
        }
    }
    if (refused) {
        // All or nothing: a single refused mask also releases those that were granted.
        ungrab(grab);
        qCInfo(lcApp, "hot key %s not registered: the combination is taken",
               qPrintable(identifier));
        return false;
    }
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    m_keys.insert(identifier, grab);
    qCInfo(lcApp, "hot key %s registered", qPrintable(identifier));
    return true;
#else
    (void)combination;
    qCInfo(lcApp, "hot key %s not registered: built without X11", qPrintable(identifier));
    return false;
#endif
}

void HotKeyCenter::unregisterHotKey(const QString &identifier)
{
    const auto it = m_keys.constFind(identifier);
    if (it == m_keys.constEnd())
        return;
    ungrab(*it);
    m_keys.remove(identifier);
}

void HotKeyCenter::ungrab(const Grab &grab)
{
#ifdef JV_HAVE_XCB
    xcb_connection_t *c = connection();
    if (!c)
        return;
    const xcb_window_t root = rootWindow(c);
    // The stored keycodes are used, not a new lookup, so the release matches the grab even after a
    // change of keyboard layout.
    for (const quint8 keycode : grab.keycodes)
        for (const quint16 mask : HotKeyCombinations::grabbedMasks(grab.combination.modifiers))
            xcb_ungrab_key(c, keycode, root, mask);
    // Ungrab requests are only buffered until the flush.
    xcb_flush(c);
#else
    (void)grab;
#endif
}

bool HotKeyCenter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef JV_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || !message)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return false;
    const auto *press = static_cast<const xcb_key_press_event_t *>(message);
    // Control+Alt with Num Lock on arrives as 0x1c and is compared as 0x0c.
    const quint16 state = HotKeyCombinations::withoutLocks(press->state);
    for (auto it = m_keys.cbegin(); it != m_keys.cend(); ++it) {
        if (it->combination.modifiers == state && it->keycodes.contains(press->detail)) {
            // A copy, because a slot may register keys again and change m_keys; the iterator is
            // not touched after the signal.
            const QString identifier = it.key();
            emit activated(identifier);
            return true;
        }
    }
#else
    (void)eventType;
    (void)message;
#endif
    return false;
}

} // namespace jv
