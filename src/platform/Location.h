#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {

// The machine's own position, asked for at about a kilometre's accuracy. Events come on the main thread.
class Location : public QObject {
    Q_OBJECT
public:
    // Numbered as the weather code expects them.
    enum class Authorization { notDetermined = 0, restricted = 1, denied = 2, authorizedAlways = 3, authorizedWhenInUse = 4 };

    struct Fix {
        double latitude = 0;
        double longitude = 0;
        QDateTime timestamp;
        bool operator==(const Fix&) const = default;
    };

    // The failure code of a position that cannot be determined yet: the request goes on.
    static constexpr int locationUnknownCode = 0;

    ~Location() override = default;

    // False when the desktop has no location service at all.
    virtual bool servicesEnabled() const = 0;
    virtual Authorization authorizationStatus() const = 0;
    // The last position received, however old.
    virtual std::optional<Fix> lastFix() const = 0;
    // Asks the user (through the desktop's own prompt) for access; authorizationChanged tells the answer.
    virtual void requestWhenInUseAuthorization() = 0;
    // Positions arrive through locationsUpdated until stopUpdating().
    virtual void startUpdating() = 0;
    virtual void stopUpdating() = 0;

Q_SIGNALS:
    void locationsUpdated(const QList<platform::Location::Fix>& fixes);
    void failed(int code, const QString& description);
    void authorizationChanged();

protected:
    Location() = default;
};

} // namespace platform
