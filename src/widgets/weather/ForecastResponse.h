#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace quayline {

// The weather service's forecast reply as it comes over the wire: every listed key is required, others are
// ignored. Dates stay text until the reply is mapped, so one bad date loses only its own entry.
struct ForecastResponse {
    // The figures beyond what the weather can be are none (for the optional ones), or leave out the entry (for the
    // temperatures of days and hours); a current temperature, high or low beyond them fails the reply.
    struct WireCurrent {
        double temperature = 0;
        std::optional<double> feelsLike;
        QString conditionCode;
        std::optional<double> humidity;
        std::optional<double> windSpeed; // km/h
        std::optional<double> uvIndex;
        bool isDay = true;
        double high = 0;
        double low = 0;
    };
    struct WireDay {
        QString date;
        QString conditionCode;
        double high = 0;
        double low = 0;
    };
    struct WireHour {
        QString date;
        double temperature = 0;
        QString conditionCode;
        bool isDay = true;
    };

    WireCurrent current;
    std::vector<WireDay> daily;
    std::vector<WireHour> hourly;

    // The reply, or the decoder's reason ("The key \"hourly\" is missing").
    static std::variant<ForecastResponse, QString> decode(const QByteArray& json);
    // The "error" text of an error reply; none when the body is not an object with a string "error".
    static std::optional<QString> decodeErrorMessage(const QByteArray& json);
    // An internet date-time with seconds and Z or an offset; fractional seconds are accepted too. Dates
    // without a time, or without a zone, give none.
    static std::optional<QDateTime> parseDate(const QString& text);
};

} // namespace quayline
