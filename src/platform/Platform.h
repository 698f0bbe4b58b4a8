#pragma once

#include "platform/AppLifecycle.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Displays.h"
#include "platform/FileLocations.h"
#include "platform/Scheduler.h"
#include "platform/StatusItem.h"
#include "platform/Updater.h"
#include "platform/Workspace.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform {

class PreferencesDomain;

enum class Backend { x11, sim };

// QUAYLINE_PLATFORM = x11 (default) or sim; nothing for any other value.
std::optional<Backend> backendFromEnvironment(QString* errorMessage);

// One instance of each facility of the chosen backend, handed down by the service container.
class Platform {
public:
    struct Facilities {
        std::unique_ptr<Clock> clock;
        std::unique_ptr<Scheduler> scheduler;
        std::unique_ptr<Workspace> workspace;
        std::unique_ptr<Displays> displays;
        std::unique_ptr<AppLifecycle> appLifecycle;
        std::unique_ptr<StatusItem> statusItem;
        std::unique_ptr<Updater> updater;
        std::unique_ptr<Appearance> appearance;
    };

    // Builds the backend's facilities. Needs a QGuiApplication (or QApplication) for x11.
    static std::unique_ptr<Platform> create(Backend backend, FileLocations locations);

    Platform(Backend backend, FileLocations locations, Facilities facilities);
    ~Platform();

    Backend backend() const { return m_backend; }
    const FileLocations& fileLocations() const { return m_locations; }
    Clock& clock() const { return *m_facilities.clock; }
    Scheduler& scheduler() const { return *m_facilities.scheduler; }
    Workspace& workspace() const { return *m_facilities.workspace; }
    Displays& displays() const { return *m_facilities.displays; }
    AppLifecycle& appLifecycle() const { return *m_facilities.appLifecycle; }
    StatusItem& statusItem() const { return *m_facilities.statusItem; }
    Updater& updater() const { return *m_facilities.updater; }
    Appearance& appearance() const { return *m_facilities.appearance; }

    // The product's own preferences domain, opened on its file on first use.
    PreferencesDomain& applicationPreferences();

private:
    Backend m_backend;
    FileLocations m_locations;
    Facilities m_facilities;
    std::unique_ptr<PreferencesDomain> m_applicationPreferences;
};

} // namespace platform
