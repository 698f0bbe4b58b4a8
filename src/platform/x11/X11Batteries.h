#pragma once

#include "platform/Batteries.h"

#include <QDBusConnection>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QDBusServiceWatcher;

namespace platform::x11 {

// UPower's display device on the system bus: the one power source that stands for all batteries. Its properties
// are read once when watching starts (and again whenever UPower comes back) and kept up to date from its
// PropertiesChanged signal, so a read never waits for the bus.
class X11Batteries : public Batteries {
    Q_OBJECT
public:
    explicit X11Batteries(QDBusConnection systemBus);
    ~X11Batteries() override;

    void startWatching() override;
    std::optional<PowerSourceDescription> firstPowerSource() const override { return m_source; }

    // The description of the display device's properties; none when it is not present.
    static std::optional<PowerSourceDescription> describe(const QVariantMap& properties);

private Q_SLOTS:
    void onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed, const QStringList& invalidated);

private:
    void readAll();
    void setProperties(QVariantMap properties);

    QDBusConnection m_bus;
    QDBusServiceWatcher* m_watcher = nullptr;
    bool m_isWatching = false;
    quint64 m_reads = 0; // an older read that answers after a newer one started is dropped
    QVariantMap m_properties;
    std::optional<PowerSourceDescription> m_source;
};

} // namespace platform::x11
