/*
 * Reads and changes a desktop's quick switches: Wi-Fi and Bluetooth through D-Bus services, dark
 * mode, night light and hidden files through desktop settings, and keep-awake through a screen
 * saver inhibition. startWatching subscribes first and then reads, and later signals either carry
 * a new value or cause a fresh read. Replies arrive asynchronously, so each kind of read has a
 * counter, and a reply whose number is no longer the latest is not stored. An empty state means
 * that a switch is unavailable or its value unknown. Keep-awake tries the session bus first and a
 * suspender function second; the X server version of that function stands at the end.
 */
#include "platform/x11/X11QuickToggleSwitches.h"

#include "platform/Appearance.h"
#include "platform/DesktopSettings.h"
#include "platform/x11/DBusValues.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace platform::x11 {

namespace {

// Waits at most `timeoutMs` for the call's answer, on a condition that the answer sets: the bus reports it to a
// watcher on a thread of its own, as this thread's event loop does not run meanwhile.
bool awaitAnswer(const QDBusPendingCall& pending, int timeoutMs) {
    // Nothing to wait for, so no thread is started.
    if (pending.isFinished()) return true;
    std::mutex mutex;
    std::condition_variable answered;
    bool finished = false;
    QThread waiter;
    auto* watcher = new QDBusPendingCallWatcher(pending);
    // The watcher has to live on the thread whose event loop will deliver its signal. It is moved
    // before that thread starts, and with the direct connection the lambda runs there while this
    // thread sleeps on the condition.
    watcher->moveToThread(&waiter);
    QObject::connect(
        watcher, &QDBusPendingCallWatcher::finished, watcher,
        [&] {
            {
                std::lock_guard lock(mutex);
                finished = true;
            }
            answered.notify_all();
        },
        Qt::DirectConnection);
    waiter.start();
    {
        std::unique_lock lock(mutex);
        // The predicate also asks the call itself, so an answer that came before the wait began is
        // not missed, and a spurious wake-up does not end the wait early.
        answered.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return finished || pending.isFinished(); });
    }
    // The thread is stopped and joined before returning, on a time-out too: the lambda refers to
    // the mutex, the condition and the flag on this stack. Once the thread has ended, the watcher
    // can be deleted from here.
    waiter.quit();
    waiter.wait();
    delete watcher;
    return pending.isFinished();
}

using dbus::propertiesInterface;
// The same string serves as the bus name and as the interface name of the main object, so it
// appears twice in some calls below. The screen saver's name is used in the same way.
const QString networkService = QStringLiteral("org.freedesktop.NetworkManager");
const QString networkPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString wirelessEnabled = QStringLiteral("WirelessEnabled");
const QString networkDevice = QStringLiteral("org.freedesktop.NetworkManager.Device");
// NetworkManager's NM_DEVICE_TYPE_WIFI.
constexpr uint wifiDeviceType = 2;
// A machine has a few network devices: no list is walked without end.
constexpr qsizetype examinedDevices = 64;
const QString bluezService = QStringLiteral("org.bluez");
const QString objectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString adapterInterface = QStringLiteral("org.bluez.Adapter1");
const QString powered = QStringLiteral("Powered");
const QString screenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString screenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString interfaceSchema = QStringLiteral("org.gnome.desktop.interface");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString nightLightSchema = QStringLiteral("org.gnome.settings-daemon.plugins.color");
const QString nightLightKey = QStringLiteral("night-light-enabled");
// Order matters for reading: hiddenFiles() takes the first schema that holds a boolean. Writing
// goes to both.
const QStringList fileChooserSchemas{QStringLiteral("org.gtk.Settings.FileChooser"),
                                     QStringLiteral("org.gtk.gtk4.Settings.FileChooser")};
const QString showHiddenKey = QStringLiteral("show-hidden");
// BlueZ lists every device, service and characteristic: the adapters come first, but no reply is walked without end.
constexpr int examinedObjects = 4096;
// At quit, the inhibition is given back with a bounded wait.
constexpr int releaseTimeoutMs = 1000;

