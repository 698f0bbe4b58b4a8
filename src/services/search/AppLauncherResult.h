#pragma once

#include <QImage>
#include <QMetaType>
#include <QString>

#include <optional>

namespace quayline {

// One installed application found by the app search, with its icon ready to draw.
struct AppLauncherResult {
    QString id;                              // the same as bundlePath
    QString name;                            // display name, without a trailing ".app"
    QString bundlePath;                      // the application's desktop entry file
    std::optional<QString> bundleIdentifier; // its desktop-file id
    QImage icon;                             // 32 × 32 points in 64 × 64 pixels

    bool operator==(const AppLauncherResult&) const = default;
};

} // namespace quayline

Q_DECLARE_METATYPE(quayline::AppLauncherResult)
