#pragma once

#include "platform/Appearance.h"

#include <QImage>
#include <QString>

#include <optional>

namespace quayline {

// How the app search draws and remembers its icons. The dock hands in its icon memo, so the pickers and the
// dock share one set of drawn icons; search itself knows nothing of the dock.
class AppSearchIcons {
public:
    virtual ~AppSearchIcons() = default;

    // The icon drawn before for the application at `path`, if it is still remembered. Main thread.
    virtual std::optional<QImage> remembered(const QString& path, platform::ColorScheme scheme) const = 0;
    virtual void remember(const QImage& icon, const QString& path, platform::ColorScheme scheme) const = 0;
    // `picture` drawn into the square of `pointSize` points, 2 pixels a point. Any thread.
    virtual QImage square(const QImage& picture, double pointSize) const = 0;
};

} // namespace quayline
