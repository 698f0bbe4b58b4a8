#pragma once

#include "platform/DevicePixels.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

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

class Displays : public QObject {
    Q_OBJECT
public:
    ~Displays() override = default;

    virtual QList<DisplayInfo> displays() const = 0;
    virtual std::optional<DisplayInfo> mainDisplay() const = 0;
    virtual std::optional<DisplayInfo> displayUnderPointer() const = 0;

    // How the window server's device pixels map onto these screens' logical pixels, for the backend's facilities
    // that read or write the window server's coordinates. Any thread.
    DevicePixels devicePixels() const {
        QMutexLocker locker(&m_pixelsLock);
        return m_pixels;
    }

Q_SIGNALS:
    void displaysChanged();

protected:
    Displays() = default;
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
