#pragma once

#include "platform/Updater.h"

namespace platform::x11 {

// The updater of this build. It starts only with an https feed address and the public key that signs
// the updates; the feed reader itself is not part of this build yet, so no check can start.
class X11Updater : public Updater {
    Q_OBJECT
public:
    X11Updater(QString feedUrl, QString publicKey);

    bool start(QString* errorMessage) override;
    bool isStarted() const override { return m_started; }
    bool canCheckForUpdates() const override { return false; }
    QDateTime lastUpdateCheckDate() const override { return {}; }
    bool automaticallyChecksForUpdates() const override { return m_started && m_automaticChecks; }
    void setAutomaticallyChecksForUpdates(bool enabled) override;
    void checkForUpdates() override {}
    void checkForUpdatesInBackground() override {}

private:
    QString m_feedUrl;
    QString m_publicKey;
    bool m_started = false;
    bool m_automaticChecks = false;
};

} // namespace platform::x11
