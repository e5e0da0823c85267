// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopPlacement.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef JV_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace jv::DesktopPlacement {

#ifdef JV_HAVE_XCB
namespace {

// Marks a window's desktop property through raw xcb requests on the connection Qt already holds,
// so nothing here opens or closes a connection. The public function first returns early without a
// window, a QGuiApplication, the xcb platform or a connection, then has the helper turn the
// property's name into an atom. It writes the property on the window and, for a visible one, also
// sends a request to the root window. Built without JV_HAVE_XCB, it does nothing.
xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(c, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb leaves the reply to the caller to free; after a failed request it is null, which free
    // accepts, and the result is XCB_ATOM_NONE.
    free(reply);
    return result;
}

} // namespace
#endif

void showOnAllDesktops(QWidget *window)
{
#ifdef JV_HAVE_XCB
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!window || !app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *c = x11 ? x11->connection() : nullptr;
    if (!c)
        return;
    // winId creates the native window if the widget has none yet, so the property can be set
    // before the first show.
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t desktop = atom(c, "_NET_WM_DESKTOP");
    if (desktop == XCB_ATOM_NONE)
        return;
    const uint32_t all = 0xFFFFFFFF;
    // Before the window is mapped the property is read at mapping; afterwards the window
    // manager takes a request to the root window.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen && window->isVisible()) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = id;
        event.type = desktop;
        event.data.data32[0] = all;
        event.data.data32[1] = 1; // from an application
        xcb_send_event(c, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
    }
    // xcb buffers requests; unflushed, they could wait until something else writes to the
    // connection.
    xcb_flush(c);
#else
    (void)window;
#endif
}

} // namespace jv::DesktopPlacement
