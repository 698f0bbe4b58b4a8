/*
 * Answers callers with the machine's position, either from a fix that is recent enough or through
 * one request they all share. Callers of a request queue as waiters, and the first one arms the
 * time-out. A new fix, a failure, a refusal or the time-out, whichever comes first, goes through
 * finish, which stops the updates, cancels the timer and answers the whole queue.
 */
#include "widgets/weather/WeatherLocationService.h"

#include "core/PermissionNames.h"
#include "platform/Platform.h"

#include <QMetaObject>
#include <QPointer>

namespace quayline {
namespace {

using Authorization = platform::Location::Authorization;

bool isRefused(Authorization status) {
    return status == Authorization::denied || status == Authorization::restricted;
}

WeatherError denied() {
    return WeatherError::of(WeatherError::Case::locationDenied);
}

} // namespace

WeatherLocationService::WeatherLocationService(platform::Platform& platform, QObject* parent)
    : WeatherLocationService(platform, platform.location(), parent) {}

WeatherLocationService::WeatherLocationService(platform::Platform& platform, platform::Location& location,
                                               QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_location(location) {
    connect(&m_location, &platform::Location::locationsUpdated, this, &WeatherLocationService::onLocationsUpdated);
    connect(&m_location, &platform::Location::failed, this, &WeatherLocationService::onFailed);
    connect(&m_location, &platform::Location::authorizationChanged, this,
            &WeatherLocationService::onAuthorizationChanged);
}

WeatherLocationService::~WeatherLocationService() {
    // The timer is cancelled, and updates are stopped only if a request was running. Waiters still
    // queued are dropped without an answer.
    if (m_timeoutToken) m_platform.scheduler().cancel(m_timeoutToken);
    if (!m_waiters.empty()) m_location.stopUpdating();
}

void WeatherLocationService::answerLater(Completion done, LocationResult result) {
    // The queued connection makes the answer wait for the event loop, so the callback never runs
    // inside currentLocation. With this object as its context, the call is discarded if the
    // service is destroyed first.
    QMetaObject::invokeMethod(
        this, [done = std::move(done), result = std::move(result)] { done(result); }, Qt::QueuedConnection);
}

void WeatherLocationService::currentLocation(Completion done) {
    if (!m_location.servicesEnabled()) return answerLater(std::move(done), denied());
    if (const auto fix = m_location.lastFix(); fix && fix->timestamp.isValid()) {
        // The age is absolute, so a fix stamped ahead of the clock is judged by its distance too.
        // A fix 299 s old is reused, one of exactly 300 s is not. This runs before the refusal
        // check, so a recent fix still answers when access is denied.
        const qint64 age = std::abs(fix->timestamp.msecsTo(m_platform.clock().wallNow()));
        if (age < std::chrono::milliseconds(reuseAge).count()) return answerLater(std::move(done), *fix);
    }
    if (isRefused(m_location.authorizationStatus())) return answerLater(std::move(done), denied());
    startRequest(std::move(done));
}

void WeatherLocationService::startRequest(Completion done) {
    m_waiters.push_back(std::move(done));
    // A second caller joins the first one's wait and its time-out.
    if (!m_timeoutToken) armTimeout();
    // While access is undecided only the question is asked; onAuthorizationChanged starts the
    // updates once it is granted. The time-out is already running, so it also covers the time the
    // user takes to decide.
    if (m_location.authorizationStatus() == Authorization::notDetermined)
        m_location.requestWhenInUseAuthorization();
    else
        m_location.startUpdating();
}

void WeatherLocationService::armTimeout() {
    QPointer<WeatherLocationService> self(this);
    m_timeoutToken = m_platform.scheduler().scheduleAfterContinuous(timeout, [self] {
        if (!self) return;
        // The timer has fired, so its token is cleared before finish could cancel it. A last fix
        // of whatever age is then preferred to an error.
        self->m_timeoutToken = 0;
        if (const auto fix = self->m_location.lastFix()) return self->finish(*fix);
        self->finish(WeatherError::of(WeatherError::Case::locationUnavailable));
    });
}

void WeatherLocationService::finish(const LocationResult& result) {
    m_location.stopUpdating();
    if (m_timeoutToken) m_platform.scheduler().cancel(m_timeoutToken);
    m_timeoutToken = 0;
    // Emptied before anyone is answered, so a waiter that asks again starts a new request.
    std::vector<Completion> waiters;
    waiters.swap(m_waiters);
    for (Completion& waiter : waiters)
        waiter(result);
}

void WeatherLocationService::onLocationsUpdated(const QList<platform::Location::Fix>& fixes) {
    if (m_waiters.empty()) return;
    std::optional<platform::Location::Fix> fix;
    // The last entry of the list is used. An empty list falls back to the stored fix, and with
    // neither the waiters go on waiting.
    if (!fixes.isEmpty())
        fix = fixes.last();
    else
        fix = m_location.lastFix();
    if (!fix) return;
    finish(*fix);
}

void WeatherLocationService::onFailed(int code, const QString& description) {
    // An unknown location does not end the request; a later fix or the time-out will.
    if (m_waiters.empty() || code == platform::Location::locationUnknownCode) return;
    finish(WeatherError::platform(description));
}

void WeatherLocationService::onAuthorizationChanged() {
    if (m_waiters.empty()) return;
    const Authorization status = m_location.authorizationStatus();
    if (!m_location.servicesEnabled() || isRefused(status)) return finish(denied());
    if (status == Authorization::authorizedAlways || status == Authorization::authorizedWhenInUse)
        m_location.startUpdating();
}

void WeatherLocationService::requestAccess() {
    // When access is already granted, this does nothing.
    const Authorization status = m_location.authorizationStatus();
    if (!m_location.servicesEnabled() || isRefused(status)) {
        openSystemSettingsPane(m_platform, locationSettingsPane);
        return;
    }
    if (status == Authorization::notDetermined) m_location.requestWhenInUseAuthorization();
}

} // namespace quayline
