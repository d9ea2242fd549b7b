/*
 * Puts a bare X11 window on a display over its own xcb connection, so to the server it belongs to
 * a separate client. The constructor sets the title and close protocol before mapping the window,
 * then waits for the server; closeAsked() later polls the same connection for the close message.
 */
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace velorin::testing {

inline xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    // The 0 makes the server create an unknown name instead of refusing it. The reply is malloc'ed
    // by xcb and freed here; a failed request gives XCB_ATOM_NONE.
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}

// A program's top-level window on the test's display, as a toolkit makes it:
// its title in both name properties and the close request taken.
struct OutsideWindow
{
    xcb_connection_t *c = nullptr;
    xcb_window_t window = 0;

    OutsideWindow(const QByteArray &display, const QByteArray &title, bool utf8Name)
    {
        c = xcb_connect(display.constData(), nullptr);
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 100, 80, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        // With utf8Name, WM_NAME is set but empty: "Log" puts 0 bytes here and 3 in _NET_WM_NAME,
        // so a reader must use the latter.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            utf8Name ? 0 : title.size(), title.constData());
        if (utf8Name)
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_NAME"),
                                Atom(c, "UTF8_STRING"), 8, title.size(), title.constData());
        // Listing this atom in WM_PROTOCOLS tells a closer to send a message rather than kill the
        // client.
        const xcb_atom_t deleteWindow = Atom(c, "WM_DELETE_WINDOW");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "WM_PROTOCOLS"),
                            XCB_ATOM_ATOM, 32, 1, &deleteWindow);
        xcb_map_window(c, window);
        // A round trip: the server has the window before anyone looks.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    // Disconnecting also makes the server destroy the window.
    ~OutsideWindow() { xcb_disconnect(c); }
    // A copy would disconnect the same connection twice.
    OutsideWindow(const OutsideWindow &) = delete;
    OutsideWindow &operator=(const OutsideWindow &) = delete;

    // Whether the close request arrived within `waitMs`.
    bool closeAsked(int waitMs = 3000)
    {
        const xcb_atom_t deleteWindow = Atom(c, "WM_DELETE_WINDOW");
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < waitMs) {
            // Empties the queue before each sleep. Other events are dropped, and a close request
            // is consumed once reported, so a second call waits for a new one.
            while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
                const bool asked =
                    (e->response_type & 0x7f) == XCB_CLIENT_MESSAGE &&
                    reinterpret_cast<xcb_client_message_event_t *>(e)->data.data32[0] ==
                        deleteWindow;
                std::free(e);
                if (asked)
                    return true;
            }
            QThread::msleep(20);
        }
        return false;
    }
};

} // namespace velorin::testing
