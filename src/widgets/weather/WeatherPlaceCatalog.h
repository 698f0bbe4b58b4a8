#pragma once

#include "widgets/weather/GeocodingResult.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;

namespace quayline {

// The places the weather can be shown for, read once from the desktop's offline list of cities (each with its
// state and country), off the main thread. Searches and nearest-city lookups also run off it; answers come on the
// main thread, later, and not after the catalog is gone. No file means no places (logged once).
class WeatherPlaceCatalog : public QObject {
    Q_OBJECT
public:
    static constexpr double nearestCityRadiusKm = 50;

    explicit WeatherPlaceCatalog(QString file = defaultFile(), QObject* parent = nullptr);
    ~WeatherPlaceCatalog() override;

    static QString defaultFile();

    // The cities whose name matches, ignoring case and accents: exact matches first, then names that begin with
    // the text, each in the file's order, each place once. A blank query gives none without reading anything.
    void search(const QString& query, std::function<void(std::vector<GeocodingResult>)> done);
    // The nearest city within 50 km; none when there is none.
    void nearest(double latitude, double longitude, std::function<void(std::optional<GeocodingResult>)> done);

    // The file's cities in order; pure, for any thread.
    static std::vector<GeocodingResult> parse(QIODevice& device, QString* error = nullptr);
    static std::vector<GeocodingResult> matching(const std::vector<GeocodingResult>& places, const QString& query);
    static std::optional<GeocodingResult> nearestOf(const std::vector<GeocodingResult>& places, double latitude,
                                                    double longitude);

private:
    struct Shared;
    void whenLoaded(std::function<void(const std::vector<GeocodingResult>&)> work);

    QString m_file;
    std::shared_ptr<Shared> m_shared;
};

} // namespace quayline
