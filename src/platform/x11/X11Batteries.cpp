/*
 * Keeps a copy of the display device's properties and derives a single power source from it.
 * readAll replaces the whole copy and onPropertiesChanged merges a partial change into it; both
 * hand the result to setProperties, which emits powerSourcesChanged only when the derived
 * description differs. Losing the service empties the copy, which leaves no source. m_reads
 * numbers the states, so that a late reply cannot overwrite a newer one.
 */
#include "platform/x11/X11Batteries.h"

#include "platform/x11/DBusValues.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::x11 {

namespace {
Q_LOGGING_CATEGORY(batteryLog, "quayline.platform.batteries")

const QString upowerService = QStringLiteral("org.freedesktop.UPower");
const QString displayDevicePath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString deviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
using dbus::propertiesInterface;
constexpr int callTimeoutMs = 5000;
constexpr quint32 stateCharging = 1;
// Anything beyond a year of minutes is no estimate.
constexpr qint64 longestMinutes = 366LL * 24 * 60;

// A missing property gives no value rather than 0, which would read as an empty battery or a
// finished estimate.
std::optional<double> numberOf(const QVariantMap& properties, const QString& name) {
    const QVariant value = dbus::unwrapped(properties.value(name));
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!value.isValid() || !ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

// Seconds as whole minutes; a negative estimate stays negative (still being worked out).
std::optional<int> minutesOf(const QVariantMap& properties, const QString& name) {
    // 5400 seconds give 90 minutes and 119 give 1, as the fraction is cut off.
    const std::optional<double> seconds = numberOf(properties, name);
    if (!seconds) return std::nullopt;
    // Needed before the division: -30 seconds would be -0.5 minutes, which the cast to int would
    // turn into 0.
    if (*seconds < 0) return -1;
    // Clamped as a double: a huge estimate would not fit the integer it becomes.
    return int(std::min(*seconds / 60, double(longestMinutes)));
}

} // namespace

X11Batteries::X11Batteries(QDBusConnection systemBus)
    : m_bus(std::move(systemBus)) {}

X11Batteries::~X11Batteries() = default;

std::optional<PowerSourceDescription> X11Batteries::describe(const QVariantMap& properties) {
    if (!dbus::unwrapped(properties.value(QStringLiteral("IsPresent"))).toBool()) return std::nullopt;
    PowerSourceDescription description;
    if (const std::optional<double> percentage = numberOf(properties, QStringLiteral("Percentage")))
        description.currentCapacity = int(std::clamp(std::round(*percentage), 0.0, 100.0));
    if (const std::optional<double> state = numberOf(properties, QStringLiteral("State")))
        description.isCharging = *state == stateCharging;
    description.timeToEmpty = minutesOf(properties, QStringLiteral("TimeToEmpty"));
    description.timeToFullCharge = minutesOf(properties, QStringLiteral("TimeToFull"));
    return description;
}

void X11Batteries::startWatching() {
    // A second call would connect the signal and the service watcher again. The flag is set even
    // without a bus, so the message below appears once per object.
    if (m_isWatching) return;
    m_isWatching = true;
    if (!m_bus.isConnected()) {
        qCInfo(batteryLog) << "No system bus: no batteries are shown";
        return;
    }
    // Connected before the first read is sent, so a change that happens while the read is on its
    // way is not missed.
    m_bus.connect(upowerService, displayDevicePath, propertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QString, QVariantMap, QStringList)));
    m_watcher = new QDBusServiceWatcher(upowerService, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration |
                                            QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] { readAll(); });
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        // Raised without starting a read: if read 3 is still unanswered when the service leaves,
        // the number is now 4 and its reply can no longer bring the old source back.
        ++m_reads;
        setProperties({});
    });
    readAll();
}

void X11Batteries::readAll() {
    QDBusMessage call = QDBusMessage::createMethodCall(upowerService, displayDevicePath, propertiesInterface,
                                                       QStringLiteral("GetAll"));
    call << deviceInterface;
    const quint64 read = ++m_reads;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, read](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QVariantMap> reply(*finished);
        // Tested before the error, so a read that was overtaken is not logged as a failure either.
        if (read != m_reads) return;
        if (reply.isError()) {
            // Static, so the message is logged once for the whole program. After a failed read the
            // properties stay as they were.
            static bool logged = false;
            if (!logged) qCInfo(batteryLog) << "No power-source service:" << reply.error().message();
            logged = true;
            return;
        }
        setProperties(reply.value());
    });
}

void X11Batteries::onPropertiesChanged(const QString& interfaceName, const QVariantMap& changed,
                                       const QStringList& invalidated) {
    // The signal carries the name of the interface whose properties changed; those of another one
    // do not belong in this map.
    if (interfaceName != deviceInterface) return;
    // The signal brings only what changed, so it is laid over a copy of the full set.
    QVariantMap properties = m_properties;
    for (auto it = changed.begin(); it != changed.end(); ++it)
        properties.insert(it.key(), it.value());
    // An invalidated name comes without its new value: the old one is dropped and counts as
    // missing until a later signal or read supplies it.
    for (const QString& name : invalidated)
        properties.remove(name);
    setProperties(std::move(properties));
}

// The properties are stored even when the description stays the same, because the next partial
// change builds on them.
void X11Batteries::setProperties(QVariantMap properties) {
    m_properties = std::move(properties);
    std::optional<PowerSourceDescription> source = describe(m_properties);
    // A move from 79.6 to 79.8 percent rounds to 80 both times and emits nothing. When it does
    // differ, m_source is set before the signal, so a listener already reads the new one.
    if (source == m_source) return;
    m_source = std::move(source);
    Q_EMIT powerSourcesChanged();
}

} // namespace platform::x11
