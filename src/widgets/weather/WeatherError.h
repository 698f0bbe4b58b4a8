#pragma once

#include <QString>

namespace quayline {

// Why the weather client, its place search or its location lookup failed, with the text shown for it.
class WeatherError {
public:
    enum class Case {
        // The service's own message, shown as it came.
        serverError,
        cityNotFound,
        // No place to show: none chosen, no current location, and a time zone that names no city (UTC).
        noPlace,
        locationDenied,
        locationUnavailable,
        invalidResponse,
        // The build names no weather service host, or one that makes no https address; nothing was sent.
        serviceNotConfigured,
        // A failure from outside the client (network, decoder, location service), passed on with its own text.
        platformError
    };

    static WeatherError of(Case errorCase) { return {errorCase, {}}; }
    static WeatherError server(QString message) { return {Case::serverError, std::move(message)}; }
    static WeatherError platform(QString description) { return {Case::platformError, std::move(description)}; }

    Case errorCase() const { return m_case; }
    // The text the user sees.
    QString localizedDescription() const;

    bool operator==(const WeatherError&) const = default;

private:
    WeatherError(Case errorCase, QString message)
        : m_case(errorCase)
        , m_message(std::move(message)) {}

    Case m_case;
    QString m_message;
};

} // namespace quayline
