#pragma once

#include "platform/Location.h"
#include "platform/Result.h"
#include "widgets/weather/ForecastResponse.h"
#include "widgets/weather/GeocodingResult.h"
#include "widgets/weather/WeatherCondition.h"
#include "widgets/weather/WeatherError.h"
#include "widgets/weather/WeatherForecastData.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class HttpsFetcher;
class LocationForecastSource;
class WeatherLocationService;
class WeatherPlaceCatalog;

// The weather service client behind every weather display: it decides the place to show (the current location,
// a chosen place, or a guess from the time zone), fetches forecasts with one shared request per place, and keeps
// small in-memory caches so views can draw at once and ask the network at most every ten minutes. One instance,
// owned by the service container and reached through shared(). Main thread; every answer comes later on it,
// never inside the call. Nothing is written to disk.
class WeatherClient : public QObject {
    Q_OBJECT
public:
    using ForecastResult = platform::Result<WeatherForecastData, WeatherError>;

    // A resolved place: where to fetch, and the name to show (none when there is none).
    struct Place {
        double latitude = 0;
        double longitude = 0;
        std::optional<QString> name;
        bool operator==(const Place&) const = default;
    };
    using PlaceResult = platform::Result<Place, WeatherError>;
    using Forecast = std::pair<WeatherForecastData, std::optional<QString>>;
    struct PlaceMatch {
        QString displayName;
        double latitude = 0;
        double longitude = 0;
    };

    struct Configuration {
        // Set: forecasts in this system's own format from that host, instead of the public service.
        QString host = configuredHost();
        // The public point-forecast service, used while `host` is empty.
        QUrl forecastService = configuredForecastService();
        // Without data for this long, a request gives up; a request never runs longer than four times it.
        std::chrono::milliseconds requestTimeout{15'000};
        QString placesFile = defaultPlacesFile();
        // The time zone the guesses and requests use; empty: the system's, read at each use.
        QByteArray timeZoneId = {};
        // Where the position comes from; null: the platform's.
        platform::Location* location = nullptr;
    };

    static constexpr qint64 replyByteLimit = 1024 * 1024;
    static constexpr std::size_t forecastCacheLimit = 16;
    static constexpr std::chrono::seconds freshness{600};
    static constexpr std::chrono::seconds reverseGeocodeFreshness{3600};
    static constexpr std::chrono::seconds reverseGeocodeBackOff{60};

    explicit WeatherClient(platform::Platform& platform, QObject* parent = nullptr);
    WeatherClient(platform::Platform& platform, Configuration configuration, QObject* parent = nullptr);
    ~WeatherClient() override;

    // The process's client while the container lives; null before and after, and in tests that set none.
    static WeatherClient* shared();
    static void setShared(WeatherClient* client);

    // The place for a location setting: the current location when asked for (stored coordinates are then
    // ignored), else the stored place when both coordinates are non-zero, else the time zone's city; for a zone
    // that names none, the place of the chosen name, and without one noPlace.
    void resolveLocation(bool useCurrentLocation, const QString& name, double latitude, double longitude,
                         std::function<void(PlaceResult)> done);
    // One request per forecast key at a time: callers for the same key share it and get the same answer. The
    // result is not stored; callers that want it cached call storeForecast.
    void fetchForecast(double latitude, double longitude, std::function<void(ForecastResult)> done);
    // The request itself, with the coordinates as passed; knows nothing of caches.
    void requestForecast(double latitude, double longitude, std::function<void(ForecastResult)> done);
    void storeForecast(const WeatherForecastData& data, const std::optional<QString>& locationName, double latitude,
                       double longitude);

    // Any age.
    std::optional<WeatherForecastData> cachedForecast(double latitude, double longitude) const;
    bool hasFreshCache(double latitude, double longitude) const;
    // The fresh entry under `cacheKey` with its name, or `fallbackName` when it has none.
    std::optional<Forecast> freshCachedForecast(const QString& cacheKey,
                                                const std::optional<QString>& fallbackName) const;
    std::optional<QString> cachedLocationName(double latitude, double longitude) const;
    // What views draw before any fetch: stored coordinates first when both are non-zero, else the place resolved
    // for the current location or the time zone in the last ten minutes; then only a fresh forecast.
    std::optional<Forecast> immediateForecast(bool useCurrentLocation, const QString& name, double latitude,
                                              double longitude) const;
    // The place immediateForecast reads: the stored one, else one resolved in the last ten minutes.
    std::optional<Place> immediatePlace(bool useCurrentLocation, const QString& name, double latitude,
                                        double longitude) const;
    // What refresh answers when the fetch fails: the failure, or the place's cached forecast however old.
    enum class OnFetchFailure { fail, useStaleCache };
    // The refresh every weather view follows: resolve the place, use its fresh forecast or fetch and store one.
    void refresh(bool useCurrentLocation, const QString& name, double latitude, double longitude,
                 std::function<void(platform::Result<std::pair<WeatherForecastData, Place>, WeatherError>)> done,
                 OnFetchFailure onFailure = OnFetchFailure::fail);

