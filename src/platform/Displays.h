#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace platform {

// One screen. Frames are bottom-left-origin (see Geometry.h).
struct DisplayInfo {
    QString name;          // the connector or Qt screen name
    QRectF frame;
    QRectF visibleFrame;
    qreal devicePixelRatio = 1;
    // Stable-identity parts; zero or empty where the display gives none (no EDID).
    quint32 vendorNumber = 0;
    quint32 modelNumber = 0;
    quint32 serialNumber = 0;
    QString uuid;
    bool isMain = false;
    quint32 displayID = 0; // the display's number (the RandR output on x11); 0 when unknown

    bool operator==(const DisplayInfo&) const = default;
};

class Displays : public QObject {
    Q_OBJECT
public:
    ~Displays() override = default;

    virtual QList<DisplayInfo> displays() const = 0;
    virtual std::optional<DisplayInfo> mainDisplay() const = 0;
    virtual std::optional<DisplayInfo> displayUnderPointer() const = 0;

Q_SIGNALS:
    void displaysChanged();

protected:
    Displays() = default;
};

} // namespace platform
