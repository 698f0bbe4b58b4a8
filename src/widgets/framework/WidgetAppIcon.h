#pragma once

#include "model/IconImage.h"

#include <QRectF>
#include <QString>

class QPainter;

namespace platform {
class Platform;
}

namespace quayline {

// The icon of the application with a bundle identifier, stretched over the rectangle it is given: the icon its
// installed entry names, else (not installed, or its entry not read yet) the generic application icon. Looked up
// on every draw; the icon theme and the entry reads keep their own caches.
struct WidgetAppIcon {
    QString bundleIdentifier;
    const platform::Platform* platform = nullptr;

    IconImage image() const;
    void paint(QPainter& painter, const QRectF& rect) const;

    bool operator==(const WidgetAppIcon&) const = default;
};

} // namespace quayline
