#pragma once

#include "platform/DevicePixels.h"

#include <QList>
#include <QMargins>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// One screen. Frames are bottom-left-origin (see Geometry.h).
struct DisplayInfo {
    QString name; // the connector or Qt screen name
    QRectF frame;
    QRectF visibleFrame;
    qreal devicePixelRatio = 1;
    double refreshRate = 60; // frames a second
    // Stable-identity parts; zero or empty where the display gives none (no EDID).
    quint32 vendorNumber = 0;
    quint32 modelNumber = 0;
    quint32 serialNumber = 0;
    QString uuid;
    bool isMain = false;
    // The display's number, unique among the displays and kept while the display stays (x11: its RandR monitor's
    // first output, else a number of our own); 0 when unknown.
    quint32 displayID = 0;

    bool operator==(const DisplayInfo&) const = default;
};

// A band along one edge of a display that other applications' windows are kept out of, as the desktop keeps them out
// of its own panels: a maximized window ends at the band's inner edge.
struct ReservedBand {
    enum class Edge : uint8_t { left, right, top, bottom };
    Edge edge = Edge::bottom;
    // From the display's edge to the band's inner edge, over the span kept free; bottom-left origin, as frames.
    QRectF rect;

    bool operator==(const ReservedBand&) const = default;
};

class Displays : public QObject {
    Q_OBJECT
public:
    ~Displays() override = default;

    virtual QList<DisplayInfo> displays() const = 0;
    virtual std::optional<DisplayInfo> mainDisplay() const = 0;
    virtual std::optional<DisplayInfo> displayUnderPointer() const = 0;

    // Keeps a band free of other windows for `owner` (one band each, a display's dock), in place of the one it kept
    // before; nothing gives it back. The visible frames leave these bands out: they stay what the desktop's own panels
    // leave, so that what is placed by them, the band itself first, does not move for it. Where the desktop keeps
    // nothing free for an application (sim), nothing happens. Main thread.
    virtual void reserveBand(const QString& owner, const std::optional<ReservedBand>& band) {
        Q_UNUSED(owner);
        Q_UNUSED(band);
    }
    // The visible frame less the bands kept above: where the desktop lets other windows go, and so where the
    // program's own windows open (the settings window).
    QRectF windowFrame(const DisplayInfo& display) const { return frameLessBands(display, reservedBands()); }
    // `display`'s visible frame with each band that lies on the display cut from the side of its edge; the visible
    // frame itself when the bands would leave nothing.
    static QRectF frameLessBands(const DisplayInfo& display, const QList<ReservedBand>& bands);

    // The frame the window manager puts around one of our own framed windows, or will once it maps it: asks the
    // manager to tell it before then, where it answers such a request (false where it does not, nothing asked); the
    // answer comes as frameExtentsChanged. Main thread.
    virtual bool requestFrameExtents(quint32 window) {
        Q_UNUSED(window);
        return false;
    }
    // The frame's width on each side in logical pixels, as the manager last told it; none before it has.
    virtual std::optional<QMargins> frameExtents(quint32 window) const {
        Q_UNUSED(window);
        return std::nullopt;
    }

    // How the window server's device pixels map onto these screens' logical pixels, for the backend's facilities
    // that read or write the window server's coordinates. Any thread.
    DevicePixels devicePixels() const {
        QMutexLocker locker(&m_pixelsLock);
        return m_pixels;
    }

Q_SIGNALS:
    void displaysChanged();
    // The manager told (again) the frame it puts around one of our windows.
    void frameExtentsChanged(quint32 window);

protected:
    Displays() = default;
    // The bands kept now, as reserveBand was given them.
    virtual QList<ReservedBand> reservedBands() const { return {}; }
    // The backend sets it whenever its screens change, before it announces the change.
    void setDevicePixels(DevicePixels pixels) {
        QMutexLocker locker(&m_pixelsLock);
        m_pixels = std::move(pixels);
    }

private:
    mutable QMutex m_pixelsLock;
    DevicePixels m_pixels;
};

} // namespace platform
