#pragma once

#include <QObject>

namespace platform {
class Platform;
}

namespace quayline {

// A try-out of a marketplace widget on the dock. One instance, owned by the service container and
// reached through shared().
class MarketplaceWidgetTrial : public QObject {
    Q_OBJECT
public:
    explicit MarketplaceWidgetTrial(platform::Platform& platform);
    ~MarketplaceWidgetTrial() override;

    static MarketplaceWidgetTrial* shared();
    static void setShared(MarketplaceWidgetTrial* instance);

    bool isRunning() const { return m_running; }

    // Removes what a try-out of an earlier run left behind (launch step 7).
    void removeLeftovers();
    // Ends the running try-out, if any (shutdown step 1).
    void endCurrent();

private:
    platform::Platform& m_platform;
    bool m_running = false;
};

} // namespace quayline
