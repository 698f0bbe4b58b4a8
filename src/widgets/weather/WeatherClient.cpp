/*
 * Turns a place setting into coordinates and the coordinates into a forecast, reusing recent
 * answers on the way. A refresh resolves the place, looks in the forecast cache, joins or starts a
 * fetch and stores what comes back; the immediate lookups read the same caches without starting
 * any work. The caches and the lists of waiting callers are shared state behind m_lock, and
 * callbacks run only once that lock is released, so a callback may call straight back into the
 * client. Asynchronous steps hold the client through a QPointer and test it before touching
 * members, since the client can be destroyed while an answer is on its way.
 */
#include "widgets/weather/WeatherClient.h"

#include "BuildInfo.h"
#include "core/HttpsFetcher.h"
#include "platform/Platform.h"
#include "widgets/weather/LocationForecastSource.h"
#include "widgets/weather/WeatherLocationService.h"
#include "widgets/weather/WeatherPlaceCatalog.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace quayline {
namespace {

// Rounded half away from zero; a value with no 64-bit integer form (not finite, or too large) counts as 0.
std::int64_t roundedPercent(double value) {
    // std::round passes NaN and infinities through, so one test after rounding catches them too.
    // The bound lies just under 2^63 (about 9.223e18), beyond which the cast would be undefined.
    // 62.5 gives 63, -0.5 gives -1.
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded < -9.2e18 || rounded > 9.2e18) return 0;
    return static_cast<std::int64_t>(rounded);
}

// The scale is the number of steps per unit: 48.8566 at scale 100 becomes 4885.66, then 4886, then
// 48.86.
double roundedTo(double value, double scale) {
    return std::round(value * scale) / scale;
}

// Not owned: whoever sets it keeps the client alive, and the client's destructor clears it.
WeatherClient* sharedClient = nullptr;

// Cannot collide with the other keys of the resolved-place cache, which start with "coords:" or
// "timezone:".
const QString currentKey = QStringLiteral("current");

} // namespace

WeatherClient::WeatherClient(platform::Platform& platform, QObject* parent)
    : WeatherClient(platform, Configuration(), parent) {}

// The helpers are children of this object and go with it. They read the member m_configuration,
// since the parameter has been moved from by then, so that member has to be declared ahead of
// them. A location given in the configuration wins over the platform's own.
WeatherClient::WeatherClient(platform::Platform& platform, Configuration configuration, QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_configuration(std::move(configuration))
    , m_places(new WeatherPlaceCatalog(m_configuration.placesFile, this))
    , m_locationService(new WeatherLocationService(
          platform, m_configuration.location ? *m_configuration.location : platform.location(), this))
    , m_forecastSource(new LocationForecastSource(platform.clock(), m_configuration.forecastService,
                                                  m_configuration.requestTimeout, this))
    , m_fetcher(new HttpsFetcher(this)) {}

// Clears the shared pointer only when it points here, so destroying a second client leaves the
// shared one in place.
WeatherClient::~WeatherClient() {
    if (sharedClient == this) sharedClient = nullptr;
}

WeatherClient* WeatherClient::shared() {
    return sharedClient;
}

// Takes no ownership: a client set earlier is forgotten, not deleted.
void WeatherClient::setShared(WeatherClient* client) {
    sharedClient = client;
}

// Queues the answer on this object's event loop, so a caller served from a cache gets its callback
// after its own call has returned, as with a fetched answer. Because the client is the context
// object, destroying it drops a queued answer and the callback is never called. The lambda is
// mutable so that the result can be moved out of it.
template <class Result> void WeatherClient::answerLater(std::function<void(Result)> done, Result result) {
    QMetaObject::invokeMethod(
        this, [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); },
        Qt::QueuedConnection);
}

QString WeatherClient::defaultPlacesFile() {
    return WeatherPlaceCatalog::defaultFile();
}

// The configured zone overrides the system's, which is asked for at each call and not kept.
QByteArray WeatherClient::timeZoneId() const {
    return m_configuration.timeZoneId.isEmpty() ? QTimeZone::systemTimeZoneId() : m_configuration.timeZoneId;
}

