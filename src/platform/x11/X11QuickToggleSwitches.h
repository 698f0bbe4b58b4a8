#pragma once

#include "platform/QuickToggleSwitches.h"

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QDBusMessage;
class QDBusServiceWatcher;

namespace platform {
class Appearance;
class DesktopSettings;
} // namespace platform

namespace platform::x11 {

// The switches on this desktop: Wi-Fi is NetworkManager's WirelessEnabled and Bluetooth the first BlueZ adapter's
// Powered (system bus); dark mode is read through the appearance and set, on GNOME only, by the interface settings'
// color-scheme; keep awake is a ScreenSaver inhibition (session bus), else the X server's screen saver suspended;
// hidden files are the GTK 3 and GTK 4 file choosers' show-hidden, Night Shift, on GNOME only (its settings daemon is
// what acts on it), the colour plugin's night-light-enabled. Desktop icons have no counterpart. Services are followed
// through their change signals and their coming and going.
class X11QuickToggleSwitches : public QuickToggleSwitches {
    Q_OBJECT

public:
    // Suspends (true) or resumes (false) the X server's screen saver without waiting; `done`, when given, learns
    // later, on the main thread, whether it could.
    using ScreenSaverSuspender = std::function<void(bool suspend, std::function<void(bool suspended)> done)>;

    static constexpr int callTimeoutMs = 5000;
    // A change may wait for the user to authorise it.
    static constexpr int changeTimeoutMs = 25000;

    // Whether XDG_CURRENT_DESKTOP's colon-separated names hold GNOME's, in any case.
    static bool isGnomeDesktop(const QString& currentDesktops);

    X11QuickToggleSwitches(QDBusConnection systemBus, QDBusConnection sessionBus, DesktopSettings& settings,
                           Appearance& appearance, bool isGnome, ScreenSaverSuspender suspender);
    ~X11QuickToggleSwitches() override;

    void startWatching() override;
    void whenRead(std::function<void()> done) override;
    std::optional<bool> state(QuickToggleSwitch which) const override;
    void change(QuickToggleSwitch which, bool on, std::function<void(QuickToggleChangeOutcome)> done) override;
    void release() override;

    // The inhibition's cookie while one is held.
    std::optional<quint32> inhibitionCookie() const { return m_cookie; }
    bool isScreenSaverSuspended() const { return m_suspended; }

private Q_SLOTS:
    void onNetworkPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                    const QStringList& invalidated);
    void onAdapterPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                    const QStringList& invalidated);
    void onBluetoothObjectsChanged();
    void onNetworkDevicesChanged();

private:
    void readWifi(std::function<void()> then = {});
    void readWifiDevices(std::function<void()> then = {});
    void setHasWifiDevice(std::optional<bool> has);
    void readBluetooth(std::function<void()> then = {});
    void setWifi(std::optional<bool> value);
    void setBluetooth(std::optional<QString> adapter, std::optional<bool> value);
    void setProperty(const QString& service, const QString& path, const QString& interfaceName, const QString& name,
                     bool value, std::function<void(QuickToggleChangeOutcome)> done);
    void changeKeepAwake(bool on);
    void inhibitionAnswered(const QDBusMessage& reply);
    void suspensionAnswered(bool suspended);
    bool writeHiddenFiles(bool on);
    std::optional<bool> hiddenFiles() const;
    bool darkModeAvailable() const;
    std::optional<bool> nightShift() const;
    void firstReadAnswered();

    QDBusConnection m_systemBus;
    QDBusConnection m_sessionBus;
    DesktopSettings& m_settings;
    Appearance& m_appearance;
    bool m_isGnome;
    ScreenSaverSuspender m_suspender;
    bool m_isWatching = false;
    // The first reads still unanswered, and who waits for them.
    int m_firstReadsPending = 0;
    QList<std::function<void()>> m_readWaiters;

    std::optional<bool> m_wifi;
    // Whether NetworkManager has a Wi-Fi device at all; without one there is no Wi-Fi to switch.
    std::optional<bool> m_hasWifiDevice;
    quint64 m_deviceReads = 0;
    std::optional<QString> m_adapter;
    std::optional<bool> m_bluetooth;
    // Each read is numbered: an answer older than the newest read is dropped.
    quint64 m_wifiReads = 0;
    quint64 m_bluetoothReads = 0;
    QDBusServiceWatcher* m_networkWatcher = nullptr;
    QDBusServiceWatcher* m_bluetoothWatcher = nullptr;

    // Keep awake: what the user asked for, the inhibition held or being asked for, or the suspended screen saver.
    bool m_keepAwake = false;
    std::optional<quint32> m_cookie;
    std::optional<QDBusPendingCall> m_inhibiting;
    bool m_suspended = false;
    bool m_suspending = false;
};

} // namespace platform::x11

namespace platform::x11 {

// The X server's screen saver suspended through a connection of its own, opened off the main thread on first use:
// the server lifts the suspension by itself when that connection closes, so a crash cannot leave the display awake.
X11QuickToggleSwitches::ScreenSaverSuspender xScreenSaverSuspender();

} // namespace platform::x11
