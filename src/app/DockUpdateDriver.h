#pragma once

#include "dock/ScreenCoordinator.h"

#include <QObject>
#include <QPointer>

#include <cstdint>

namespace platform {
class Platform;
}

namespace quayline {

// The updater's user driver: the conversation about an update in the updater's own windows, and the
// download, extraction and installation as update status that the docks show.
class DockUpdateDriver : public QObject {
    Q_OBJECT
public:
    explicit DockUpdateDriver(platform::Platform& platform);
    ~DockUpdateDriver() override;

    ScreenCoordinator* screenCoordinator() const { return m_screenCoordinator; }
    // Kept weakly: the shelves are closed through it when the user chooses to install.
    void setScreenCoordinator(ScreenCoordinator* coordinator) { m_screenCoordinator = coordinator; }

    std::uint64_t downloadExpectedLength() const { return m_downloadExpectedLength; }
    std::uint64_t downloadReceivedLength() const { return m_downloadReceivedLength; }

private:
    platform::Platform& m_platform;
    QPointer<ScreenCoordinator> m_screenCoordinator;
    std::uint64_t m_downloadExpectedLength = 0;
    std::uint64_t m_downloadReceivedLength = 0;
};

} // namespace quayline
