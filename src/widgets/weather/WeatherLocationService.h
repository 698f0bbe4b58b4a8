#pragma once

#include "platform/Location.h"
#include "platform/Result.h"
#include "platform/Scheduler.h"
#include "widgets/weather/WeatherError.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

// The machine's current position for the weather: a recent fix is reused, any number of callers wait for one
// new fix together, and the wait ends 20 s after the first caller (counting sleep). Main thread.
class WeatherLocationService : public QObject {
    Q_OBJECT
public:
    using LocationResult = platform::Result<platform::Location::Fix, WeatherError>;
    using Completion = std::function<void(LocationResult)>;

    static constexpr std::chrono::seconds reuseAge{300};
    static constexpr std::chrono::seconds timeout{20};
    static inline const QString locationSettingsPane =
        QStringLiteral("com.apple.preference.security?Privacy_LocationServices");

    explicit WeatherLocationService(platform::Platform& platform, QObject* parent = nullptr);
    WeatherLocationService(platform::Platform& platform, platform::Location& location, QObject* parent = nullptr);
    ~WeatherLocationService() override;

    // The answer comes later on the main thread, never inside the call.
    void currentLocation(Completion done);
    // For the "Use Current Location" switch: asks for access, or shows the desktop's settings when it was refused.
    void requestAccess();

    bool isWaiting() const { return !m_waiters.empty(); }

private:
    void startRequest(Completion done);
    void armTimeout();
    void finish(const LocationResult& result);
    void answerLater(Completion done, LocationResult result);
    void onLocationsUpdated(const QList<platform::Location::Fix>& fixes);
    void onFailed(int code, const QString& description);
    void onAuthorizationChanged();

    platform::Platform& m_platform;
    platform::Location& m_location;
    std::vector<Completion> m_waiters;
    platform::Scheduler::Token m_timeoutToken = 0;
};

} // namespace quayline
