#pragma once

#include "platform/UpdateUserDriver.h"
#include "platform/UpdaterDelegate.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

namespace platform {

// The software-update machinery: feed check, download, signature check, unpacking, installation and
// relaunch, shown through a user driver and reported to a delegate. None is configured by default:
// start() then fails. Until it has started, nothing can be checked and every flag reads false.
// Main thread only.
class Updater : public QObject {
    Q_OBJECT
public:
    ~Updater() override = default;

    // Set before start(); both are kept unowned and may be cleared (nullptr) by their owners.
    void setDelegate(UpdaterDelegate* delegate) { m_delegate = delegate; }
    UpdaterDelegate* delegate() const { return m_delegate; }
    void setUserDriver(UpdateUserDriver* driver) { m_userDriver = driver; }
    UpdateUserDriver* userDriver() const { return m_userDriver; }
    // The updater's own windows for the conversation about an update.
    virtual std::unique_ptr<UpdateUserDriver> createStandardUserDriver() = 0;

    // Starts the updater once; false with a reason (for "[Updater] Failed to start") when it cannot,
    // for example without a feed address. A later call returns the first outcome.
    virtual bool start(QString* errorMessage) = 0;
    virtual bool isStarted() const = 0;

    // Whether a check may start now (started, and no check, download or installation running).
    virtual bool canCheckForUpdates() const = 0;
    // When the last check was made; invalid when never.
    virtual QDateTime lastUpdateCheckDate() const = 0;
    // Whether the updater checks by itself in the background; false until started.
    virtual bool automaticallyChecksForUpdates() const = 0;
    // Ignored until started.
    virtual void setAutomaticallyChecksForUpdates(bool enabled) = 0;

    // A user-initiated check; nothing when no check may start.
    virtual void checkForUpdates() = 0;
    // A background check; nothing unless started with automatic checks on.
    virtual void checkForUpdatesInBackground() = 0;

Q_SIGNALS:
    void canCheckForUpdatesChanged(bool canCheck);
    void lastUpdateCheckDateChanged(const QDateTime& date);
    void automaticallyChecksForUpdatesChanged(bool enabled);

protected:
    Updater() = default;

private:
    UpdaterDelegate* m_delegate = nullptr;
    UpdateUserDriver* m_userDriver = nullptr;
};

} // namespace platform
