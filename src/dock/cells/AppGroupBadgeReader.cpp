/*
 * Combines the badges of a group's members into one snapshot. The static snapshot() does the
 * reading, while follow() connects each distinct identifier's badge signal to a refresh. Both
 * filter identifiers through the same helper, so the badges followed are the ones counted.
 */
#include "dock/cells/AppGroupBadgeReader.h"

#include "paneforge/facade/Paneforge.h"

#include <QSet>

namespace quayline {

namespace {

QStringList distinctIdentifiers(const QStringList& identifiers) {
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& identifier : identifiers) {
        if (identifier.isEmpty() || seen.contains(identifier)) continue;
        seen.insert(identifier);
        distinct.append(identifier);
    }
    return distinct;
}

} // namespace

AppGroupBadgeReader::AppGroupBadgeReader(paneforge::Paneforge* facade, Inputs inputs, Binding binding)
    : DockStateReader(facade, std::move(inputs), std::move(binding)) {
    // Started here, because virtual calls reach this class's overrides only once the base
    // constructor has finished.
    restart();
}

void AppGroupBadgeReader::follow(paneforge::Paneforge& facade, QObject* context) {
    if (!m_inputs.enableNotificationBadges) return;
    for (const QString& identifier : distinctIdentifiers(m_inputs.bundleIdentifiers))
        QObject::connect(facade.badgeState(identifier), &paneforge::AppBadgeState::badgeVersionChanged, context,
                         [this] { refresh(); });
}

GroupBadgeSnapshot AppGroupBadgeReader::snapshot(paneforge::Paneforge* facade, const Inputs& inputs) {
    GroupBadgeSnapshot snapshot;
    if (!facade || !inputs.enableNotificationBadges) return snapshot;
    qint64 total = 0;
    for (const QString& identifier : distinctIdentifiers(inputs.bundleIdentifiers)) {
        const std::optional<QString> text = facade->badgeState(identifier)->badgeText();
        if (!text) continue;
        snapshot.hasBadge = true;
        const std::optional<qint64> count = paneforge::DockBadgeStore::badgeNumber(*text);
        // Badge texts "3", "new" and "0" all set hasBadge, but only the first adds to the total,
        // which ends at 3.
        if (count && *count >= 1) total += *count;
    }
    // With a total of 0 the count keeps its default, leaving a badge without a number.
    if (total >= 1) snapshot.notificationCount = total;
    return snapshot;
}

} // namespace quayline
