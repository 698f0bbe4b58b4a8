/*
 * Merges the launcher-entry signals of the session bus into one entry per application id and
 * reports an id when what its badge shows has changed. onUpdate stores a signal's properties and
 * passes a sender new to the entry to watchSender; senderLeft removes the entries of a sender
 * whose name has left the bus. badge() may come from another thread, so m_entries and m_others are
 * touched only while m_lock is held. The lock is released before m_isKnown is asked and before
 * badgeChanged is emitted, because either may call back into badge() and the mutex is not
 * recursive.
 */
#include "platform/x11/X11BadgeSource.h"

#include "platform/x11/DBusValues.h"

#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::x11 {

namespace {

using dbus::busPath;
using dbus::busService;
using dbus::unwrapped;

Q_LOGGING_CATEGORY(badgeLog, "quayline.platform.badges")

const QString launcherEntryInterface = QStringLiteral("com.canonical.Unity.LauncherEntry");
const QString applicationScheme = QStringLiteral("application://");
const QString desktopSuffix = QStringLiteral(".desktop");

// Strict about the type, since QVariant would turn a number or a string into a bool as well. No
// value means that the entry keeps what it had.
std::optional<bool> boolOf(const QVariant& value) {
    if (value.userType() != QMetaType::Bool) return std::nullopt;
    return value.toBool();
}

// Takes the integer types a sender may pick for its count; a double or a string gives no value.
std::optional<qint64> integerOf(const QVariant& value) {
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return value.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        // The cast below would turn a larger number negative: 2^63 would become the lowest qint64.
        if (number > qulonglong(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(number);
    }
    default:
        return std::nullopt;
    }
}

// 1.7 becomes 1.0 and -0.2 becomes 0.0, but NaN and the infinities are refused: std::clamp would
// let NaN through.
std::optional<double> progressOf(const QVariant& value) {
    if (value.userType() != QMetaType::Double) return std::nullopt;
    const double progress = value.toDouble();
    if (!std::isfinite(progress)) return std::nullopt;
    return std::clamp(progress, 0.0, 1.0);
}

// A map nested in a signal's arguments usually arrives as a QDBusArgument still to be read, so
// both forms are taken. The current type is checked before reading, as only a map can be streamed
// into one. Anything else gives an empty map, which changes no property of the entry.
QVariantMap propertiesOf(const QVariant& argument) {
    if (argument.userType() == QMetaType::QVariantMap) return argument.toMap();
    if (argument.userType() != qMetaTypeId<QDBusArgument>()) return {};
    const QDBusArgument dbus = argument.value<QDBusArgument>();
    if (dbus.currentType() != QDBusArgument::MapType) return {};
    QVariantMap map;
    dbus >> map;
    return map;
}

} // namespace

X11BadgeSource::X11BadgeSource(QDBusConnection bus, KnownApp isKnown)
    : m_bus(std::move(bus))
    , m_isKnown(std::move(isKnown)) {
    // Without a bus m_senders stays null; no signal is connected either, so the slots that use it
    // are not called by the bus.
    if (!m_bus.isConnected()) {
        qCInfo(badgeLog) << "No session bus: application badges are not followed";
        return;
    }
    // Any sender, any path: each application announces its own entry.
    m_bus.connect(QString(), QString(), launcherEntryInterface, QStringLiteral("Update"), this,
                  SLOT(onUpdate(QDBusMessage)));
    m_senders = new QDBusServiceWatcher(QString(), m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_senders, &QDBusServiceWatcher::serviceUnregistered, this, &X11BadgeSource::senderLeft);
}

X11BadgeSource::~X11BadgeSource() {
    if (!m_bus.isConnected()) return;
    m_bus.disconnect(QString(), QString(), launcherEntryInterface, QStringLiteral("Update"), this,
                     SLOT(onUpdate(QDBusMessage)));
}

QString X11BadgeSource::appIdOfUri(const QString& uri) {
    if (!uri.startsWith(applicationScheme)) return {};
    QString id = uri.mid(applicationScheme.size());
    if (id.endsWith(desktopSuffix)) id.chop(desktopSuffix.size());
    // A desktop-file id is a file name: nothing that could reach another folder.
    if (id.isEmpty() || id.contains(u'/') || id.contains(QChar(0)) || id.size() > 255) return {};
    return id;
}

std::optional<LauncherBadge> X11BadgeSource::badge(const QString& appId) const {
    QMutexLocker lock(&m_lock);
    return badgeLocked(appId);
}

// The caller holds m_lock. A count of 3 with countVisible false is left out, and an entry that
// shows nothing gives the same answer as no entry, so comparing two results tells whether the
// visible badge changed.
std::optional<LauncherBadge> X11BadgeSource::badgeLocked(const QString& appId) const {
    const auto found = m_entries.constFind(appId);
    if (found == m_entries.cend()) return std::nullopt;
    LauncherBadge badge;
    if (found->countVisible) badge.count = found->count;
    if (found->progressVisible) badge.progress = found->progress;
    badge.urgent = found->urgent;
    if (badge.isEmpty()) return std::nullopt;
    return badge;
}

