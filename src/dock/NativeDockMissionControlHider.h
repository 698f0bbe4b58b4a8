#pragma once

#include <QObject>

namespace platform {
class Platform;
}

namespace quayline {

// The hold client that keeps the system Dock out of Mission Control through the hold helper.
class NativeDockMissionControlHider : public QObject {
    Q_OBJECT
public:
    explicit NativeDockMissionControlHider(platform::Platform& platform);
    ~NativeDockMissionControlHider() override;

    // Releases the hold and closes the pipe to the helper.
    void stop();

private:
    platform::Platform& m_platform;
};

} // namespace quayline
