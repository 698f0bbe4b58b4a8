#pragma once

#include "platform/Location.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QString>

namespace platform::x11 {

// GeoClue on the system bus: a client of our desktop id asking for city-level accuracy, started for positions and
// stopped after. GeoClue decides access through its agent: Start refused means denied; no GeoClue at all means
// the desktop has no location service.
class GeoClueLocation : public Location {
    Q_OBJECT
public:
    static constexpr quint32 neighbourhoodAccuracyLevel = 5;

    GeoClueLocation(QDBusConnection systemBus, QString desktopId);
    ~GeoClueLocation() override;

    bool servicesEnabled() const override { return m_servicesEnabled; }
    Authorization authorizationStatus() const override;
    std::optional<Fix> lastFix() const override { return m_lastFix; }
    void requestWhenInUseAuthorization() override;
    void startUpdating() override;
    void stopUpdating() override;

private Q_SLOTS:
    void onLocationUpdated(const QDBusObjectPath& oldLocation, const QDBusObjectPath& newLocation);

private:
    void startClient();
    void configureClient(quint64 run);
    void startGeoClue(quint64 run);
    void readLocation(const QDBusObjectPath& path);
    void endClient();
    void refuse(const QString& reason);
    void disable(const QString& reason);
    bool isCurrent(quint64 run) const { return m_running && run == m_run; }

    QDBusConnection m_bus;
    QString m_desktopId;
    bool m_servicesEnabled = true;
    Authorization m_status = Authorization::notDetermined;
    std::optional<Fix> m_lastFix;
    bool m_running = false;
    // Whether positions were asked for, not only access.
    bool m_wantsPositions = false;
    bool m_started = false;
    quint64 m_run = 0;
    QString m_clientPath;
    bool m_refusalLogged = false;
    bool m_absenceLogged = false;
};

} // namespace platform::x11