    // The city guessed from the time zone ("New York" for America/New_York).
    QString defaultLocationName() const;
    // Whether the zone's identifier names a place: America/New_York does, UTC and Etc/GMT+5 do not.
    static bool zoneNamesCity(const QByteArray& timeZoneId);
    QByteArray timeZoneId() const;

    // Places whose name matches the text, for the settings' city field; a blank text gives none.
    void searchPlaces(const QString& query,
                      std::function<void(platform::Result<std::vector<GeocodingResult>, WeatherError>)> done);
    // The first match's display name and coordinates; cityNotFound when there is none.
    void firstPlaceMatch(const QString& name, std::function<void(platform::Result<PlaceMatch, WeatherError>)> done);
    // The short name of the place at a position: cached an hour per 0.001°, one lookup per spot at a time, a failed
    // spot left alone for a minute.
    void reverseGeocodeName(double latitude, double longitude,
                            std::function<void(platform::Result<QString, WeatherError>)> done);

    WeatherLocationService& locationService() const { return *m_locationService; }

    // The build's weather service host (QUAYLINE_WEATHER_HOST), empty by default.
    static QString configuredHost();
    // QUAYLINE_FORECAST_URL from the environment when set, else the build's (the public service by default).
    static QUrl configuredForecastService();
    // The line the views show to credit the forecasts' source, as its licence asks; empty with a host of one's own.
    QString dataCredit() const;
    static QString defaultPlacesFile();
    // "https://<host>/v3/weather"; empty when the host is empty or does not make an https address.
    static QUrl forecastURL(const QString& host = configuredHost());

    static QString conditionSymbol(WeatherCondition condition, bool isDay) {
        return weatherConditionSymbol(condition, isDay);
    }
    // The decoded reply as records: at most 5 days, and at most 24 hours none earlier than `now`.
    static WeatherForecastData makeForecastData(const ForecastResponse& response, const QDateTime& now);
    // The forecast, or why there is none, of an answer with that status and body.
    static ForecastResult judgeForecastReply(int httpStatus, const QByteArray& body, const QDateTime& now);

    // Both coordinates rounded to two decimals, halves away from zero, joined by ",": "40.71,-74.01".
    static QString forecastCacheKey(double latitude, double longitude);
    // Rounded to three decimals (about 111 m), for the reverse lookups.
    static QString reverseGeocodeKey(double latitude, double longitude);
    // The shortest decimal text that reads back as the same number, always with a fraction ("40.0").
    static QString coordinateText(double value);
    // The last piece of the time zone's identifier with "_" as spaces ("New York"); "New York" when empty.
    static QString defaultLocationName(const QByteArray& timeZoneId);

private:
    struct CacheEntry {
        WeatherForecastData data;
        std::optional<QString> locationName;
        QDateTime time;
    };
    struct ResolvedLocationCacheEntry {
        Place place;
        QDateTime time;
    };
    struct ReverseGeocodeCacheEntry {
        QString name;
        QDateTime time;
    };
    using ForecastWaiters = std::vector<std::function<void(ForecastResult)>>;
    using NameWaiters = std::vector<std::function<void(platform::Result<QString, WeatherError>)>>;

    bool isFresh(const QDateTime& time, std::chrono::seconds limit) const;
    // What a setting without a stored place searches for: the time zone's city, else the chosen name; empty: none.
    QString guessedPlaceName(const QString& chosenName) const;
    // The public point-forecast service's series for the place, mapped.
    void requestPointForecast(double latitude, double longitude, std::function<void(ForecastResult)> done);
    // The city's zone hint when it has one, else the client's zone.
    QTimeZone placeZone(const std::optional<GeocodingResult>& city) const;
    void storeResolved(const QString& key, const Place& place);
    void finishReverseGeocode(const QString& key, const platform::Result<QString, WeatherError>& result);
    template <class Result> void answerLater(std::function<void(Result)> done, Result result);

    platform::Platform& m_platform;
    Configuration m_configuration;
    WeatherPlaceCatalog* m_places;
    WeatherLocationService* m_locationService;
    LocationForecastSource* m_forecastSource;
    HttpsFetcher* m_fetcher;

    // Guards every map below; held only for map reads and writes.
    mutable QMutex m_lock;
    std::map<QString, CacheEntry> m_forecastCache;
    std::map<QString, ForecastWaiters> m_inFlightForecasts;
    std::map<QString, ResolvedLocationCacheEntry> m_resolvedLocationCache;
    std::map<QString, ReverseGeocodeCacheEntry> m_reverseGeocodeCache;
    std::map<QString, NameWaiters> m_inFlightReverseGeocodes;
    std::map<QString, QDateTime> m_reverseGeocodeFailures;
};

} // namespace quayline
