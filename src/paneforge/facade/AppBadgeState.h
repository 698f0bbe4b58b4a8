#pragma once

#include "paneforge/facade/AppBadgeLookup.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace paneforge {

class DockBadgeStore;

// The observable badge of an application known by its bundle rather than a process (a pinned
// application). Reads the badge store when asked; the facade bumps badgeVersion. Main thread.
class AppBadgeState : public QObject {
    Q_OBJECT
    Q_PROPERTY(int badgeVersion READ badgeVersion NOTIFY badgeVersionChanged)
public:
    AppBadgeState(std::optional<QString> bundleIdentifier, std::optional<QUrl> bundleURL, AppBadgeLookup lookup,
                  DockBadgeStore& badgeStore, QObject* parent = nullptr);

    const std::optional<QString>& bundleIdentifier() const { return m_bundleIdentifier; }
    const std::optional<QUrl>& bundleURL() const { return m_bundleURL; }
    const AppBadgeLookup& lookup() const { return m_lookup; }
    int badgeVersion() const { return m_badgeVersion; }

    std::optional<QString> badgeText() const;
    bool hasBadge() const { return badgeText().has_value(); }
    qint64 badgeCount() const;

    void bumpBadgeVersion();

Q_SIGNALS:
    void badgeVersionChanged();

private:
    std::optional<QString> m_bundleIdentifier;
    std::optional<QUrl> m_bundleURL;
    AppBadgeLookup m_lookup;
    DockBadgeStore& m_badgeStore;
    int m_badgeVersion = 0;
};

} // namespace paneforge
