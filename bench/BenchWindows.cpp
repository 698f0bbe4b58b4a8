// A tiny X client for the benchmarks: maps N top-level windows titled "<prefix> <i>", each with
// _NET_WM_PID and WM_CLASS like any application's, and stays until it is ended.
//
//     bench_windows 10 "Bench app 3"

#include <xcb/xcb.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Blocks for a server round trip on each call, so main looks up its three atoms once, ahead of the
// window loop. The 0 asks the server to create a name it doesn't know yet. If the request fails
// the reply is null: the result is then XCB_ATOM_NONE, and free accepts the null.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_windows COUNT TITLE-PREFIX\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    const std::string prefix = argv[2];
    // atoi gives 0 for text that isn't a number, so "ten" ends here with status 2 before any
    // connection is made.
    if (count <= 0) return 2;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so the error has to be asked for rather
    // than tested as null.
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_windows: no X display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t netWmName = internAtom(c, "_NET_WM_NAME");
    const xcb_atom_t netWmPid = internAtom(c, "_NET_WM_PID");
    const xcb_atom_t utf8 = internAtom(c, "UTF8_STRING");
    const uint32_t pid = uint32_t(::getpid());
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    // WM_CLASS holds two strings, instance then class, each ended by a null. sizeof counts 14 + 13
    // = 27 bytes, where strlen would stop after 13.
    static const char wmClass[] = "bench_windows\0BenchWindows";
    for (int i = 0; i < count; ++i) {
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t values[] = {screen->white_pixel};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, int16_t(i * 12), int16_t(i * 8), 240, 160, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
        const std::string title = prefix + " " + std::to_string(i);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(title.size()), title.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmName, utf8, 8, uint32_t(title.size()), title.data());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, netWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8,
                            uint32_t(std::strlen(host)), host);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof wmClass,
                            wmClass);
        // Mapped only once its properties are set, so a window manager that reads them on mapping
        // finds them all.
        xcb_map_window(c, window);
    }
    // Requests wait in xcb's buffer until flushed, and the loop below sends none that would push
    // them out.
    xcb_flush(c);
    // Until the server goes or we are ended.
    while (xcb_generic_event_t* event = xcb_wait_for_event(c))
        std::free(event);
    xcb_disconnect(c);
    return 0;
}
