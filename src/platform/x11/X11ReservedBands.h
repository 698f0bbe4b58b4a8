#pragma once

#include "platform/Displays.h"

#include <QHash>
#include <QList>
#include <QString>

#include <xcb/xcb.h>

#include <array>
#include <optional>

namespace platform::x11 {

// The bands the window manager keeps free for us, in the root's device pixels (top-left origin): one window of our own
// per band, managed and mapped so that the manager reads its strut (_NET_WM_STRUT_PARTIAL, and _NET_WM_STRUT for those
// that read only that), of the dock type, on every desktop, left out of task lists and switchers, taking no input and
// drawing nothing. It remembers the inner edges its bands had lately, so that a work-area edge that one of them made
// can be told from one a panel made.
class X11ReservedBands {
public:
    // On Qt's connection, whose windows live as long as the application.
    explicit X11ReservedBands(xcb_connection_t* connection);
    ~X11ReservedBands();
    X11ReservedBands(const X11ReservedBands&) = delete;
    X11ReservedBands& operator=(const X11ReservedBands&) = delete;

    // The band kept for one owner from now on, or none; false when that is what it kept already.
    bool reserve(const QString& owner, const std::optional<ReservedBand>& band);
    bool isOwnWindow(xcb_window_t window) const;
    // Whether `at`, a root coordinate across that edge, is the inner edge of a band we kept there lately.
    bool isOwnEdge(ReservedBand::Edge edge, double at) const;
    // The twelve values of the band's partial strut on a root of that size.
    static std::array<uint32_t, 12> partialStrut(const ReservedBand& band, QSizeF rootSize);
    // Whether a strut can keep the band and nothing more of the monitors (root pixels): a strut reaches from the root's
    // edge, so a band at an edge where another monitor lies beyond would keep that monitor from windows too.
    static bool keepsOnlyItsMonitor(const ReservedBand& band, const QList<QRectF>& monitors);

private:
    struct Reservation {
        xcb_window_t window = XCB_WINDOW_NONE;
        ReservedBand band;
    };
    xcb_atom_t atom(const char* name);
    xcb_window_t createWindow(const ReservedBand& band);
    void writeStrut(xcb_window_t window, const ReservedBand& band);
    void noteEdge(const ReservedBand& band);

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    QHash<QByteArray, xcb_atom_t> m_atoms;
    QHash<QString, Reservation> m_reservations;
    std::array<QList<double>, 4> m_innerEdges; // by edge, the latest last
};

} // namespace platform::x11
