#pragma once

#include <QObject>

namespace platform {
class Platform;
}

namespace quayline {

// Watches for changes of the application-icon appearance through a tiny probe window.
class IconAppearanceMonitor : public QObject {
    Q_OBJECT
public:
    explicit IconAppearanceMonitor(platform::Platform& platform);
    ~IconAppearanceMonitor() override;

    // Puts up the probe window; nothing when it already exists.
    void start();
    bool hasWindow() const { return m_hasWindow; }
    // Orders the probe window out and drops it (dock teardown).
    void dropWindow();

private:
    platform::Platform& m_platform;
    bool m_hasWindow = false;
};

} // namespace quayline
