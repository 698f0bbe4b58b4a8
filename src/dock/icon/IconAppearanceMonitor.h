#pragma once

#include "platform/Appearance.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// Notices when the desktop starts drawing application icons another way (another icon theme, another colour
// scheme) and makes every dock icon resolve its picture again: the shared item pictures and the pixmap cache are
// emptied and the profile manager's custom icon version goes up by one. The first reading after start only sets the
// reference.
class IconAppearanceMonitor : public QObject {
    Q_OBJECT
public:
    explicit IconAppearanceMonitor(platform::Platform& platform);
    ~IconAppearanceMonitor() override;

    // Starts watching; nothing when already started.
    void start();
    bool isStarted() const { return m_started; }
    // Stops watching (dock teardown); a later start takes a new reference.
    void stop();

    // What a change does, also for callers that learned of one themselves.
    void iconAppearanceChanged();

private:
    struct Reading {
        std::optional<QString> iconThemeName;
        platform::ColorScheme colorScheme = platform::ColorScheme::light;
        bool operator==(const Reading&) const = default;
    };
    Reading read() const;
    void check();

    platform::Platform& m_platform;
    bool m_started = false;
    std::optional<Reading> m_last;
    QMetaObject::Connection m_themeConnection;
    QMetaObject::Connection m_schemeConnection;
};

} // namespace quayline
