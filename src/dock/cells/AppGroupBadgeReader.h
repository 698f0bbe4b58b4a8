#pragma once

#include "dock/cells/DockStateReader.h"
#include "dock/cells/WindowStateSnapshot.h"

#include <QStringList>

namespace quayline {

struct AppGroupBadgeReaderInputs {
    QStringList bundleIdentifiers;
    bool enableNotificationBadges = false;

    bool operator==(const AppGroupBadgeReaderInputs&) const = default;
};

// Follows the badges of an app group's members and writes their combined badge into the group's cell.
class AppGroupBadgeReader final : public DockStateReader<GroupBadgeSnapshot, AppGroupBadgeReaderInputs> {
public:
    using Inputs = AppGroupBadgeReaderInputs;

    AppGroupBadgeReader(paneforge::Paneforge* facade, Inputs inputs, Binding binding);

    // Each distinct identifier counts once; a badge that is no number, or 0, marks without counting.
    static GroupBadgeSnapshot snapshot(paneforge::Paneforge* facade, const Inputs& inputs);

private:
    void follow(paneforge::Paneforge& facade, QObject* context) override;
    GroupBadgeSnapshot compute() const override { return snapshot(m_facade, m_inputs); }
};

} // namespace quayline
