#pragma once

#include "platform/RunningApp.h"
#include "services/menus/MenuBarService.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quayline {

// The menu-bar commands of one running app, for its actions panel and the browser of its menu bar: loads the
// app's snapshot without blocking, lists its pinned commands (or else its most used), runs a command and counts
// it, and toggles pins. One per panel; main thread.
class MenuCommandsModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool listsPinnedCommands READ listsPinnedCommands NOTIFY listsPinnedCommandsChanged)
    Q_PROPERTY(int pinRevision READ pinRevision NOTIFY pinRevisionChanged)
public:
    using ResolvedCommand = MenuBarService::ResolvedCommand;

    static constexpr std::size_t recentCommandLimit = 10;
    // Recent commands shown in the actions panel; pinned ones are all shown.
    static constexpr std::size_t shownRecentCommands = 3;

    explicit MenuCommandsModel(MenuBarService& service, QObject* parent = nullptr);
    ~MenuCommandsModel() override;

    const std::optional<MenuBarSnapshot>& snapshot() const { return m_snapshot; }
    const std::vector<ResolvedCommand>& resolvedCommands() const { return m_resolvedCommands; }
    bool listsPinnedCommands() const { return m_listsPinnedCommands; }
    int pinRevision() const { return m_pinRevision; }
    std::optional<pid_t> pid() const { return m_pid; }
    const std::optional<platform::RunningApp>& runningApp() const { return m_runningApp; }
    const QString& bundleId() const { return m_bundleId; }

    // Each app is loaded once: a second call for the same pid does nothing, even after a load that gave nothing.
    void load(pid_t pid, const platform::RunningApp& app);
    // The load under way, which the panel ends when it goes.
    bool isLoading() const { return bool(m_loadTask); }
    void cancelLoadTask();

    void apply(const MenuBarSnapshot& snapshot);
    // Presses the item in the app (unless the app is in `accessibilityExcludedApps`) and counts the use.
    void perform(const MenuBarItem& item, const QString& menuTitle);
    void togglePin(const QString& title, const QString& menuTitle);
    bool isPinned(const QString& title, const QString& menuTitle) const;

    // What the actions panel lists: every pinned command, or the first recent ones not titled as given.
    std::vector<ResolvedCommand> displayedCommands(const QSet<QString>& excludingTitles) const;
    QSet<QString> pinnedTitles() const;

Q_SIGNALS:
    void snapshotChanged();
    void resolvedCommandsChanged();
    void listsPinnedCommandsChanged();
    void pinRevisionChanged();

private:
    struct LoadTask {
        bool cancelled = false;
    };

    MenuBarService& m_service;
    std::optional<MenuBarSnapshot> m_snapshot;
    std::vector<ResolvedCommand> m_resolvedCommands;
    bool m_listsPinnedCommands = false;
    int m_pinRevision = 0;
    std::optional<pid_t> m_pid;
    std::optional<platform::RunningApp> m_runningApp;
    QString m_bundleId;
    std::shared_ptr<LoadTask> m_loadTask;
};

} // namespace quayline