QString WeatherClient::defaultLocationName() const {
    return defaultLocationName(timeZoneId());
}

// A zone that names a city wins over the chosen name: with "Europe/Paris" and "Lyon" the guess is
// "Paris", with "UTC" it is "Lyon". The result can be empty, which resolveLocation answers with
// noPlace.
QString WeatherClient::guessedPlaceName(const QString& chosenName) const {
    return zoneNamesCity(timeZoneId()) ? defaultLocationName() : chosenName.trimmed();
}

// An empty id returns true, which leads guessedPlaceName to the fixed fallback city of
// defaultLocationName.
bool WeatherClient::zoneNamesCity(const QByteArray& timeZoneId) {
    // "Area/City" names one; UTC, GMT and the Etc zones name only an offset. No zone at all keeps the old guess.
    return timeZoneId.isEmpty() || (timeZoneId.contains('/') && !timeZoneId.startsWith("Etc/"));
}

// Measures the distance in either direction, so after the clock is set back an entry stamped in
// the future still expires once it lies too far off. The limit itself is already too old, and an
// invalid time is never fresh.
bool WeatherClient::isFresh(const QDateTime& time, std::chrono::seconds limit) const {
    if (!time.isValid()) return false;
    const qint64 age = std::abs(time.msecsTo(m_platform.clock().wallNow()));
    return age < std::chrono::milliseconds(limit).count();
}

// Resolving the place ------------------------------------------------------------------------------------------

void WeatherClient::resolveLocation(bool useCurrentLocation, const QString& name, double latitude, double longitude,
                                    std::function<void(PlaceResult)> done) {
    // A NaN counts as non-zero, as a stored place.
    const bool hasStoredPlace = latitude != 0 && longitude != 0;
    const QString guessed = guessedPlaceName(name);
    // The current location takes precedence over stored coordinates. Those are keyed unrounded, as
    // in "coords:48.8566,2.3522", and a guessed place by its name, so a change of time zone leads
    // to another entry. immediatePlace builds the same "current" and "timezone:" keys and must
    // stay in step.
    const QString key = useCurrentLocation ? currentKey
                        : hasStoredPlace   ? QStringLiteral("coords:") + coordinateText(latitude) + QLatin1Char(',') +
                                               coordinateText(longitude)
                                         : QStringLiteral("timezone:") + guessed;
    {
        // The place is copied while the lock is held, because another thread may replace the entry
        // as soon as it is released.
        QMutexLocker locker(&m_lock);
        const auto found = m_resolvedLocationCache.find(key);
        if (found != m_resolvedLocationCache.end() && isFresh(found->second.time, freshness)) {
            const Place place = found->second.place;
            locker.unlock();
            return answerLater<PlaceResult>(std::move(done), place);
        }
    }

    QPointer<WeatherClient> self(this);
    if (useCurrentLocation) {
        // Without a fix, the call starts over with no name and zero coordinates, which selects the
        // time zone branch below. That result is stored under its "timezone:" key and not under
        // "current", so the next call asks the location service again. With a zone such as "UTC"
        // the empty name leaves nothing to guess, and the answer is noPlace.
        m_locationService->currentLocation(
            [self, key, done = std::move(done)](const WeatherLocationService::LocationResult& location) mutable {
                // When the client is gone the callback is dropped unanswered; callers must not
                // count on an answer after destroying it.
                if (!self) return;
                // No location service, or no consent to it: the weather follows the time zone's city.
                if (!location) return self->resolveLocation(false, {}, 0, 0, std::move(done));
                const platform::Location::Fix fix = location.value();
                self->reverseGeocodeName(
                    fix.latitude, fix.longitude,
                    [self, key, fix, done = std::move(done)](const platform::Result<QString, WeatherError>& name) {
                        if (!self) return;
                        // A failed name lookup does not fail the place: the coordinates are enough
                        // for a forecast, and the name stays unset.
                        const Place place{fix.latitude, fix.longitude,
                                          name ? std::optional<QString>(name.value()) : std::nullopt};
                        // Stored before answering, so a callback that calls immediatePlace already
                        // finds the place.
                        self->storeResolved(key, place);
                        done(place);
                    });
            });
        return;
    }
    if (!hasStoredPlace) {
        if (guessed.isEmpty())
            return answerLater<PlaceResult>(std::move(done), WeatherError::of(WeatherError::Case::noPlace));
        firstPlaceMatch(
            guessed, [self, key, done = std::move(done)](const platform::Result<PlaceMatch, WeatherError>& match) {
                if (!self) return;
                // Failures are not cached, so the next call searches again.
                if (!match) return done(match.error());
                const Place place{match.value().latitude, match.value().longitude, match.value().displayName};
                self->storeResolved(key, place);
                done(place);
            });
        return;
    }
    // Stored coordinates need no lookup. An empty name becomes "no name", so code further on can
    // tell it from a real one.
    const Place place{latitude, longitude, name.isEmpty() ? std::nullopt : std::optional<QString>(name)};
    storeResolved(key, place);
    answerLater<PlaceResult>(std::move(done), place);
}

