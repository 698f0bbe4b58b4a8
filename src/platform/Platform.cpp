#include "platform/Platform.h"

#include "platform/AppLifecycle.h"
#include "platform/Appearance.h"
#include "platform/Clock.h"
#include "platform/Displays.h"
#include "platform/FileViewer.h"
#include "platform/PreferencesDomain.h"
#include "platform/PropertyListPreferencesDomain.h"
#include "platform/Scheduler.h"
#include "platform/StatusItem.h"
#include "platform/Updater.h"
#include "platform/Workspace.h"

#include <mutex>

namespace platform {

std::optional<Backend> backendFromEnvironment(QString* errorMessage) {
    const QString name = qEnvironmentVariable("QUAYLINE_PLATFORM");
    if (name.isEmpty() || name == QLatin1String("x11")) return Backend::x11;
    if (name == QLatin1String("sim")) return Backend::sim;
    if (errorMessage)
        *errorMessage = QStringLiteral("QUAYLINE_PLATFORM must be \"x11\" or \"sim\", not \"%1\"").arg(name);
    return std::nullopt;
}

Platform::Platform(Backend backend, FileLocations locations, Facilities facilities)
    : m_backend(backend)
    , m_locations(std::move(locations))
    , m_facilities(std::move(facilities)) {}

Platform::~Platform() = default;

PreferencesDomain& Platform::applicationPreferences() {
    // Any thread may ask first; the domain moves itself to the main thread for its file watch.
    static std::mutex creation;
    std::lock_guard lock(creation);
    if (!m_applicationPreferences) {
        const QString name = QStringLiteral("com.vovudidazov.quayline");
        // Asked first on the main thread (the program's start), a file another program is still writing is waited
        // for on the event loop: see isOpening().
        m_applicationPreferences = std::make_unique<PropertyListPreferencesDomain>(
            name, m_locations.preferencesFile(name), scheduler(), PropertyListPreferencesDomain::OpenWait::onEventLoop);
    }
    return *m_applicationPreferences;
}

double Platform::refreshRateOf(const QString& displayName) const {
    const QList<DisplayInfo> screens = displays().displays();
    for (const DisplayInfo& screen : screens)
        if (!displayName.isEmpty() && screen.name == displayName) return screen.refreshRate;
    for (const DisplayInfo& screen : screens)
        if (screen.isMain) return screen.refreshRate;
    return screens.isEmpty() ? FrameClock::defaultRate : screens.front().refreshRate;
}

FrameClock& Platform::frameClock(const QString& displayName) const {
    if (!m_followsDisplays) {
        m_followsDisplays = true;
        QObject::connect(&displays(), &Displays::displaysChanged, &displays(), [this] {
            for (const auto& [name, clock] : m_frameClocks)
                clock->setFramesPerSecond(refreshRateOf(name));
        });
    }
    // Empty names the main display: what moves on it shares its one timer.
    QString name = displayName;
    if (name.isEmpty())
        if (const std::optional<DisplayInfo> main = displays().mainDisplay()) name = main->name;
    auto& clock = m_frameClocks[name];
    if (!clock) clock = std::make_unique<FrameClock>(scheduler(), refreshRateOf(name));
    return *clock;
}

} // namespace platform
