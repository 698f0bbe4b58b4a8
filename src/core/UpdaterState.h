#pragma once

#include <QObject>

namespace platform {
class Platform;
class Updater;
} // namespace platform

namespace quayline {

// The application's side of software updates that the status menu, the About page and the docks read.
// One instance, owned by the service container and reached through shared(). Until the delegate hands
// it a started updater, every check does nothing.
class UpdaterState : public QObject {
    Q_OBJECT
public:
    explicit UpdaterState(platform::Platform& platform);
    ~UpdaterState() override;

    static UpdaterState* shared();
    static void setShared(UpdaterState* instance);

    platform::Updater* updater() const { return m_updater; }
    // Set once, after the updater has started.
    void setUpdater(platform::Updater* updater);

    // A user-initiated check, when the updater can check now.
    void checkForUpdatesNow();
    // A background check, when the updater checks automatically.
    void checkForUpdatesInBackground();

Q_SIGNALS:
    void updaterChanged();

private:
    platform::Platform& m_platform;
    platform::Updater* m_updater = nullptr;
};

} // namespace quayline
