#pragma once

#include "paneforge/tracking/CapturedWindow.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace paneforge {

class DockBadgeStore;
class WindowRepository;

// The observable window and badge view of one process. It holds no copies: every accessor reads the
// repository or the badge store when called; the facade bumps a version whenever something may have
// changed, and observers re-read. Main thread.
class AppWindowState : public QObject {
    Q_OBJECT
    Q_PROPERTY(int windowVersion READ windowVersion NOTIFY windowVersionChanged)
    Q_PROPERTY(int badgeVersion READ badgeVersion NOTIFY badgeVersionChanged)
public:
    AppWindowState(std::int32_t pid, WindowRepository& repository, DockBadgeStore& badgeStore,
                   QObject* parent = nullptr);

    std::int32_t pid() const { return m_pid; }
    int windowVersion() const { return m_windowVersion; }
    int badgeVersion() const { return m_badgeVersion; }

    // Most recent first.
    QList<CapturedWindow> windows() const;
    int windowCount() const;
    bool hasWindows() const { return windowCount() > 0; }
    bool allWindowsMinimized() const;
    bool allWindowsOwnerHidden() const;
    // Neither minimized nor owner-hidden.
    int openWindowCount() const;

    std::optional<QString> badgeText() const;
    bool hasBadge() const { return badgeText().has_value(); }
    qint64 badgeCount() const;

    // Views that animate the change of the window list read this when windowVersion moves.
    bool animatesWindowChanges() const { return m_animated; }
    void setAnimatesWindowChanges(bool animated) { m_animated = animated; }

    void bumpWindowVersion();
    void bumpBadgeVersion();

Q_SIGNALS:
    void windowVersionChanged();
    void badgeVersionChanged();

private:
    std::int32_t m_pid;
    WindowRepository& m_repository;
    DockBadgeStore& m_badgeStore;
    int m_windowVersion = 0;
    int m_badgeVersion = 0;
    bool m_animated = true;
};

} // namespace paneforge
