#include "widgets/weather/WeatherError.h"

#include <QCoreApplication>

namespace quayline {

QString WeatherError::localizedDescription() const {
    switch (m_case) {
    case Case::serverError:
    case Case::platformError:
        return m_message;
    case Case::cityNotFound:
        //: Weather geocoding error
        return QCoreApplication::translate("WeatherError", "City not found");
    case Case::noPlace:
        //: Weather widget empty state: no place is chosen and the time zone names no city
        return QCoreApplication::translate("WeatherError", "Weather unavailable");
    case Case::locationDenied:
        //: Weather location error
        return QCoreApplication::translate("WeatherError", "Location access denied");
    case Case::locationUnavailable:
        //: Weather location error
        return QCoreApplication::translate("WeatherError", "Location unavailable");
    case Case::invalidResponse:
        //: Weather service error
        return QCoreApplication::translate("WeatherError", "Invalid server response");
    case Case::serviceNotConfigured:
        //: Weather service error: the build names no weather service
        return QCoreApplication::translate("WeatherError", "No weather service is set up");
    }
    return {};
}

} // namespace quayline