// Only a real boolean counts. QVariant::toBool would also turn a number or a string into a value,
// and a malformed reply would then look like a known state.
std::optional<bool> booleanOf(const QVariant& wrapped) {
    const QVariant value = dbus::unwrapped(wrapped);
    if (value.userType() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

std::optional<bool> settingBool(const DesktopSettings& settings, const QString& schema, const QString& key) {
    const std::optional<QVariant> value = settings.read(schema, key);
    if (!value || value->userType() != QMetaType::Bool) return std::nullopt;
    return value->toBool();
}

// The first adapter (by path) among BlueZ's managed objects, a{oa{sa{sv}}}, and its Powered.
std::pair<std::optional<QString>, std::optional<bool>> firstAdapter(const QDBusMessage& reply) {
    std::pair<std::optional<QString>, std::optional<bool>> found;
    const auto adapters = dbus::managedObjects(reply, examinedObjects, examinedObjects, [](const auto& interfaces) {
        return interfaces.count(adapterInterface) != 0;
    });
    // The lowest path wins, whatever order the objects are listed in, so the choice stays the same
    // from one read to the next: of "/org/bluez/hci1" and "/org/bluez/hci0" the second is taken.
    // With no adapter both halves stay empty.
    for (const auto& [path, interfaces] : adapters)
        if (!found.first || path < *found.first)
            found = {path, booleanOf(interfaces.at(adapterInterface).value(powered))};
    return found;
}

QuickToggleChangeOutcome outcomeOf(bool succeeded) {
    return succeeded ? QuickToggleChangeOutcome::done : QuickToggleChangeOutcome::failed;
}

} // namespace

// Only stores what it is given; no signal is connected and nothing is read until startWatching().
// The settings and the appearance are held by reference and have to outlive this object.
X11QuickToggleSwitches::X11QuickToggleSwitches(QDBusConnection systemBus, QDBusConnection sessionBus,
                                               DesktopSettings& settings, Appearance& appearance, bool isGnome,
                                               ScreenSaverSuspender suspender)
    : m_systemBus(std::move(systemBus))
    , m_sessionBus(std::move(sessionBus))
    , m_settings(settings)
    , m_appearance(appearance)
    , m_isGnome(isGnome)
    , m_suspender(std::move(suspender)) {}

// Gives the inhibition back while the members and the bus connection are still there. This can
// block for up to the release time-out.
X11QuickToggleSwitches::~X11QuickToggleSwitches() {
    release();
}

void X11QuickToggleSwitches::startWatching() {
    // A second call does nothing; otherwise each signal would be connected twice and answered
    // twice.
    if (std::exchange(m_isWatching, true)) return;
    connect(&m_appearance, &Appearance::colorSchemeChanged, this, &QuickToggleSwitches::statesChanged);
    // The signal names the schema that changed, and those that no switch here reads are ignored.
    // Night light, the colour scheme and both file chooser schemas share this one handler.
    connect(&m_settings, &DesktopSettings::changed, this, [this](const QString& schema, const QString&) {
        if (schema == interfaceSchema || schema == nightLightSchema || fileChooserSchemas.contains(schema))
            Q_EMIT statesChanged();
    });
    for (const QString& schema : fileChooserSchemas + QStringList{interfaceSchema, nightLightSchema})
        m_settings.watch(schema);
    // Without a system bus the settings-based switches still work and Wi-Fi and Bluetooth stay
    // empty. No first read is pending then, so whenRead() answers without waiting for one.
    if (!m_systemBus.isConnected()) return;
    // The bus matches these slots by their text signature, so the parameter types here have to
    // agree with the declared slots.
    m_systemBus.connect(networkService, networkPath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                        SLOT(onNetworkPropertiesChanged(QString, QVariantMap, QStringList)));
    for (const QString& signal : {QStringLiteral("DeviceAdded"), QStringLiteral("DeviceRemoved")})
        m_systemBus.connect(networkService, networkPath, networkService, signal, this, SLOT(onNetworkDevicesChanged()));
    m_systemBus.connect(bluezService, QStringLiteral("/"), objectManager, QStringLiteral("InterfacesAdded"), this,
                        SLOT(onBluetoothObjectsChanged()));
    m_systemBus.connect(bluezService, QStringLiteral("/"), objectManager, QStringLiteral("InterfacesRemoved"), this,
                        SLOT(onBluetoothObjectsChanged()));
    const auto watch = QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration;
    m_networkWatcher = new QDBusServiceWatcher(networkService, m_systemBus, watch, this);
    connect(m_networkWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { readWifi(); });
    // The service is gone. Raising the counters first makes replies still on their way stale: a
    // read numbered 3 finds the counter at 4 and cannot bring the old value back.
    connect(m_networkWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        ++m_wifiReads;
        ++m_deviceReads;
        setWifi(std::nullopt);
        setHasWifiDevice(std::nullopt);
    });
    m_bluetoothWatcher = new QDBusServiceWatcher(bluezService, m_systemBus, watch, this);
    connect(m_bluetoothWatcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { readBluetooth(); });
    connect(m_bluetoothWatcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        ++m_bluetoothReads;
        setBluetooth(std::nullopt, std::nullopt);
    });
    // One for the Wi-Fi chain and one for Bluetooth, set before either read starts. Each chain has
    // to report exactly once, whether it succeeds, fails or is overtaken, or the waiters would be
    // held for good or let go too early.
    m_firstReadsPending = 2;
    readWifi([this] { firstReadAnswered(); });
    readBluetooth([this] { firstReadAnswered(); });
}

