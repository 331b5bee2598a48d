// The strip program's window as a window manager finds it, on an X display of the test's own
// (Xvfb, skipped where it is not installed): it asks to be left out of the taskbar and the pager
// and to stay above the windows it lies over.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// xcb hands out replies in malloc memory that the caller must release with free. The deleter is a
// plain function pointer, so it has to be passed along with each reply.
template <typename T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// The 0 asks the server to create the atom if it does not exist yet, so a name gives the same atom
// whether the strip or this test used it first. XCB_ATOM_NONE comes back only when the request
// fails.
xcb_atom_t Atom(xcb_connection_t* c, const QByteArray& name) {
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(name.size()), name.constData()), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 1024 counts units of four bytes, so at most 4096 bytes are read. A missing property or one
// of another type gives an empty array, as does a failed request. The bytes are copied, since the
// reply is freed on return.
QByteArray Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr),
        &std::free);
    if (!reply) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// The _NET_WM_STATE atoms of the shown top-level window whose class names the strip program;
// empty while there is none.
std::vector<xcb_atom_t> StripStates(xcb_connection_t* c) {
    // Only direct children of the root are searched. That suffices because no window manager runs
    // on the test's display to put the strip inside a frame window.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr),
                                          &std::free);
    if (!tree) return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr),
            &std::free);
        // A window can vanish between the tree query and this one, which leaves no reply.
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) continue;
        // WM_CLASS holds two strings, each ended by a zero byte. QByteArray searches past the
        // zero, so a match in either one counts.
        if (!Property(c, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING).contains("TarvelloStep")) continue;
        const QByteArray states = Property(c, children[i], Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM);
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(states.constData());
        // Atoms are four bytes each, so 12 bytes of property make three. A strip that has no state
        // yet gives an empty list, which the caller treats like no window and asks again.
        return std::vector<xcb_atom_t>(atoms, atoms + states.size() / qsizetype(sizeof(xcb_atom_t)));
    }
    return {};
}

TEST(TarvelloStepWindow, StaysOutOfTheTaskbarAndPagerAndAboveOtherWindows) {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) GTEST_SKIP() << "Xvfb is not installed";
    QProcess server;
    // With -displayfd the server picks a free display itself and writes its number to standard
    // output once it is ready, so the test cannot collide with a display in use.
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    ASSERT_TRUE(server.waitForStarted());
    QByteArray number;
    QElapsedTimer waited;
    waited.start();
    // The number may arrive in pieces; the newline marks it complete. An output of "99" and a
    // newline becomes the display name ":99".
    while (!number.endsWith('\n') && waited.elapsed() < 10000) {
        if (server.waitForReadyRead(100)) number += server.readAllStandardOutput();
    }
    ASSERT_TRUE(number.endsWith('\n')) << "Xvfb named no display";
    const QByteArray display = ':' + number.trimmed();

    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(display.constData(), nullptr), &xcb_disconnect);
    xcb_connection_t* c = connection.get();
    // xcb_connect returns a connection object even on failure, so the error has to be asked for.
    ASSERT_EQ(xcb_connection_has_error(c), 0);
    QProcess strip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromLatin1(display));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // Together with the two settings above, this keeps the strip off the desktop session the test
    // may be running in.
    environment.remove("WAYLAND_DISPLAY");
    strip.setProcessEnvironment(environment);
    strip.start(QCoreApplication::applicationDirPath() + "/TarvelloStep", {});  // no partner: shows alone
    ASSERT_TRUE(strip.waitForStarted());

    std::vector<xcb_atom_t> states;
    waited.restart();
    while (states.empty() && waited.elapsed() < 10000) {
        QTest::qWait(50);
        states = StripStates(c);
    }
    ASSERT_FALSE(states.empty()) << "no strip window with a state came up";
    // Atoms are numbered by each X server for itself, so the names are looked up over the same
    // connection that read the states. Further states and their order do not matter.
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"})
        EXPECT_NE(std::find(states.begin(), states.end(), Atom(c, name)), states.end()) << name;

    strip.kill();
    strip.waitForFinished();
    server.terminate();
    server.waitForFinished();
}

}  // namespace