void X11BadgeSource::onUpdate(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() < 2 || arguments.at(0).userType() != QMetaType::QString) return;
    const QString appId = appIdOfUri(arguments.at(0).toString());
    if (appId.isEmpty()) return;
    const QVariantMap properties = propertiesOf(arguments.at(1));

    QStringList changed;
    QMutexLocker lock(&m_lock);
    if (!m_entries.contains(appId)) {
        lock.unlock();
        // Asked only while the id has no entry, so the answer holds for as long as the entry does.
        // Without a callback every id counts as unknown and falls under the limit.
        const bool known = m_isKnown && m_isKnown(appId);
        lock.relock();
        // Made-up ids cost a bounded set: the oldest of them goes first.
        if (!known) {
            // With 32 unknown ids held, a 33rd pushes out the front one before it is added, so the
            // list stays within the limit. Whether the evicted id had a badge must be asked before
            // its entry is removed; afterwards there is nothing to tell.
            if (m_others.size() >= std::size_t(otherLimit)) {
                const QString oldest = m_others.front();
                m_others.pop_front();
                if (badgeLocked(oldest)) changed.append(oldest);
                m_entries.remove(oldest);
            }
            m_others.push_back(appId);
        }
    }
    // Taken before m_entries[appId] creates or changes the entry. One comparison at the end then
    // covers all properties of the signal: a count going from 3 to 4 while hidden reports nothing.
    const std::optional<LauncherBadge> before = badgeLocked(appId);
    Entry& entry = m_entries[appId];
    // The latest sender takes the entry over, including values an earlier one set, and the earlier
    // one's leaving no longer removes it. The comparison must come before the assignment.
    const bool newSender = entry.sender != message.service();
    entry.sender = message.service();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // The readers below test the exact type, so they need the bare value and not a variant
        // around it.
        const QVariant value = unwrapped(it.value());
        if (it.key() == QLatin1String("count")) {
            if (const auto count = integerOf(value)) entry.count = *count;
        } else if (it.key() == QLatin1String("count-visible")) {
            if (const auto on = boolOf(value)) entry.countVisible = *on;
        } else if (it.key() == QLatin1String("progress")) {
            if (const auto progress = progressOf(value)) entry.progress = *progress;
        } else if (it.key() == QLatin1String("progress-visible")) {
            if (const auto on = boolOf(value)) entry.progressVisible = *on;
        } else if (it.key() == QLatin1String("urgent")) {
            if (const auto on = boolOf(value)) entry.urgent = *on;
        }
    }
    if (badgeLocked(appId) != before) changed.append(appId);
    lock.unlock();
    if (newSender) watchSender(message.service());
    for (const QString& id : std::as_const(changed))
        Q_EMIT badgeChanged(id);
}

// A process that announces several applications gets one watch and one question, as a name already
// watched returns early.
void X11BadgeSource::watchSender(const QString& sender) {
    // Entries are kept by the sender's unique name; it goes away with the process.
    if (!sender.startsWith(u':') || m_senders->watchedServices().contains(sender)) return;
    m_senders->addWatchedService(sender);
    // Asked after the watch is set: a sender gone before it is told here.
    QDBusMessage present =
        QDBusMessage::createMethodCall(busService, busPath, busService, QStringLiteral("NameHasOwner"));
    present << sender;
    auto* answer = new QDBusPendingCallWatcher(m_bus.asyncCall(present), this);
    connect(answer, &QDBusPendingCallWatcher::finished, this, [this, sender](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<bool> reply = *finished;
        // If the question fails, the entries stay and the watch remains in charge. The watcher and
        // this answer may both report the same departure; the second call finds no entries left.
        if (!reply.isError() && !reply.value()) senderLeft(sender);
    });
}

void X11BadgeSource::senderLeft(const QString& name) {
    m_senders->removeWatchedService(name);
    QStringList changed;
    QMutexLocker lock(&m_lock);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->sender != name) {
            ++it;
            continue;
        }
        // Noted before the entry is erased, and only for ids whose badge was showing, so listeners
        // hear nothing about hidden entries.
        const bool hadBadge = badgeLocked(it.key()).has_value();
        if (hadBadge) changed.append(it.key());
        // The id must leave m_others with its entry. Left behind, it would use up a place in the
        // limit, and if the application came back it would be listed twice: evicting the stale one
        // would then remove the live entry.
        if (const auto other = std::find(m_others.begin(), m_others.end(), it.key()); other != m_others.end())
            m_others.erase(other);
        it = m_entries.erase(it);
    }
    if (m_entries.isEmpty()) m_entries = {}; // a hash keeps its buckets after its entries have gone
    lock.unlock();
    for (const QString& appId : std::as_const(changed))
        Q_EMIT badgeChanged(appId);
}

} // namespace platform::x11