// Calls done once the first Wi-Fi and Bluetooth reads are over, or on a later turn of the event
// loop when none is pending. In neither case does it run inside this call, so callers can finish
// their own set-up first. An answer queued to this object is dropped if the object is destroyed
// before.
void X11QuickToggleSwitches::whenRead(std::function<void()> done) {
    if (m_isWatching && m_firstReadsPending > 0) {
        m_readWaiters.append(std::move(done));
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [done = std::move(done)] {
            if (done) done();
        },
        Qt::QueuedConnection);
}

void X11QuickToggleSwitches::firstReadAnswered() {
    if (--m_firstReadsPending > 0) return;
    // The list is emptied before anyone is called, so a waiter that calls whenRead() again does
    // not change the list being walked; with the count at zero its new request is queued instead.
    const QList<std::function<void()>> waiters = std::exchange(m_readWaiters, {});
    for (const auto& waiter : waiters)
        if (waiter) waiter();
}

std::optional<bool> X11QuickToggleSwitches::state(QuickToggleSwitch which) const {
    switch (which) {
    case QuickToggleSwitch::wifi:
        // NetworkManager can report wireless as enabled on a machine without a Wi-Fi device. The
        // value is therefore shown only once a device has been found; false and unknown both give
        // an empty state.
        return m_hasWifiDevice == true ? m_wifi : std::nullopt;
    case QuickToggleSwitch::bluetooth:
        return m_bluetooth;
    case QuickToggleSwitch::darkMode:
        if (!darkModeAvailable()) return std::nullopt;
        return m_appearance.systemColorScheme() == ColorScheme::dark;
    case QuickToggleSwitch::keepAwake:
        // Reports what was asked for, even while the inhibition is still being requested. If that
        // fails, suspensionAnswered() turns it back to false and signals the change.
        return m_keepAwake;
    case QuickToggleSwitch::hiddenFiles:
        return hiddenFiles();
    case QuickToggleSwitch::nightShift:
        return nightShift();
    case QuickToggleSwitch::desktopIcons:
        return std::nullopt;
    }
    return std::nullopt;
}

