/*
 * Turns an XML list of cities into places and answers text searches and nearest-city lookups from
 * them. Both lookups go through whenLoaded, which works on a pool thread, parses the file on first
 * use and passes the list to matching or nearestOf; the answer is then queued to the application's
 * thread and dropped if the catalog is gone. The list is written only inside the one-time load and
 * read only after it, so the jobs need no further lock.
 */
#include "widgets/weather/WeatherPlaceCatalog.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QXmlStreamReader>

#include <cmath>
#include <mutex>
#include <set>

namespace quayline {
namespace {
Q_LOGGING_CATEGORY(placesLog, "quayline.weather.places")

// Case and accents do not count: "Zurich" finds "Zürich".
QString searchForm(const QString& text) {
    // The decomposition splits "ü" into "u" and a combining mark, and the loop below drops the
    // mark. Letters that do not decompose, such as "ø", stay as they are and must be typed that
    // way.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString plain;
    plain.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing) plain.append(c);
    return plain.toCaseFolded().simplified();
}

// Great-circle distance by the haversine formula. The longitude difference enters only through a
// squared sine of its half, so 179 and -179 degrees count as 2 degrees apart without special
// handling.
double distanceKm(double latitude1, double longitude1, double latitude2, double longitude2) {
    constexpr double earthRadiusKm = 6371.0;
    constexpr double radians = M_PI / 180.0;
    const double dLatitude = (latitude2 - latitude1) * radians;
    const double dLongitude = (longitude2 - longitude1) * radians;
    const double a = std::sin(dLatitude / 2) * std::sin(dLatitude / 2) +
                     std::cos(latitude1 * radians) * std::cos(latitude2 * radians) * std::sin(dLongitude / 2) *
                         std::sin(dLongitude / 2);
    // Rounding can lift the root slightly above 1 for opposite points, where asin would give NaN.
    return 2 * earthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

} // namespace

// Owned jointly by the catalog and its running jobs, so a job can finish after the catalog is
// destroyed. The list stays empty if the file cannot be opened.
struct WeatherPlaceCatalog::Shared {
    std::once_flag loaded;
    std::vector<GeocodingResult> places;
};

WeatherPlaceCatalog::WeatherPlaceCatalog(QString file, QObject* parent)
    : QObject(parent)
    , m_file(std::move(file))
    , m_shared(std::make_shared<Shared>()) {}

WeatherPlaceCatalog::~WeatherPlaceCatalog() = default;

QString WeatherPlaceCatalog::defaultFile() {
    return QStringLiteral("/usr/share/libgweather-4/Locations.xml");
}

// Reads the file in one forward pass. `elements` holds the names of the open elements, because a
// name or time zone belongs to whichever of country, state or city directly encloses it. The
// optionals carry the current country's and state's values down to the cities inside them.
std::vector<GeocodingResult> WeatherPlaceCatalog::parse(QIODevice& device, QString* error) {
    std::vector<GeocodingResult> places;
    QXmlStreamReader reader(&device);
    std::optional<QString> country;
    std::optional<QString> state;
    std::optional<QString> countryZone;
    std::optional<QString> stateZone;
    std::optional<GeocodingResult> city;
    bool cityHasCoordinates = false;
    QStringList elements;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = reader.name().toString();
            // Taken before the element itself is pushed, otherwise it would name the element and
            // not its parent.
            const QString parent = elements.isEmpty() ? QString() : elements.last();
            elements.append(name);
            if (name == QLatin1String("country")) {
                country.reset();
                state.reset();
                countryZone.reset();
                stateZone.reset();
            } else if (name == QLatin1String("state")) {
                state.reset();
                stateZone.reset();
            } else if (name == QLatin1String("tz-hint")) {
                // readElementText() also consumes the end tag, so the loop gets no EndElement for
                // it and the stack entry is removed by hand. That must come before the `continue`
                // below, or every later parent would be wrong.
                const QString zone = reader.readElementText().trimmed();
                elements.removeLast();
                if (zone.isEmpty() || zone.size() > 64) continue;
                if (parent == QLatin1String("country"))
                    countryZone = zone;
                else if (parent == QLatin1String("state"))
                    stateZone = zone;
                else if (parent == QLatin1String("city") && city)
                    city->timeZone = zone;
            } else if (name == QLatin1String("city")) {
                city = GeocodingResult{};
                cityHasCoordinates = false;
            } else if (name == QLatin1String("_name")) {
                const QString text = reader.readElementText().simplified();
                elements.removeLast();
                if (parent == QLatin1String("country"))
                    country = text;
                else if (parent == QLatin1String("state"))
                    state = text;
                else if (parent == QLatin1String("city") && city)
                    city->name = text;
            } else if (name == QLatin1String("coordinates") && parent == QLatin1String("city") && city) {
                // "47.38 8.54" gives latitude 47.38 and longitude 8.54. Any other count of numbers
                // leaves both flags false, and the city is then dropped at its end tag.
                const QStringList numbers = reader.readElementText().simplified().split(QLatin1Char(' '));
                elements.removeLast();
                bool latitudeOk = false;
                bool longitudeOk = false;
                if (numbers.size() == 2) {
                    city->latitude = numbers[0].toDouble(&latitudeOk);
                    city->longitude = numbers[1].toDouble(&longitudeOk);
                }
                // A NaN that parses as a number is refused here too, since its comparisons are
                // false.
                cityHasCoordinates =
                    latitudeOk && longitudeOk && std::abs(city->latitude) <= 90 && std::abs(city->longitude) <= 180;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QString name = reader.name().toString();
            if (!elements.isEmpty()) elements.removeLast();
            if (name == QLatin1String("city") && city) {
                if (cityHasCoordinates && !city->name.isEmpty()) {
                    // Country and state are copied when the city closes, so only names read before
                    // that point count.
                    city->country = country;
                    city->admin1 = state;
                    // The nearest zone wins: the city's own, then its state's, then its country's.
                    if (!city->timeZone) city->timeZone = stateZone ? stateZone : countryZone;
                    places.push_back(std::move(*city));
                }
                city.reset();
            } else if (name == QLatin1String("state")) {
                // Cleared so that a city standing directly in the country after this state does
                // not inherit its name or zone.
                state.reset();
                stateZone.reset();
            } else if (name == QLatin1String("country")) {
                country.reset();
                countryZone.reset();
            }
        }
    }
    // The cities completed before the error are still returned, so a caller can get both places
    // and an error. `error` is left untouched on success.
    if (reader.hasError() && error) *error = reader.errorString();
    return places;
}

