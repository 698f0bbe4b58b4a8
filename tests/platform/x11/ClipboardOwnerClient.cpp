// A real X client that owns the CLIPBOARD selection in one of three ways, for the suites of the clipboard's readers:
//
//   clipboard_owner_client serve CLASS TEXT     a mapped window of the class CLASS serves TEXT as UTF8_STRING
//   clipboard_owner_client trickle TEXT         hands TEXT over in pieces (INCR) of one byte every 1.9 s
//   clipboard_owner_client flip RATE SECONDS    takes the selection RATE times a second for SECONDS, then keeps it
//                                               with the text "settled"
//
// Each prints "owner" once it holds the selection; "trickling" when a transfer in pieces has begun; flip prints
// "requests N" after its flipping with the number of TARGETS requests it was sent meanwhile. It serves until another
// client takes the selection (flip: after its flipping) or it is ended.

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <poll.h>

namespace {

using Clock = std::chrono::steady_clock;

xcb_connection_t* connection = nullptr;

xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return value;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
    xcb_selection_notify_event_t notice{};
    notice.response_type = XCB_SELECTION_NOTIFY;
    notice.time = request.time;
    notice.requestor = request.requestor;
    notice.selection = request.selection;
    notice.target = request.target;
    notice.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notice));
    xcb_flush(connection);
}

// A transfer in pieces under way: the requestor's property, the bytes still to go, when the next may go.
struct Trickle {
    xcb_window_t requestor = XCB_WINDOW_NONE;
    xcb_atom_t property = XCB_ATOM_NONE;
    std::string left;
    bool deleted = false;
    Clock::time_point next;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const std::string mode = argv[1];
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 1;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t clipboard = atom("CLIPBOARD");
    const xcb_atom_t targets = atom("TARGETS");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t incr = atom("INCR");

    std::string text = mode == "flip" ? "settled" : argv[mode == "serve" ? 3 : 2];
    const auto makeWindow = [&](bool mapped) {
        const xcb_window_t window = xcb_generate_id(connection);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 40, 40, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
        if (mapped) {
            const std::string name = argv[2];
            const std::string wmClass = name + '\0' + name + '\0';
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                uint32_t(wmClass.size()), wmClass.data());
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                uint32_t(name.size()), name.data());
            xcb_map_window(connection, window);
        }
        return window;
    };
    const xcb_window_t window = makeWindow(mode == "serve");
    const xcb_window_t other = makeWindow(false);
    const auto own = [&](xcb_window_t by) {
        xcb_set_selection_owner(connection, by, clipboard, XCB_CURRENT_TIME);
        xcb_flush(connection);
    };
    own(window);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    say("owner");

    const bool flips = mode == "flip";
    const double rate = flips ? std::atof(argv[2]) : 0;
    const double seconds = flips && argc > 3 ? std::atof(argv[3]) : 0;
    const Clock::time_point flipEnd =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    Clock::time_point nextFlip = Clock::now();
    bool flipping = flips;
    int flipCount = 0;
    int targetRequests = 0;
    std::optional<Trickle> trickle;
    bool lost = false;

    for (;;) {
        const Clock::time_point now = Clock::now();
        if (flipping && now >= flipEnd) {
            flipping = false;
            text = "settled";
            own(window);
            say("requests " + std::to_string(targetRequests));
        } else if (flipping && now >= nextFlip) {
            ++flipCount;
            text = "flip " + std::to_string(flipCount);
            own(flipCount % 2 ? other : window);
            nextFlip += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        }
        if (trickle && trickle->deleted && now >= trickle->next) {
            // One byte now, or the empty piece that ends the transfer.
            const std::string piece = trickle->left.substr(0, 1);
            trickle->left.erase(0, piece.size());
            trickle->deleted = false;
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, trickle->requestor, trickle->property, utf8, 8,
                                uint32_t(piece.size()), piece.data());
            xcb_flush(connection);
            if (piece.empty()) trickle.reset();
        }

        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_SELECTION_CLEAR && !flipping) {
                // A transfer under way goes on after the selection passed to another client, as ICCCM has it.
                const auto* clear = reinterpret_cast<xcb_selection_clear_event_t*>(event);
                if (clear->owner == window || !flips) lost = true;
            } else if (type == XCB_SELECTION_REQUEST) {
                const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
                const xcb_atom_t property = request.property ? request.property : request.target;
                if (request.target == targets) {
                    if (flipping) ++targetRequests;
                    const xcb_atom_t offered[] = {targets, utf8};
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM,
                                        32, 2, offered);
                    notify(request, property);
                } else if (request.target == utf8 && mode == "trickle" && !trickle) {
                    const uint32_t length = uint32_t(text.size());
                    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(connection, request.requestor, XCB_CW_EVENT_MASK, &events);
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, incr, 32, 1,
                                        &length);
                    notify(request, property);
                    trickle = Trickle{request.requestor, property, text, false, Clock::now()};
                    say("trickling");
                } else if (request.target == utf8 && mode != "trickle") {
                    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor, property, utf8, 8,
                                        uint32_t(text.size()), text.data());
                    notify(request, property);
                } else {
                    notify(request, XCB_ATOM_NONE);
                }
            } else if (type == XCB_PROPERTY_NOTIFY && trickle) {
                const auto& change = *reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (change.window == trickle->requestor && change.atom == trickle->property &&
                    change.state == XCB_PROPERTY_DELETE && !trickle->deleted) {
                    trickle->deleted = true;
                    trickle->next = Clock::now() + std::chrono::milliseconds(1900);
                }
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection)) return 1;
        if (lost && !trickle) {
            xcb_disconnect(connection);
            return 0;
        }
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&descriptor, 1, flipping ? 1 : 50);
    }
}