void X11QuickToggleSwitches::change(QuickToggleSwitch which, bool on,
                                    std::function<void(QuickToggleChangeOutcome)> done) {
    // Queues the outcome, so done does not run before change() has returned. It moves the caller's
    // function out, which is why each path either answers here or hands done to setProperty(), and
    // not both.
    const auto answer = [this, &done](QuickToggleChangeOutcome outcome) {
        QMetaObject::invokeMethod(
            this,
            [done = std::move(done), outcome] {
                if (done) done(outcome);
            },
            Qt::QueuedConnection);
    };
    switch (which) {
    case QuickToggleSwitch::wifi:
        // The state is empty when there is no Wi-Fi device or no known value; such a request fails
        // at once without troubling the service.
        if (!state(QuickToggleSwitch::wifi)) return answer(QuickToggleChangeOutcome::failed);
        setProperty(networkService, networkPath, networkService, wirelessEnabled, on, std::move(done));
        return;
    case QuickToggleSwitch::bluetooth:
        if (!m_adapter || !m_bluetooth) return answer(QuickToggleChangeOutcome::failed);
        setProperty(bluezService, *m_adapter, adapterInterface, powered, on, std::move(done));
        return;
    case QuickToggleSwitch::darkMode:
        // GNOME's own "light" is its default.
        return answer(outcomeOf(darkModeAvailable() && m_settings.writeString(interfaceSchema, colorSchemeKey,
                                                                              on ? QStringLiteral("prefer-dark")
                                                                                 : QStringLiteral("default"))));
    case QuickToggleSwitch::keepAwake:
        // Reported as done straight away, though the inhibition is answered later. A failure shows
        // up as a state change back to off.
        changeKeepAwake(on);
        return answer(QuickToggleChangeOutcome::done);
    case QuickToggleSwitch::hiddenFiles:
        return answer(outcomeOf(writeHiddenFiles(on)));
    case QuickToggleSwitch::nightShift:
        // nightShift() is an optional, and this tests whether it holds a value, not what the value
        // is. A night light that is off gives optional(false), which passes, so it can be turned
        // on; only a missing setting fails.
        return answer(outcomeOf(nightShift() && m_settings.writeBool(nightLightSchema, nightLightKey, on)));
    case QuickToggleSwitch::desktopIcons:
        return answer(QuickToggleChangeOutcome::failed);
    }
}

// Compares whole names in the colon-separated list: "ubuntu:GNOME" matches, "GNOME-Flashback"
// alone does not. Case and surrounding spaces are ignored.
bool X11QuickToggleSwitches::isGnomeDesktop(const QString& currentDesktops) {
    const QStringList names = currentDesktops.split(u':', Qt::SkipEmptyParts);
    return std::any_of(names.begin(), names.end(), [](const QString& name) {
        return name.trimmed().compare(QLatin1String("GNOME"), Qt::CaseInsensitive) == 0;
    });
}

bool X11QuickToggleSwitches::darkModeAvailable() const {
    return m_isGnome && m_settings.has(interfaceSchema, colorSchemeKey);
}

std::optional<bool> X11QuickToggleSwitches::nightShift() const {
    // Elsewhere the setting may be installed, but nothing reads it.
    if (!m_isGnome) return std::nullopt;
    return settingBool(m_settings, nightLightSchema, nightLightKey);
}

std::optional<bool> X11QuickToggleSwitches::hiddenFiles() const {
    // An absent key or one of another type is skipped, so with only the second schema installed
    // its value is used. Where the two differ, the first decides.
    for (const QString& schema : fileChooserSchemas)
        if (const std::optional<bool> shown = settingBool(m_settings, schema, showHiddenKey)) return shown;
    return std::nullopt;
}

bool X11QuickToggleSwitches::writeHiddenFiles(bool on) {
    // Both toolkits' file choosers, so every dialog agrees; the file manager follows its own chooser live.
    bool wrote = false;
    // The write stands left of the ||, so it runs for each schema. The other way round, a first
    // success would skip the second write. One success is enough for the result: false then true
    // gives true.
    for (const QString& schema : fileChooserSchemas)
        wrote = m_settings.writeBool(schema, showHiddenKey, on) || wrote;
    return wrote;
}

// Asks for WirelessEnabled and, when a boolean comes back, goes on to readWifiDevices(). The
// continuation runs at the end of whichever branch is taken, because the first-read count and the
// answer to a change both depend on it.
void X11QuickToggleSwitches::readWifi(std::function<void()> then) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(networkService, networkPath, propertiesInterface, QStringLiteral("Get"));
    call << networkService << wirelessEnabled;
    // Takes the next number. Whoever raises the counter afterwards, a newer read or a change
    // signal, makes this read's answer obsolete.
    const quint64 read = ++m_wifiReads;
    auto* watcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, read, then = std::move(then)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                // Overtaken: the old value is not stored, but the continuation still has to run,
                // or whoever waits on it would wait for ever.
                if (read != m_wifiReads) {
                    if (then) then();
                    return;
                }
                setWifi(reply.type() == QDBusMessage::ReplyMessage ? booleanOf(reply.arguments().value(0))
                                                                   : std::nullopt);
                // Without a known value the devices are not asked about and their state becomes
                // unknown as well.
                if (!m_wifi) {
                    setHasWifiDevice(std::nullopt);
                    if (then) then();
                    return;
                }
                readWifiDevices(std::move(then));
            });
}