std::vector<GeocodingResult> WeatherPlaceCatalog::matching(const std::vector<GeocodingResult>& places,
                                                           const QString& query) {
    const QString wanted = searchForm(query);
    // A query of nothing but combining marks also ends up empty here, and an empty prefix would
    // match every place.
    if (wanted.isEmpty()) return {};
    std::vector<GeocodingResult> exact;
    std::vector<GeocodingResult> prefix;
    std::set<QString> seen;
    for (const GeocodingResult& place : places) {
        const QString name = searchForm(place.name);
        const QString full = searchForm(place.displayName());
        const bool isExact = name == wanted || full == wanted;
        if (!isExact && !name.startsWith(wanted) && !full.startsWith(wanted)) continue;
        (isExact ? exact : prefix).push_back(place);
    }
    std::vector<GeocodingResult> found;
    // The exact list goes first, so when two entries share an id the exact match is the one kept.
    // The id is read before the place is moved from.
    for (auto* list : {&exact, &prefix})
        for (GeocodingResult& place : *list)
            if (seen.insert(place.id()).second) found.push_back(std::move(place));
    return found;
}

std::optional<GeocodingResult> WeatherPlaceCatalog::nearestOf(const std::vector<GeocodingResult>& places,
                                                              double latitude, double longitude) {
    if (!std::isfinite(latitude) || !std::isfinite(longitude)) return std::nullopt;
    const GeocodingResult* best = nullptr;
    // Starting at the radius makes one comparison do both jobs: with cities at 60, 30 and 12 km,
    // the first is refused, the second taken and the third replaces it. A city at exactly 50 km
    // counts, and of two equally near the later wins.
    double bestDistance = nearestCityRadiusKm;
    for (const GeocodingResult& place : places) {
        const double distance = distanceKm(latitude, longitude, place.latitude, place.longitude);
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = &place;
        }
    }
    if (!best) return std::nullopt;
    return *best;
}

void WeatherPlaceCatalog::whenLoaded(std::function<void(const std::vector<GeocodingResult>&)> work) {
    // Captures copies of the shared state and the path, not `this`, since the catalog may be gone
    // when the job runs.
    QThreadPool::globalInstance()->start([shared = m_shared, file = m_file, work = std::move(work)] {
        // Jobs that arrive during the load wait here until it ends. Returning after a failed open
        // also counts as done, so this catalog does not try the file again and its later lookups
        // see an empty list.
        std::call_once(shared->loaded, [&] {
            QFile source(file);
            if (!source.open(QIODevice::ReadOnly)) {
                qCWarning(placesLog) << "No places to search:" << file << source.errorString();
                return;
            }
            QString error;
            shared->places = parse(source, &error);
            if (!error.isEmpty()) qCWarning(placesLog) << "The places file is damaged:" << file << error;
        });
        work(shared->places);
    });
}

void WeatherPlaceCatalog::search(const QString& query, std::function<void(std::vector<GeocodingResult>)> done) {
    QPointer<WeatherPlaceCatalog> self(this);
    if (query.trimmed().isEmpty()) {
        // Queued even though the answer is known, so `done` is not called before search() returns.
        QMetaObject::invokeMethod(
            this, [done = std::move(done)] { done({}); }, Qt::QueuedConnection);
        return;
    }
    whenLoaded([self, query, done = std::move(done)](const std::vector<GeocodingResult>& places) mutable {
        std::vector<GeocodingResult> found = matching(places, query);
        // Posted to the application object because `this` may already be destroyed while the pool
        // thread runs. The guard is tested only once the call arrives on the application's thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, done = std::move(done), found = std::move(found)]() mutable {
                if (self) done(std::move(found));
            },
            Qt::QueuedConnection);
    });
}

void WeatherPlaceCatalog::nearest(double latitude, double longitude,
                                  std::function<void(std::optional<GeocodingResult>)> done) {
    QPointer<WeatherPlaceCatalog> self(this);
    whenLoaded([self, latitude, longitude, done = std::move(done)](const std::vector<GeocodingResult>& places) mutable {
        std::optional<GeocodingResult> found = nearestOf(places, latitude, longitude);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, done = std::move(done), found = std::move(found)]() mutable {
                if (self) done(std::move(found));
            },
            Qt::QueuedConnection);
    });
}

} // namespace quayline