// Takes m_lock itself, so callers must not hold it. The time stamp is what isFresh later compares.
void WeatherClient::storeResolved(const QString& key, const Place& place) {
    QMutexLocker locker(&m_lock);
    m_resolvedLocationCache[key] = {place, m_platform.clock().wallNow()};
}

// Fetching -----------------------------------------------------------------------------------------------------

void WeatherClient::fetchForecast(double latitude, double longitude, std::function<void(ForecastResult)> done) {
    // The key is rounded to two decimals, so callers a short distance apart share one request. The
    // coordinates sent are those of the caller who started it.
    const QString key = forecastCacheKey(latitude, longitude);
    {
        QMutexLocker locker(&m_lock);
        const auto found = m_inFlightForecasts.find(key);
        // A request for this key is already running; its reply will answer this caller too.
        if (found != m_inFlightForecasts.end()) {
            found->second.push_back(std::move(done));
            return;
        }
        // The first waiter is entered before the request starts. Its presence marks the request as
        // running, and the reply finds it in the list.
        m_inFlightForecasts[key].push_back(std::move(done));
    }
    // The shared fetch belongs to no caller: a waiter that goes away leaves it running for the others.
    QPointer<WeatherClient> self(this);
    requestForecast(latitude, longitude, [self, key](const ForecastResult& result) {
        if (!self) return;
        ForecastWaiters waiters;
        {
            QMutexLocker locker(&self->m_lock);
            const auto found = self->m_inFlightForecasts.find(key);
            if (found == self->m_inFlightForecasts.end()) return;
            // The list is taken out and its entry erased under the lock, then the waiters are
            // called without it. A waiter can therefore ask for the same place again, which starts
            // a new request instead of growing the list being walked.
            waiters = std::move(found->second);
            self->m_inFlightForecasts.erase(found);
        }
        for (auto& waiter : waiters)
            waiter(result);
    });
}