// Finds out whether any network device is a Wi-Fi one, by listing the devices and then asking each
// for its type. It runs after a Wi-Fi read and whenever a device is added or removed.
void X11QuickToggleSwitches::readWifiDevices(std::function<void()> then) {
    const QDBusMessage call =
        QDBusMessage::createMethodCall(networkService, networkPath, networkService, QStringLiteral("GetAllDevices"));
    const quint64 read = ++m_deviceReads;
    auto* watcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, read, then = std::move(then)](QDBusPendingCallWatcher* finished) mutable {
                finished->deleteLater();
                const QDBusPendingReply<QList<QDBusObjectPath>> reply(*finished);
                if (read != m_deviceReads || reply.isError() || reply.value().isEmpty()) {
                    // An error leaves the question open, while an empty list is a definite no. An
                    // overtaken read stores neither.
                    if (read == m_deviceReads) setHasWifiDevice(reply.isError() ? std::nullopt : std::optional(false));
                    if (then) then();
                    return;
                }
                // Each device's type, asked together; the answer is in when the last has come.
                struct Count {
                    int outstanding = 0;
                    bool found = false;
                    std::function<void()> then;
                };
                // Shared by the callbacks of all the type requests, so it lives until the last of
                // them has been delivered.
                auto count = std::make_shared<Count>();
                count->then = std::move(then);
                const QList<QDBusObjectPath> devices = reply.value().mid(0, examinedDevices);
                // Counts the shortened list, not the full one: of 70 devices 64 are asked, and the
                // count has to reach zero after 64 answers.
                count->outstanding = int(devices.size());
                for (const QDBusObjectPath& device : devices) {
                    QDBusMessage get = QDBusMessage::createMethodCall(networkService, device.path(),
                                                                      propertiesInterface, QStringLiteral("Get"));
                    get << networkDevice << QStringLiteral("DeviceType");
                    auto* typeWatcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(get, callTimeoutMs), this);
                    connect(typeWatcher, &QDBusPendingCallWatcher::finished, this,
                            [this, read, count](QDBusPendingCallWatcher* answered) {
                                answered->deleteLater();
                                const QDBusMessage typeReply = answered->reply();
                                // An error reply may have no such argument; value(0) then gives an
                                // invalid variant instead of reading past the end.
                                const QVariant type = dbus::unwrapped(typeReply.arguments().value(0));
                                if (typeReply.type() == QDBusMessage::ReplyMessage &&
                                    type.userType() == QMetaType::UInt && type.toUInt() == wifiDeviceType)
                                    count->found = true;
                                // Failed answers count too, so one silent device delays the result
                                // by its time-out at most. With three devices the count goes 2, 1,
                                // 0, and only the third answer goes on to store the result.
                                if (--count->outstanding > 0) return;
                                if (read == m_deviceReads) setHasWifiDevice(count->found);
                                if (count->then) count->then();
                            });
                }
            });
}

void X11QuickToggleSwitches::setHasWifiDevice(std::optional<bool> has) {
    if (has == m_hasWifiDevice) return;
    m_hasWifiDevice = has;
    Q_EMIT statesChanged();
}

void X11QuickToggleSwitches::onNetworkDevicesChanged() {
    readWifiDevices();
}

// Fetches all of BlueZ's objects in one call and takes the adapter and its power state from the
// same reply, so the two belong together. The continuation runs even when the reply is overtaken.
void X11QuickToggleSwitches::readBluetooth(std::function<void()> then) {
    const QDBusMessage call = QDBusMessage::createMethodCall(bluezService, QStringLiteral("/"), objectManager,
                                                             QStringLiteral("GetManagedObjects"));
    const quint64 read = ++m_bluetoothReads;
    auto* watcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, read, then = std::move(then)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (read == m_bluetoothReads) {
                    const auto [adapter, isPowered] = firstAdapter(finished->reply());
                    setBluetooth(adapter, isPowered);
                }
                if (then) then();
            });
}

void X11QuickToggleSwitches::setWifi(std::optional<bool> value) {
    // Equal values stop here, so the read-back after a change and the service's own signal
    // together announce one change once.
    if (value == m_wifi) return;
    m_wifi = value;
    Q_EMIT statesChanged();
}

