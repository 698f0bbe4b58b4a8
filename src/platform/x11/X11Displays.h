#pragma once

#include "platform/Displays.h"
#include "platform/Strut.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QHash>
#include <QList>

#include <array>
#include <memory>
#include <optional>

class QScreen;

namespace platform::x11 {

class X11ReservedBands;

// The screens Qt knows, with frames turned bottom-left-origin and identity parts from the EDID
// property of each screen's RandR output (none under Xvfb, which has no EDID). Qt makes one screen per
// RandR monitor; a monitor's number is its first output's, and a monitor without outputs (a split screen,
// `xrandr --setmonitor`) or a screen without RandR gets a number of our own, kept by its name.
// A screen's visible frame is its monitor less the struts of the window manager's clients that lie over it,
// kept out of the manager's own panels too, which only `_NET_WORKAREA` tells of (see Strut::withinWorkArea): the work
// area, which Qt's available geometry follows, is one rectangle for all monitors, cut here to each monitor.
// The bands reserved for us (X11ReservedBands) are left out of both: an edge of the work area that one of them made
// stands where it stood before, as the panels left it.
class X11Displays : public Displays, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    X11Displays();
    ~X11Displays() override;

    QList<DisplayInfo> displays() const override;
    std::optional<DisplayInfo> mainDisplay() const override;
    std::optional<DisplayInfo> displayUnderPointer() const override;

    void reserveBand(const QString& owner, const std::optional<ReservedBand>& band) override;
    bool requestFrameExtents(quint32 window) override;
    std::optional<QMargins> frameExtents(quint32 window) const override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    QList<ReservedBand> reservedBands() const override { return m_keptBands.values(); }

private:
    struct Output {
        quint32 id = 0;
        QByteArray edid;
    };

    void watch(QScreen* screen);
    void updateDevicePixels();
    DisplayInfo describe(const QScreen& screen) const;
    // The output of each RandR monitor and of each connected output, by name; read once per change of the
    // screens.
    const QHash<QString, Output>& outputs() const;
    quint32 displayIDOf(const QString& name, const Output& output) const;
    // The struts of the managed clients, read once per change; none without a window manager's client list.
    const std::optional<QList<Strut>>& struts() const;
    // The current desktop's work area, read with the struts; none without one.
    const std::optional<QRectF>& workArea() const;
    // The work area as the manager would have it without our bands (device pixels, on a root of that size).
    QRectF workAreaWithoutOwnBands(const QRectF& work, QSizeF rootSize) const;
    // A band of ours in the root's device pixels, top-left origin.
    ReservedBand deviceBand(const ReservedBand& band) const;
    // The root's shown windows but ours (device pixels), read with the work area where one of its edges lies
    // inside the root: the manager's own panels are among them.
    const QList<QRectF>& shownWindows() const;
    QRectF visibleArea(const QScreen& screen) const;
    // A client came or went, or the work area was written again (as the window manager does for every strut
    // change): announce a change when a visible frame moved, which Qt's available geometry may not show.
    void checkVisibleFrames();
    void postVisibleFramesCheck();

    // X atoms.
    quint32 m_clientListAtom = 0;
    quint32 m_workAreaAtom = 0;
    quint32 m_strutPartialAtom = 0;
    quint32 m_strutAtom = 0;
    quint32 m_currentDesktopAtom = 0;
    quint32 m_frameExtentsAtom = 0;
    quint32 m_requestFrameExtentsAtom = 0;
    quint32 m_supportedAtom = 0;
    // Whether the manager lists _NET_REQUEST_FRAME_EXTENTS in _NET_SUPPORTED; read when first asked, again after
    // the manager writes the list (a new manager).
    mutable std::optional<bool> m_answersFrameRequests;
    bool m_checkPosted = false;
    QList<QRectF> m_visibleFrames;
    mutable std::optional<std::optional<QList<Strut>>> m_struts;
    mutable std::optional<std::optional<QRectF>> m_workArea;
    mutable std::optional<QList<QRectF>> m_shownWindows;
    // Each managed client's strut as last read; emptied when the work area is written again.
    mutable QHash<quint32, std::optional<Strut>> m_clientStruts;

    std::unique_ptr<X11ReservedBands> m_bands; // none without Qt's connection
    QHash<QString, ReservedBand> m_keptBands;  // by owner, as given
    // Each edge of the work area (left, right, top, bottom) as last read where none of our bands made it.
    mutable std::array<std::optional<double>, 4> m_workAreaEdges;

    mutable std::optional<QHash<QString, Output>> m_outputs;
    // Numbers of our own, kept by screen name for as long as we run, so a screen keeps its number.
    mutable QHash<QString, quint32> m_ownIDs;
};

} // namespace platform::x11
