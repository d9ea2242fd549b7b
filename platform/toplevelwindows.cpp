/*
 * Finds a top-level X window by its exact title and sends it the window manager protocol's close
 * request. CloseTopLevelWindow() opens a connection for the one call, gets candidates from the
 * window manager's list or the root's children, and compares titles one by one. The helpers each
 * wait for a server reply, which frees itself through a smart pointer; a failed request ends up as
 * an empty value.
 */
#include "platform/toplevelwindows.h"

#include <QList>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace velorin::platform {

namespace {

struct ConnectionCloser
{
    void operator()(xcb_connection_t *c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, ConnectionCloser>;

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb hands replies over as malloc'ed memory, so they go back through free; a null reply is never
// passed to it.
template <typename Reply> ReplyPtr<Reply> owned(Reply *reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // The 0 asks the server to create an unknown name, so XCB_ATOM_NONE comes back only when the
    // request itself failed.
    const auto reply = owned(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

// Copies the value out, because the reply is freed on return. The length 1024 counts four-byte
// units, which gives 4096 bytes. A property of another type than asked for arrives without a value
// and so reads as empty.
QByteArray property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    // Titles longer than 4 KiB are not ours to match.
    const auto reply = owned(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// Prefers the UTF-8 title and falls back to the older WM_NAME, whose STRING type is Latin-1.
QString title(xcb_connection_t *c, xcb_window_t window, xcb_atom_t netName, xcb_atom_t utf8)
{
    const QByteArray wide = property(c, window, netName, utf8);
    if (!wide.isEmpty())
        return QString::fromUtf8(wide);
    return QString::fromLatin1(property(c, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
}

// The desktop's top-level windows: the window manager's list of its clients,
// or without one the root window's children.
QList<xcb_window_t> topLevelWindows(xcb_connection_t *c, xcb_window_t root)
{
    QList<xcb_window_t> windows;
    const QByteArray clients = property(c, root, atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    // The ids lie packed in a byte array, so each is copied out rather than read in place. Eight
    // bytes give two windows, and an incomplete id at the end is left alone.
    for (qsizetype i = 0; i + qsizetype(sizeof(xcb_window_t)) <= clients.size();
         i += sizeof(xcb_window_t)) {
        xcb_window_t w;
        std::memcpy(&w, clients.constData() + i, sizeof w);
        windows << w;
    }
    if (!windows.isEmpty())
        return windows;
    const auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree)
        return windows;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        windows << children[i];
    return windows;
}

} // namespace

bool CloseTopLevelWindow(const QString &wanted, const QByteArray &display)
{
    if (wanted.isEmpty())
        return false;
    int screenNumber = 0;
    // xcb_connect returns an object even when it fails, so the error check decides, and the closer
    // releases it either way.
    Connection c(xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber));
    if (!c || xcb_connection_has_error(c.get()))
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c.get()));
    // Walks to the screen the display name selects, such as the second for ":0.1"; rem reaches 0
    // if there is no such screen.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return false;
    const xcb_window_t root = screens.data->root;
    const xcb_atom_t netName = atom(c.get(), "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c.get(), "UTF8_STRING");
    for (const xcb_window_t w : topLevelWindows(c.get(), root)) {
        if (title(c.get(), w, netName, utf8) != wanted)
            continue;
        // The close box's own request (the window may answer it as it likes).
        xcb_client_message_event_t close{};
        // Format 32 makes the data five 32-bit values, of which the first names the protocol and
        // the second is the time; the rest stay zero.
        close.response_type = XCB_CLIENT_MESSAGE;
        close.format = 32;
        close.window = w;
        close.type = atom(c.get(), "WM_PROTOCOLS");
        close.data.data32[0] = atom(c.get(), "WM_DELETE_WINDOW");
        close.data.data32[1] = XCB_CURRENT_TIME;
        // With an empty event mask the server delivers the event to the client that created the
        // window, whatever events it selected.
        xcb_send_event(c.get(), 0, w, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&close));
        // A round trip, so the server has taken the request before the
        // connection goes (a bare flush can lose it).
        std::free(xcb_get_input_focus_reply(c.get(), xcb_get_input_focus(c.get()), nullptr));
        // Stops at the first match, so another window of the same title is not asked. True means
        // asked, not closed.
        return true;
    }
    return false;
}

} // namespace velorin::platform