// Stores the adapter and its power state, and moves the property subscription along when the
// adapter changes. An empty adapter means there is none.
void X11QuickToggleSwitches::setBluetooth(std::optional<QString> adapter, std::optional<bool> value) {
    if (adapter != m_adapter) {
        const auto follow = [this](const QString& path, bool connecting) {
            const QString signal = QStringLiteral("PropertiesChanged");
            const char* slot = SLOT(onAdapterPropertiesChanged(QString, QVariantMap, QStringList));
            if (connecting)
                m_systemBus.connect(bluezService, path, propertiesInterface, signal, this, slot);
            else
                m_systemBus.disconnect(bluezService, path, propertiesInterface, signal, this, slot);
        };
        // The old path is dropped before the new one is followed. onAdapterPropertiesChanged() is
        // not told which path a signal came from, so a subscription left behind would let the old
        // adapter's power state pass for the new one's.
        if (m_adapter) follow(*m_adapter, false);
        m_adapter = std::move(adapter);
        if (m_adapter) follow(*m_adapter, true);
    }
    // A power state without an adapter means nothing, so it is cleared to keep the two consistent.
    if (!m_adapter) value.reset();
    // Listeners see the power state and not the path: a swap between two adapters that are both on
    // is not announced.
    if (value == m_bluetooth) return;
    m_bluetooth = value;
    Q_EMIT statesChanged();
}

// Writes one D-Bus property and calls done after the state has been read back. The outcome tells
// whether the service accepted the write; the value itself is found through state().
void X11QuickToggleSwitches::setProperty(const QString& service, const QString& path, const QString& interfaceName,
                                         const QString& name, bool value,
                                         std::function<void(QuickToggleChangeOutcome)> done) {
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, propertiesInterface, QStringLiteral("Set"));
    // Set takes its value as a D-Bus variant, hence the extra wrapping; a bare bool would give the
    // call another signature.
    call << interfaceName << name << QVariant::fromValue(QDBusVariant(value));
    // The service may ask the user to authorise the change (polkit): the long time-out leaves room for that.
    call.setInteractiveAuthorizationAllowed(true);
    auto* watcher = new QDBusPendingCallWatcher(m_systemBus.asyncCall(call, changeTimeoutMs), this);
    // Kept as a flag for the callback, which has to choose which of the two reads to repeat.
    const bool isWifi = service == networkService;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, isWifi, done = std::move(done)](QDBusPendingCallWatcher* finished) mutable {
                finished->deleteLater();
                const bool succeeded = !finished->isError();
                // Read back, so that whoever asks next sees what the service really did.
                auto answer = [done = std::move(done), succeeded] {
                    if (done) done(outcomeOf(succeeded));
                };
                if (isWifi)
                    readWifi(std::move(answer));
                else
                    readBluetooth(std::move(answer));
            });
}

void X11QuickToggleSwitches::onNetworkPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                                        const QStringList& invalidated) {
    if (interfaceName != networkService) return;
    // The signal carries the value, which is newer than what a read still on its way may bring;
    // raising the counter discards that read. When the property is only listed as invalidated, no
    // value came along and it has to be asked for.
    if (changed.contains(wirelessEnabled)) {
        ++m_wifiReads;
        setWifi(booleanOf(changed.value(wirelessEnabled)));
    } else if (invalidated.contains(wirelessEnabled)) {
        readWifi();
    }
}

void X11QuickToggleSwitches::onAdapterPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                                        const QStringList& invalidated) {
    if (interfaceName != adapterInterface) return;
    if (changed.contains(powered)) {
        ++m_bluetoothReads;
        // The adapter is passed back unchanged, so the subscription stays and only the power state
        // can change.
        setBluetooth(m_adapter, booleanOf(changed.value(powered)));
    } else if (invalidated.contains(powered)) {
        readBluetooth();
    }
}

void X11QuickToggleSwitches::onBluetoothObjectsChanged() {
    readBluetooth();
}

