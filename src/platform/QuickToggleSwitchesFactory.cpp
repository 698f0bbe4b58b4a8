/*
 * Picks the switches by the platform's backend: scripted ones over its workspace for sim,
 * otherwise ones that talk to the desktop over the system and session buses. The latter are
 * wrapped so that they share ownership of the desktop settings their base works on.
 */
#include "platform/QuickToggleSwitchesFactory.h"

#include "platform/sim/SimQuickToggleSwitches.h"
#include "platform/x11/X11QuickToggleSwitches.h"

#include <QDBusConnection>

namespace platform {

namespace {

// The switches hold the settings they were given for as long as they live.
class OwningSwitches final : public x11::X11QuickToggleSwitches {
public:
    // The base is built before m_settings, so `*settings` is read while the parameter still holds
    // the pointer; only then is it moved.
    OwningSwitches(std::shared_ptr<DesktopSettings> settings, Appearance& appearance)
        : X11QuickToggleSwitches(QDBusConnection::systemBus(), QDBusConnection::sessionBus(), *settings, appearance,
                                 isGnomeDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP")),
                                 x11::xScreenSaverSuspender())
        , m_settings(std::move(settings)) {}

private:
    std::shared_ptr<DesktopSettings> m_settings;
};

} // namespace

std::unique_ptr<QuickToggleSwitches> createQuickToggleSwitches(Platform& platform) {
    if (platform.backend() == Backend::sim) return std::make_unique<sim::SimQuickToggleSwitches>(platform.workspace());
    return std::make_unique<OwningSwitches>(platform.sharedDesktopSettings(), platform.appearance());
}

} // namespace platform
