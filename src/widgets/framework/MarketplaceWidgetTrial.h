#pragma once

#include "widgets/framework/marketplace/MarketplaceError.h"
#include "widgets/framework/marketplace/MarketplaceWidgetEntry.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class DockProfileManager;
class MarketplaceInstaller;
class WidgetMarketplace;

// The one try-out of a catalogue widget: its bundle, downloaded and checked like an installation, stays in a
// temporary folder and is loaded as a trial provider, shown in a temporary stack on the active profile. One
// instance, owned by the service container and reached through shared(). Main thread.
class MarketplaceWidgetTrial : public QObject {
    Q_OBJECT
public:
    struct Trial {
        MarketplaceWidgetEntry entry;
        QString directory;
        QString stackId;
    };

    // Temporary stacks are known by this prefix alone; every one is removed at launch.
    static constexpr const char* stackIdPrefix = "trial-";

    MarketplaceWidgetTrial(platform::Platform& platform, WidgetMarketplace& marketplace,
                           MarketplaceInstaller& installer, DockProfileManager& profiles, QObject* parent = nullptr);
    ~MarketplaceWidgetTrial() override;

    static MarketplaceWidgetTrial* shared();
    static void setShared(MarketplaceWidgetTrial* instance);

    const std::optional<Trial>& current() const { return m_current; }

    // Puts the entry's widget on the dock for a try-out, ending the current one; `done` gets nothing once it
    // shows (at once when this widget is already on trial), else why not. A start begun while another runs
    // waits for it, so there is never more than one try-out.
    void start(const MarketplaceWidgetEntry& entry, std::function<void(std::optional<MarketplaceError>)> done);
    // Ends the current try-out: its stack, its provider and its folder go. Nothing without one.
    void end();
    // Removes every temporary stack and the trials folder a run left behind (launch, after loading).
    void removeStaleTrials();

    // "VovudidaZovWidgetTrials" in the user's temporary folder; empty when there is none.
    QString trialsDirectory() const;

private:
    using Done = std::function<void(std::optional<MarketplaceError>)>;
    struct PendingStart {
        MarketplaceWidgetEntry entry;
        Done done;
    };

    void runStart(const MarketplaceWidgetEntry& entry, Done done);
    void finishStart(const MarketplaceWidgetEntry& entry, const QString& bundlePath, const QString& workFolder,
                     const Done& done);
    void startFinished();

    platform::Platform& m_platform;
    WidgetMarketplace& m_marketplace;
    MarketplaceInstaller& m_installer;
    DockProfileManager& m_profiles;
    std::optional<Trial> m_current;
    bool m_starting = false;
    std::deque<PendingStart> m_pendingStarts;
};

} // namespace quayline