// Switches keep-awake at once and lets the request follow. Turning it off gives back whatever is
// held, a screen saver cookie or a suspension; turning it on asks for an inhibition unless one is
// held or being asked for.
void X11QuickToggleSwitches::changeKeepAwake(bool on) {
    if (on == m_keepAwake) return;
    m_keepAwake = on;
    Q_EMIT statesChanged();
    if (!on) {
        // An inhibition still being asked for is given back when its answer comes.
        if (const std::optional<quint32> cookie = std::exchange(m_cookie, std::nullopt)) {
            QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService,
                                                               QStringLiteral("UnInhibit"));
            call << *cookie;
            auto* watcher = new QDBusPendingCallWatcher(m_sessionBus.asyncCall(call, callTimeoutMs), this);
            connect(watcher, &QDBusPendingCallWatcher::finished, watcher, &QObject::deleteLater);
        }
        // The exchange clears the flag before the call, so one suspension is given back once.
        if (std::exchange(m_suspended, false) && m_suspender) m_suspender(false, {});
        return;
    }
    // A hold exists or is on its way. Switched on, off and on again while the first request is
    // unanswered, the second "on" sends nothing: the pending answer finds the switch on and is
    // kept.
    if (m_cookie || m_suspended || m_inhibiting || m_suspending) return;
    // Without a session bus, a made-up error goes down the same path as a real refusal, so the
    // suspender gets its turn here too.
    if (!m_sessionBus.isConnected()) return inhibitionAnswered(QDBusMessage::createError(QDBusError::Disconnected, {}));
    QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService,
                                                       QStringLiteral("Inhibit"));
    //: Why the screen saver is held off, as the desktop shows it
    call << QStringLiteral("Quayline Pro")
         << QCoreApplication::translate("QuickToggleSwitches", "Keep Awake is on in Quayline Pro");
    // Kept as a member so that release() can wait for this answer at quit; its presence also marks
    // the request as unanswered.
    m_inhibiting = m_sessionBus.asyncCall(call, callTimeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(*m_inhibiting, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        // release() may have taken the answer already.
        if (!m_inhibiting) return;
        inhibitionAnswered(finished->reply());
    });
}

// Handles the answer to Inhibit: a cookie is kept, or given back if the switch went off meanwhile.
// With no usable cookie and the switch still on, the suspender is tried, and without a suspender
// the switch falls back to off.
void X11QuickToggleSwitches::inhibitionAnswered(const QDBusMessage& reply) {
    m_inhibiting.reset();
    const QVariant cookie = reply.arguments().value(0);
    if (reply.type() == QDBusMessage::ReplyMessage && cookie.userType() == QMetaType::UInt) {
        m_cookie = cookie.toUInt();
        // Switched off while the answer was on its way.
        if (!m_keepAwake) {
            // changeKeepAwake() returns early when the value already matches, so the flag is
            // raised for a moment to let the call below reach the part that returns the cookie.
            m_keepAwake = true;
            changeKeepAwake(false);
        }
        return;
    }
    if (!m_keepAwake) return;
    if (m_suspender) {
        // Set before the suspender is called, so that switching off and on meanwhile does not
        // start a second request.
        m_suspending = true;
        // The answer may come after this object is gone; the guarded pointer is then null and the
        // answer is ignored.
        const QPointer<X11QuickToggleSwitches> self(this);
        m_suspender(true, [self](bool suspended) {
            if (self) self->suspensionAnswered(suspended);
        });
        return;
    }
    suspensionAnswered(false);
}

void X11QuickToggleSwitches::suspensionAnswered(bool suspended) {
    m_suspending = false;
    if (suspended) {
        // Switched off, or the program quit, while the server was asked.
        if (!m_keepAwake) return m_suspender(false, {});
        m_suspended = true;
        return;
    }
    if (!m_keepAwake) return;
    // Nothing holds the display awake: the switch falls back to off.
    m_keepAwake = false;
    Q_EMIT statesChanged();
}

