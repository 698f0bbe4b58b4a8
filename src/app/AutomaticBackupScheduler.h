#pragma once

#include <QObject>

namespace platform {
class Platform;
}

namespace quayline {

// The daily settings backup while `automaticBackupsEnabled` is on. Owned by the application delegate;
// started as the last step of initializing the application.
class AutomaticBackupScheduler : public QObject {
    Q_OBJECT
public:
    explicit AutomaticBackupScheduler(platform::Platform& platform);
    ~AutomaticBackupScheduler() override;

    // Begins following `automaticBackupsEnabled`; nothing when already started.
    void start();
    bool isStarted() const { return m_started; }

private:
    platform::Platform& m_platform;
    bool m_started = false;
};

} // namespace quayline
