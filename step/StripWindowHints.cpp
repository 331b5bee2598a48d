/*
 * Appends three state atoms to a widget's _NET_WM_STATE property over Qt's own X connection, and
 * returns early when there is none.
 */
#include "step/StripWindowHints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdlib>

namespace {

// Waits for the server's answer. The 0 asks it to create a missing atom, so XCB_ATOM_NONE means
// that the request failed. The reply belongs to the caller and is released with free, which
// accepts null.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::char_traits<char>::length(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

}  // namespace

void MarkAsStripWindow(QWidget* window) {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* connection = x11->connection();
    const std::array<xcb_atom_t, 3> states = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                              Atom(connection, "_NET_WM_STATE_SKIP_PAGER"),
                                              Atom(connection, "_NET_WM_STATE_ABOVE")};
    const xcb_atom_t property = Atom(connection, "_NET_WM_STATE");
    if (property == XCB_ATOM_NONE) return;
    // Append mode keeps states already present. winId() creates the native window if it does not
    // exist yet.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, xcb_window_t(window->winId()), property,
                        XCB_ATOM_ATOM, 32, uint32_t(states.size()), states.data());
    // xcb buffers requests; the flush sends this one now.
    xcb_flush(connection);
}