// Gives back what keep-awake holds, within one time budget for all its steps. An unanswered
// Inhibit is waited for first, because without its cookie nothing can be returned. Afterwards
// nothing is held, so a second call has nothing to give back.
void X11QuickToggleSwitches::release() {
    // The whole quit waits at most this long, however the screen saver behaves: an inhibition it never answers
    // ends with our connection anyway.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(releaseTimeoutMs);
    const auto remainingMs = [&] {
        // The time left, never below zero: if waiting for the cookie took 300 of the 1000
        // milliseconds, the call that returns it may block for 700.
        return int(std::max<qint64>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                   .count()));
    };
    if (m_inhibiting) {
        QDBusPendingCall pending = *m_inhibiting;
        // Cleared before the wait, so the watcher's own handler, should it still run, sees that
        // the answer is taken and leaves. The local copy refers to the same call and keeps it
        // alive.
        m_inhibiting.reset();
        if (awaitAnswer(pending, remainingMs())) {
            const QDBusMessage reply = pending.reply();
            const QVariant cookie = reply.arguments().value(0);
            if (reply.type() == QDBusMessage::ReplyMessage && cookie.userType() == QMetaType::UInt)
                m_cookie = cookie.toUInt();
        }
    }
    if (const std::optional<quint32> cookie = std::exchange(m_cookie, std::nullopt)) {
        QDBusMessage call = QDBusMessage::createMethodCall(screenSaverService, screenSaverPath, screenSaverService,
                                                           QStringLiteral("UnInhibit"));
        call << *cookie;
        // With time left, the call waits for the service to take the cookie back. With none left,
        // the message is sent without waiting for a reply.
        if (const int left = remainingMs(); left > 0)
            m_sessionBus.call(call, QDBus::Block, left);
        else
            m_sessionBus.send(call);
    }
    if (std::exchange(m_suspended, false) && m_suspender) m_suspender(false, {});
    m_keepAwake = false;
}

} // namespace platform::x11

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

namespace platform::x11 {

// Returns a function that suspends or restores the X server's screen saver on a worker thread and
// reports back through the application object's event loop. Copies of the function share one
// worker and so one connection, which is kept open because the server ends a client's suspension
// when that client disconnects.
X11QuickToggleSwitches::ScreenSaverSuspender xScreenSaverSuspender() {
    // Opening the connection and asking for the extension are round trips to the server: they are made on a thread
    // of their own, at the first request.
    struct Connection {
        xcb_connection_t* connection = nullptr;
        bool tried = false;
        ~Connection() {
            if (connection) xcb_disconnect(connection);
        }
        bool send(bool suspend) {
            // Connecting is tried once. After a failure the pointer stays null and each later
            // request returns false without another attempt.
            if (!std::exchange(tried, true)) {
                xcb_connection_t* made = xcb_connect(nullptr, nullptr);
                // xcb_connect returns an object even on failure, so the error has to be asked for,
                // and the object is released by xcb_disconnect in that case too. The extension
                // data belongs to the connection and is not freed here.
                const xcb_query_extension_reply_t* extension =
                    xcb_connection_has_error(made) ? nullptr : xcb_get_extension_data(made, &xcb_screensaver_id);
                if (extension && extension->present)
                    connection = made;
                else
                    xcb_disconnect(made);
            }
            if (!connection) return false;
            xcb_screensaver_suspend(connection, suspend ? 1 : 0);
            // Requests are only buffered until a flush, and xcb_flush gives a positive number on
            // success. True therefore means that the request was written out, not that the server
            // confirmed it.
            return xcb_flush(connection) > 0;
        }
    };
    struct Worker {
        std::shared_ptr<Connection> held = std::make_shared<Connection>();
        // One thread: the requests reach the server in the order they were made.
        QThreadPool pool;
        Worker() { pool.setMaxThreadCount(1); }
        // Lets the queued requests finish before the worker goes, so a last "resume" is still sent
        // before the connection closes.
        ~Worker() { pool.waitForDone(); }
    };
    // Shared because a std::function has to be copyable and a thread pool is not. The last copy to
    // go destroys the worker.
    auto worker = std::make_shared<Worker>();
    return [worker](bool suspend, std::function<void(bool)> done) {
        const QPointer<QCoreApplication> mainThread(QCoreApplication::instance());
        // The task holds the connection and not the worker: owning the last reference to the
        // worker, it would make the pool wait for its own thread.
        worker->pool.start([held = worker->held, suspend, done = std::move(done), mainThread] {
            const bool sent = held->send(suspend);
            // A request without a callback, as when a suspension is given back, ends here.
            // Otherwise the result is queued to the application object, so done does not run on
            // the worker thread.
            if (done && mainThread)
                QMetaObject::invokeMethod(
                    mainThread, [done, sent] { done(sent); }, Qt::QueuedConnection);
        });
    };
}

} // namespace platform::x11
