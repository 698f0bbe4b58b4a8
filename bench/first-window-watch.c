// Prints the CLOCK_MONOTONIC time (ms) at which a window of a process first becomes viewable on the display.
// startup-memory.py starts it before the dock, then writes the dock's pid on its standard input: it prints
// "ready", then "mapped <ms>" once a window whose _NET_WM_PID is that pid (or whose frame holds one) is viewable.
// Each map on the screen is looked at as it comes, so the time is not that of a poll.
#include <xcb/xcb.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), NULL);
    xcb_atom_t a = reply ? reply->atom : XCB_ATOM_NONE;
    free(reply);
    return a;
}

static int viewable(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), NULL);
    int v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return v;
}

static long pid_of(xcb_connection_t* c, xcb_window_t w, xcb_atom_t wm_pid) {
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, wm_pid, XCB_ATOM_CARDINAL, 0, 1), NULL);
    long pid = p && xcb_get_property_value_length(p) == 4 ? (long)*(uint32_t*)xcb_get_property_value(p) : -1;
    free(p);
    return pid;
}

// Whether a viewable top-level window, or a viewable child of one (a window manager's frame), is the process's.
static int shows(xcb_connection_t* c, xcb_window_t root, long pid, xcb_atom_t wm_pid) {
    int found = 0;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), NULL);
    if (!tree) return 0;
    xcb_window_t* top = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
        if (!viewable(c, top[i])) continue;
        if (pid_of(c, top[i], wm_pid) == pid) {
            found = 1;
            break;
        }
        xcb_query_tree_reply_t* inner = xcb_query_tree_reply(c, xcb_query_tree(c, top[i]), NULL);
        if (!inner) continue;
        xcb_window_t* children = xcb_query_tree_children(inner);
        for (int j = 0; j < xcb_query_tree_children_length(inner) && !found; ++j)
            found = viewable(c, children[j]) && pid_of(c, children[j], wm_pid) == pid;
        free(inner);
    }
    free(tree);
    return found;
}

static void watch(xcb_connection_t* c, xcb_window_t w) {
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &mask);
}

int main(void) {
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) return 1;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_atom_t wm_pid = atom(c, "_NET_WM_PID");
    watch(c, root);
    // The frames there already: a window mapped into one is heard of too.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), NULL);
    if (tree) {
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) watch(c, xcb_query_tree_children(tree)[i]);
        free(tree);
    }
    xcb_flush(c);
    printf("ready\n");
    fflush(stdout);
    long pid = 0;
    if (scanf("%ld", &pid) != 1) return 1;
    if (shows(c, root, pid, wm_pid)) {
        printf("mapped %.3f\n", now_ms());
        return 0;
    }
    xcb_generic_event_t* event;
    while ((event = xcb_wait_for_event(c))) {
        const double heard = now_ms();
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            watch(c, ((xcb_create_notify_event_t*)event)->window);
            xcb_flush(c);
        }
        free(event);
        if (type == XCB_MAP_NOTIFY && shows(c, root, pid, wm_pid)) {
            printf("mapped %.3f\n", heard);
            return 0;
        }
    }
    return 1;
}