// An empty host selects the point forecast source. A host that gives no usable URL is an error and
// does not fall back to that source.
void WeatherClient::requestForecast(double latitude, double longitude, std::function<void(ForecastResult)> done) {
    if (m_configuration.host.isEmpty()) return requestPointForecast(latitude, longitude, std::move(done));
    const QUrl url = forecastURL(m_configuration.host);
    if (url.isEmpty())
        return answerLater<ForecastResult>(std::move(done), WeatherError::of(WeatherError::Case::serviceNotConfigured));

    const QJsonObject body{{QStringLiteral("latitude"), latitude},
                           {QStringLiteral("longitude"), longitude},
                           {QStringLiteral("timezone"), QString::fromUtf8(timeZoneId())}};
    HttpsFetcher::Request request;
    request.url = url;
    request.byteLimit = replyByteLimit;
    request.timeoutMs = int(m_configuration.requestTimeout.count());
    request.headers = {{QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")}};
    request.postBody = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.redirectIsAnswer = true;
    // A request never runs longer than four times its time-out.
    request.deadlineMs = int(m_configuration.requestTimeout.count()) * 4;

    QPointer<WeatherClient> self(this);
    m_fetcher->fetch(std::move(request), [self, done = std::move(done)](const HttpsFetcher::Result& result) {
        if (!self) return;
        // An oversized reply counts as a bad answer from the service, while other transport
        // failures keep their own error text.
        if (result.failure == HttpsFetcher::Failure::tooLarge)
            return done(WeatherError::of(WeatherError::Case::invalidResponse));
        if (!result.succeeded()) return done(WeatherError::platform(result.errorText));
        // Judged against the time the reply arrives, not the time of the request, so hours that
        // passed meanwhile are left out.
        done(judgeForecastReply(result.httpStatus, result.body, self->m_platform.clock().wallNow()));
    });
}

// Tries the city's zone, then the client's, then UTC. An id that Qt does not know gives an invalid
// QTimeZone and moves on to the next, so the result is always valid.
QTimeZone WeatherClient::placeZone(const std::optional<GeocodingResult>& city) const {
    QTimeZone zone;
    if (city && city->timeZone) zone = QTimeZone(city->timeZone->toUtf8());
    if (!zone.isValid()) zone = QTimeZone(timeZoneId());
    return zone.isValid() ? zone : QTimeZone::utc();
}

void WeatherClient::requestPointForecast(double latitude, double longitude, std::function<void(ForecastResult)> done) {
    // The place's own days: its zone from the places file when a city lies near, else the system's.
    QPointer<WeatherClient> self(this);
    // The nearby city supplies only the time zone; the forecast is requested for the coordinates
    // as given. The city lookup has to finish first, because forecastData needs the zone.
    m_places->nearest(
        latitude, longitude, [self, latitude, longitude, done = std::move(done)](const auto& city) mutable {
            if (!self) return;
            const QTimeZone zone = self->placeZone(city);
            self->m_forecastSource->request(
                latitude, longitude, [self, zone, latitude, longitude, done = std::move(done)](const auto& answer) {
                    if (!self) return;
                    if (!answer) return done(answer.error());
                    done(answer.value().forecastData(self->m_platform.clock().wallNow(), zone, latitude, longitude));
                });
        });
}

// Resolves the place, then answers from a fresh cache entry or fetches. The callback gets the
// forecast together with the place it belongs to, or the first error met. A failure to resolve the
// place ends the refresh even with useStaleCache, since without coordinates there is no cache
// entry to look up.
void WeatherClient::refresh(
    bool useCurrentLocation, const QString& name, double latitude, double longitude,
    std::function<void(platform::Result<std::pair<WeatherForecastData, Place>, WeatherError>)> done,
    OnFetchFailure onFailure) {
    using Refreshed = platform::Result<std::pair<WeatherForecastData, Place>, WeatherError>;
    QPointer<WeatherClient> self(this);
    resolveLocation(useCurrentLocation, name, latitude, longitude,
                    [self, onFailure, done = std::move(done)](const PlaceResult& resolved) mutable {
                        if (!self) return;
                        if (!resolved) return done(Refreshed(resolved.error()));
                        const Place place = resolved.value();
                        // The two calls lock separately, so another thread may evict the entry
                        // between them. The second result is tested for that reason, and an empty
                        // one falls through to the fetch.
                        if (self->hasFreshCache(place.latitude, place.longitude)) {
                            if (auto cached = self->cachedForecast(place.latitude, place.longitude))
                                return done(Refreshed(std::pair{std::move(*cached), place}));
                        }
                        self->fetchForecast(
                            place.latitude, place.longitude,
                            [self, place, onFailure, done = std::move(done)](const ForecastResult& fetched) {
                                // cachedForecast ignores age, so an expired entry can still stand
                                // in for the failed fetch. With no entry left, the fetch's error
                                // is reported.
                                if (!fetched && self && onFailure == OnFetchFailure::useStaleCache) {
                                    if (auto old = self->cachedForecast(place.latitude, place.longitude))
                                        return done(Refreshed(std::pair{std::move(*old), place}));
                                }
                                if (!fetched) return done(Refreshed(fetched.error()));
                                // An earlier waiter for the same reply may have destroyed the
                                // client; the forecast is then passed on without being stored.
                                // Each waiter stores the shared reply under its own place name, so
                                // the last one's name remains.
                                if (self)
                                    self->storeForecast(fetched.value(), place.name, place.latitude, place.longitude);
                                done(Refreshed(std::pair{fetched.value(), place}));
                            });
                    });
}

// Caches -------------------------------------------------------------------------------------------------------

void WeatherClient::storeForecast(const WeatherForecastData& data, const std::optional<QString>& locationName,
                                  double latitude, double longitude) {
    QMutexLocker locker(&m_lock);
    // Expired entries are removed only when the cache is full; until then they stay available for
    // refreshes that accept a stale forecast.
    if (m_forecastCache.size() >= forecastCacheLimit) {
        for (auto it = m_forecastCache.begin(); it != m_forecastCache.end();)
            it = isFresh(it->second.time, freshness) ? std::next(it) : m_forecastCache.erase(it);
    }
    // If everything left is still fresh, the oldest entry makes room. Both passes run before the
    // insertion, which keeps the cache within its limit.
    if (m_forecastCache.size() >= forecastCacheLimit) {
        auto oldest = m_forecastCache.begin();
        for (auto it = m_forecastCache.begin(); it != m_forecastCache.end(); ++it)
            if (it->second.time < oldest->second.time) oldest = it;
        m_forecastCache.erase(oldest);
    }
    // Overwrites an entry with the same rounded coordinates, its place name included.
    m_forecastCache[forecastCacheKey(latitude, longitude)] = {data, locationName, m_platform.clock().wallNow()};
}

// Returns a copy whatever its age; callers that need a recent one ask hasFreshCache first or use
// freshCachedForecast.
std::optional<WeatherForecastData> WeatherClient::cachedForecast(double latitude, double longitude) const {
    QMutexLocker locker(&m_lock);
    const auto found = m_forecastCache.find(forecastCacheKey(latitude, longitude));
    if (found == m_forecastCache.end()) return std::nullopt;
    return found->second.data;
}

bool WeatherClient::hasFreshCache(double latitude, double longitude) const {
    QMutexLocker locker(&m_lock);
    const auto found = m_forecastCache.find(forecastCacheKey(latitude, longitude));
    return found != m_forecastCache.end() && isFresh(found->second.time, freshness);
}

// The key must come from forecastCacheKey. Checks age and copies the data under a single lock, so
// the entry cannot vanish in between. The name stored with the forecast wins, and the fallback
// serves only an entry stored without one.
std::optional<WeatherClient::Forecast>
WeatherClient::freshCachedForecast(const QString& cacheKey, const std::optional<QString>& fallbackName) const {
    QMutexLocker locker(&m_lock);
    const auto found = m_forecastCache.find(cacheKey);
    if (found == m_forecastCache.end() || !isFresh(found->second.time, freshness)) return std::nullopt;
    return Forecast{found->second.data, found->second.locationName ? found->second.locationName : fallbackName};
}

// An empty result means either no entry or an entry without a name. Age plays no part.
std::optional<QString> WeatherClient::cachedLocationName(double latitude, double longitude) const {
    QMutexLocker locker(&m_lock);
    const auto found = m_forecastCache.find(forecastCacheKey(latitude, longitude));
    if (found == m_forecastCache.end()) return std::nullopt;
    return found->second.locationName;
}

// The synchronous counterpart of resolveLocation: it starts no lookup and returns nothing when the
// answer is not at hand.
std::optional<WeatherClient::Place> WeatherClient::immediatePlace(bool useCurrentLocation, const QString& name,
                                                                  double latitude, double longitude) const {
    // Stored coordinates come first here, before the current location.
    if (latitude != 0 && longitude != 0)
        return Place{latitude, longitude, name.isEmpty() ? std::nullopt : std::optional<QString>(name)};
    // Must match the key resolveLocation stores under. When that call fell back from the current
    // location to the time zone's city, nothing was stored under "current", so this finds only an
    // earlier fix that is still fresh.
    const QString key = useCurrentLocation ? currentKey : QStringLiteral("timezone:") + guessedPlaceName(name);
    QMutexLocker locker(&m_lock);
    const auto found = m_resolvedLocationCache.find(key);
    if (found == m_resolvedLocationCache.end() || !isFresh(found->second.time, freshness)) return std::nullopt;
    return found->second.place;
}

// Needs both a place that is known at once and a fresh forecast for it; if either is missing the
// caller has to go through refresh.
std::optional<WeatherClient::Forecast> WeatherClient::immediateForecast(bool useCurrentLocation, const QString& name,
                                                                        double latitude, double longitude) const {
    const std::optional<Place> place = immediatePlace(useCurrentLocation, name, latitude, longitude);
    if (!place) return std::nullopt;
    return freshCachedForecast(forecastCacheKey(place->latitude, place->longitude), place->name);
}

// Places -------------------------------------------------------------------------------------------------------

void WeatherClient::searchPlaces(
    const QString& query, std::function<void(platform::Result<std::vector<GeocodingResult>, WeatherError>)> done) {
    using Found = platform::Result<std::vector<GeocodingResult>, WeatherError>;
    // No match arrives as a successful but empty list. The callback touches no member, so it needs
    // no guard on the client.
    m_places->search(query.trimmed(),
                     [done = std::move(done)](std::vector<GeocodingResult> found) { done(Found(std::move(found))); });
}

void WeatherClient::firstPlaceMatch(const QString& name,
                                    std::function<void(platform::Result<PlaceMatch, WeatherError>)> done) {
    using Match = platform::Result<PlaceMatch, WeatherError>;
    // Turns an empty list into cityNotFound and otherwise takes the first match, in the order the
    // catalogue returns them.
    searchPlaces(name,
                 [done = std::move(done)](const platform::Result<std::vector<GeocodingResult>, WeatherError>& found) {
                     if (!found) return done(Match(found.error()));
                     if (found.value().empty()) return done(Match(WeatherError::of(WeatherError::Case::cityNotFound)));
                     const GeocodingResult& first = found.value().front();
                     done(Match(PlaceMatch{first.displayName(), first.latitude, first.longitude}));
                 });
}

void WeatherClient::reverseGeocodeName(double latitude, double longitude,
                                       std::function<void(platform::Result<QString, WeatherError>)> done) {
    using Name = platform::Result<QString, WeatherError>;
    const QString key = reverseGeocodeKey(latitude, longitude);
    {
        // Three shortcuts come before a new lookup: a name still fresh, a recent failure whose
        // pause is not over, and a lookup already running for the same key. They share one lock
        // with the registration below, so two threads cannot both start a lookup.
        QMutexLocker locker(&m_lock);
        const auto cached = m_reverseGeocodeCache.find(key);
        if (cached != m_reverseGeocodeCache.end() && isFresh(cached->second.time, reverseGeocodeFreshness)) {
            const QString name = cached->second.name;
            locker.unlock();
            return answerLater<Name>(std::move(done), name);
        }
        // The stored value is the end of the pause, not the time of the failure. Once it has
        // passed, the entry no longer blocks and is replaced by the next failure or erased by the
        // next success.
        const auto blocked = m_reverseGeocodeFailures.find(key);
        if (blocked != m_reverseGeocodeFailures.end() && blocked->second > m_platform.clock().wallNow()) {
            locker.unlock();
            return answerLater<Name>(std::move(done), WeatherError::of(WeatherError::Case::cityNotFound));
        }
        const auto running = m_inFlightReverseGeocodes.find(key);
        if (running != m_inFlightReverseGeocodes.end()) {
            running->second.push_back(std::move(done));
            return;
        }
        // Registered before the lookup starts, so that finishReverseGeocode finds the waiter
        // however soon the answer comes.
        m_inFlightReverseGeocodes[key].push_back(std::move(done));
    }
    QPointer<WeatherClient> self(this);
    // Runs with m_lock released, because finishReverseGeocode takes it. No city nearby counts as a
    // failure and starts the pause.
    m_places->nearest(latitude, longitude, [self, key](const std::optional<GeocodingResult>& city) {
        if (!self) return;
        if (!city) return self->finishReverseGeocode(key, WeatherError::of(WeatherError::Case::cityNotFound));
        self->finishReverseGeocode(key, city->name);
    });
}

void WeatherClient::finishReverseGeocode(const QString& key, const platform::Result<QString, WeatherError>& result) {
    NameWaiters waiters;
    {
        QMutexLocker locker(&m_lock);
        const QDateTime now = m_platform.clock().wallNow();
        // A success also lifts an earlier pause. A failure only sets one: with a pause of 60
        // seconds, a miss at 12:00:00 blocks this key until 12:01:00.
        if (result) {
            m_reverseGeocodeCache[key] = {result.value(), now};
            m_reverseGeocodeFailures.erase(key);
        } else {
            m_reverseGeocodeFailures[key] = now.addSecs(reverseGeocodeBackOff.count());
        }
        const auto found = m_inFlightReverseGeocodes.find(key);
        if (found != m_inFlightReverseGeocodes.end()) {
            waiters = std::move(found->second);
            m_inFlightReverseGeocodes.erase(found);
        }
    }
    // Called on the local list after the lock is released, so a waiter may start another lookup.
    for (auto& waiter : waiters)
        waiter(result);
}

QString WeatherClient::configuredHost() {
    return QString::fromUtf8(BuildInfo::weatherHost);
}

// The environment variable replaces the built-in address, and an empty value counts as unset.
// Strict parsing makes a malformed address an invalid URL instead of a repaired one.
QUrl WeatherClient::configuredForecastService() {
    const QString overridden = qEnvironmentVariable("QUAYLINE_FORECAST_URL");
    return QUrl(overridden.isEmpty() ? QString::fromUtf8(BuildInfo::forecastUrl) : overridden, QUrl::StrictMode);
}

// The credit applies only while forecasts come from the point source, so a configured host leaves
// it out. The coordinates 0, 0 merely probe whether the service address gives a request URL at
// all.
QString WeatherClient::dataCredit() const {
    if (!m_configuration.host.isEmpty() ||
        LocationForecastSource::requestUrl(m_configuration.forecastService, 0, 0).isEmpty())
        return {};
    //: Weather panel credit of the forecast data's source
    return QCoreApplication::translate("WeatherClient", "Weather data from MET Norway");
}

// Builds the URL first and then checks that the parts came out as intended: a host of "a/b" gives
// the path "/b/v3/weather" and is refused. A port is accepted. An empty URL tells requestForecast
// that the service is not configured.
QUrl WeatherClient::forecastURL(const QString& host) {
    if (host.isEmpty()) return {};
    const QUrl url(QStringLiteral("https://") + host + QStringLiteral("/v3/weather"), QUrl::StrictMode);
    // A host carrying a path, a query or a user part would send the request somewhere else than it names.
    if (!url.isValid() || url.host().isEmpty() || url.path() != QLatin1String("/v3/weather") || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty())
        return {};
    return url;
}

WeatherForecastData WeatherClient::makeForecastData(const ForecastResponse& response, const QDateTime& now) {
    WeatherForecastData data;
    const ForecastResponse::WireCurrent& wire = response.current;
    const WeatherCondition condition = weatherConditionFromCode(wire.conditionCode);
    // The values are matched by position, so their order must follow the fields of
    // WeatherSnapshot. A missing humidity stays unset and does not become 0.
    data.current = WeatherSnapshot{wire.temperature,
                                   wire.feelsLike,
                                   weatherConditionDescription(condition),
                                   conditionSymbol(condition, wire.isDay),
                                   wire.high,
                                   wire.low,
                                   wire.humidity ? std::optional(roundedPercent(*wire.humidity)) : std::nullopt,
                                   wire.windSpeed,
                                   wire.uvIndex,
                                   wire.isDay,
                                   QString(),
                                   condition};

    // Days with an unreadable date are skipped without counting towards the maximum. Their symbols
    // are always the daytime ones.
    for (const ForecastResponse::WireDay& day : response.daily) {
        if (data.daily.size() == WeatherForecastData::maximumDays) break;
        const std::optional<QDateTime> date = ForecastResponse::parseDate(day.date);
        if (!date) continue;
        const WeatherCondition dayCondition = weatherConditionFromCode(day.conditionCode);
        data.daily.push_back(
            {*date, conditionSymbol(dayCondition, true), day.high, day.low, weatherConditionDescription(dayCondition)});
    }

    // Past hours are dropped before they count towards the maximum: at 14:20 the entry for 14:00
    // goes and 15:00 comes first. An hour equal to now is kept.
    for (const ForecastResponse::WireHour& hour : response.hourly) {
        if (data.hourly.size() == WeatherForecastData::maximumHours) break;
        const std::optional<QDateTime> date = ForecastResponse::parseDate(hour.date);
        if (!date || *date < now) continue;
        const WeatherCondition hourCondition = weatherConditionFromCode(hour.conditionCode);
        data.hourly.push_back(
            {*date, hour.temperature, conditionSymbol(hourCondition, hour.isDay), hourCondition, hour.isDay});
    }
    return data;
}

// Anything but 200 is a failure, other success codes included; the server's own message is used
// when the body holds one. A status of 0 or less means there was no HTTP answer to judge.
WeatherClient::ForecastResult WeatherClient::judgeForecastReply(int httpStatus, const QByteArray& body,
                                                                const QDateTime& now) {
    if (httpStatus <= 0) return WeatherError::of(WeatherError::Case::invalidResponse);
    if (httpStatus != 200) {
        if (const std::optional<QString> message = ForecastResponse::decodeErrorMessage(body))
            return WeatherError::server(*message);
        return WeatherError::of(WeatherError::Case::invalidResponse);
    }
    // Decoding yields either the response or the reason it failed as text, so the text is tested
    // for before the response is taken out.
    auto decoded = ForecastResponse::decode(body);
    if (const auto* reason = std::get_if<QString>(&decoded)) return WeatherError::platform(*reason);
    return makeForecastData(std::get<ForecastResponse>(decoded), now);
}

// Uses the shortest digits that read back as the same double, and marks whole numbers as decimals:
// 48 becomes "48.0". Exponent forms, NaN and infinities stay as they are.
QString WeatherClient::coordinateText(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

// Three decimals, about 110 m of latitude: 48.8566, 2.3522 gives "48.857,2.352".
QString WeatherClient::reverseGeocodeKey(double latitude, double longitude) {
    return coordinateText(roundedTo(latitude, 1000)) + QLatin1Char(',') + coordinateText(roundedTo(longitude, 1000));
}

// Two decimals, about 1.1 km of latitude, coarser than the key for names: 48.8566, 2.3522 gives
// "48.86,2.35". The forecast cache and the list of running requests both use it.
QString WeatherClient::forecastCacheKey(double latitude, double longitude) {
    return coordinateText(roundedTo(latitude, 100)) + QLatin1Char(',') + coordinateText(roundedTo(longitude, 100));
}

// Takes the last part of the id, so "America/Argentina/Buenos_Aires" gives "Buenos Aires". An id
// without a slash comes back whole, "UTC" as "UTC", which is why guessedPlaceName asks
// zoneNamesCity first.
QString WeatherClient::defaultLocationName(const QByteArray& timeZoneId) {
    const QString identifier = QString::fromUtf8(timeZoneId);
    const QStringList pieces = identifier.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString name = pieces.isEmpty() ? identifier : pieces.last();
    name.replace(QLatin1Char('_'), QLatin1Char(' '));
    return name.isEmpty() ? QStringLiteral("New York") : name;
}

} // namespace quayline
