/*
 * Builds reply bodies for the forecast tests to decode. A test lists EntrySpec values by hand or
 * through hourly(), and reply() writes them in the given order as compact JSON. Nothing here
 * sorts, merges or checks the entries, so a series that is out of order, repeated or incomplete
 * can be made as easily as a regular one. Times should be UTC, as utc() makes them.
 */
#pragma once

// Replies of the public point-forecast service, written from its documented schema: a GeoJSON feature whose time
// series entries carry what each test names.

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace quayline::test {

inline QDateTime utc(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC);
}

// The tests fill the fields by position, so a new one belongs at the end and needs a default.
struct EntrySpec {
    QDateTime time;
    double temperature = 0;
    QString nextHour = {}; // empty: no next_1_hours
    QString nextSix = {};  // empty: no next_6_hours
    std::optional<double> sixMax = std::nullopt;
    std::optional<double> sixMin = std::nullopt;
    bool details = true; // humidity and wind (and UV) in the instant
};

inline QJsonObject period(const QString& code, QJsonObject details = {}) {
    return QJsonObject{{"summary", QJsonObject{{"symbol_code", code}}}, {"details", details}};
}

inline QByteArray reply(const std::vector<EntrySpec>& entries) {
    QJsonArray series;
    for (const EntrySpec& entry : entries) {
        QJsonObject instant{{"air_temperature", entry.temperature}};
        if (entry.details) {
            instant.insert("relative_humidity", 81.2);
            instant.insert("wind_speed", 4.3);
            instant.insert("wind_from_direction", 220.5);
            instant.insert("ultraviolet_index_clear_sky", 0.1);
        }
        QJsonObject data{{"instant", QJsonObject{{"details", instant}}}};
        if (!entry.nextHour.isEmpty())
            data.insert("next_1_hours", period(entry.nextHour, {{"precipitation_amount", 0.0}}));
        // The six-hour extremes live inside this period, so sixMax and sixMin are dropped when
        // nextSix is empty.
        if (!entry.nextSix.isEmpty()) {
            QJsonObject details{{"precipitation_amount", 0.2}};
            if (entry.sixMax) details.insert("air_temperature_max", *entry.sixMax);
            if (entry.sixMin) details.insert("air_temperature_min", *entry.sixMin);
            data.insert("next_6_hours", period(entry.nextSix, details));
        }
        // A UTC time is written with a trailing Z, such as 2026-12-31T11:00:00Z.
        series.append(QJsonObject{{"time", entry.time.toString(Qt::ISODate)}, {"data", data}});
    }
    const QJsonObject properties{{"meta", QJsonObject{{"updated_at", "2026-12-31T10:14:33Z"}}}, {"timeseries", series}};
    return QJsonDocument(QJsonObject{{"type", "Feature"},
                                     {"geometry", QJsonObject{{"type", "Point"},
                                                              {"coordinates", QJsonArray{10.7389, 59.9133, 12}}}},
                                     {"properties", properties}})
        .toJson(QJsonDocument::Compact);
}

// Entry i lies i hours after start and uses its code for both the one-hour and the six-hour
// period. It gets no six-hour extremes, so a day's high and low come from temperature(i) alone.
inline std::vector<EntrySpec> hourly(const QDateTime& start, int count, const std::function<double(int)>& temperature,
                                     const std::function<QString(int)>& code) {
    std::vector<EntrySpec> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({start.addSecs(3600 * i), temperature(i), code(i), code(i)});
    return entries;
}

} // namespace quayline::test
