#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QVariantMap>

namespace quayline::test {

// The desktop services behind the quick toggles, on a bus of the test's own (the private bus stands for the system
// bus too). Each takes its well-known name on publish and tells its changes as the real service does.

// NetworkManager's main object with WirelessEnabled: Get, GetAll and Set, and PropertiesChanged after every change;
// GetAllDevices lists its devices, each answering its DeviceType (2 is Wi-Fi, 1 Ethernet).
class FakeNetworkManager : public QDBusVirtualObject {
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.NetworkManager");
    static inline const QString path = QStringLiteral("/org/freedesktop/NetworkManager");

    explicit FakeNetworkManager(bool wirelessEnabled = true, QList<uint> deviceTypes = {2})
        : m_wirelessEnabled(wirelessEnabled)
        , m_deviceTypes(std::move(deviceTypes)) {}
    bool publish(QDBusConnection connection);
    bool wirelessEnabled() const { return m_wirelessEnabled; }
    // Another program's change (or the radio switch).
    void setWirelessEnabled(bool enabled);
    // Sets that came over the bus.
    int setCalls() const { return m_setCalls; }
    // Whether the last Set let the service ask the user to authorise it.
    bool lastSetAllowedInteraction() const { return m_lastSetInteractive; }
    // Set answers AccessDenied, as when the user is not allowed.
    void setRefusing(bool refusing) { m_refusing = refusing; }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection m_connection{QString()};
    bool m_wirelessEnabled;
    QList<uint> m_deviceTypes;
    bool m_refusing = false;
    int m_setCalls = 0;
    bool m_lastSetInteractive = false;
};

// BlueZ with one adapter, /org/bluez/hci0: the object manager's GetManagedObjects, the adapter's Powered through
// Get and Set, and PropertiesChanged after every change.
class FakeBluez : public QDBusVirtualObject {
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.bluez");
    static inline const QString adapterPath = QStringLiteral("/org/bluez/hci0");

    explicit FakeBluez(bool powered = true)
        : m_powered(powered) {}
    bool publish(QDBusConnection connection);
    bool powered() const { return m_powered; }
    void setPowered(bool powered);
    // Another object GetManagedObjects lists, as interface name to properties (a device with its battery).
    void addObject(const QString& path, const QMap<QString, QVariantMap>& interfaces) { m_objects.insert(path, interfaces); }

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    QDBusConnection m_connection{QString()};
    bool m_powered;
    QMap<QString, QMap<QString, QVariantMap>> m_objects;
};

// The session's screen saver as a keep-awake switch uses it: Inhibit hands out cookies, UnInhibit takes them back; both are counted. It may live on a
// thread of its own, so that a caller blocking on it in the same process gets its answer.
class FakeScreenSaverInhibitor : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    bool publish(QDBusConnection connection);
    int inhibitCalls() const;
    int unInhibitCalls() const;
    // Cookies handed out and not taken back.
    QList<uint> held() const;

public Q_SLOTS:
    uint Inhibit(const QString& application, const QString& reason);
    void UnInhibit(uint cookie);

private:
    mutable QMutex m_mutex;
    QList<uint> m_held;
    uint m_next = 41;
    int m_inhibits = 0;
    int m_unInhibits = 0;
};

// The desktop portal's settings with the appearance's color-scheme (0 none, 1 dark, 2 light), ReadOne and
// SettingChanged.
class FakeSettingsPortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakeSettingsPortal(uint colorScheme = 0)
        : m_colorScheme(colorScheme) {}
    bool publish(QDBusConnection connection);
    // The desktop changed its scheme: told to every reader.
    void setColorScheme(uint colorScheme);

public Q_SLOTS:
    QDBusVariant ReadOne(const QString& nameSpace, const QString& key);

private:
    QDBusConnection m_connection{QString()};
    uint m_colorScheme;
};

} // namespace quayline::test
