#pragma once

#include "platform/Accessibility.h"
#include "platform/SystemDock.h"
#include "platform/WindowServer.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QRectF>
#include <QStringList>
#include <QUrl>

namespace platform::sim {

class SimAccessibility;
class SimProcessTable;
class SimWindowServer;
class SimWorkspace;

// A system Dock in memory: its preferences domain and its restarts, and, once launched, a Dock
// process ("com.apple.dock") whose accessibility tree holds the tile list ("AXList") with application
// tiles and their badges ("AXStatusLabel"), Handoff tiles, a tile for every minimized window (made and
// removed as windows minimize and restore; pressing it restores the window) and, while shown, the
// Command-Tab switcher ("AXProcessSwitcherList"). Tests point it at property-list files for the
// pinned items and the factory layout. Scripting is for the main thread.
//
//     auto& dock = desktop.systemDock();
//     dock.launch();
//     auto mail = dock.addApplicationTile({.title = "Mail", .statusLabel = "3"});
class SimSystemDock : public SystemDock {
    Q_OBJECT
public:
    using TileId = int;
    enum class TileKind { application, handoff, minimizedWindow };
    struct Tile {
        QString title{};
        std::optional<QUrl> url{};
        std::optional<QString> statusLabel{};
        // The application the tile stands for, for the badge source; not in the tree.
        QString bundleIdentifier{};
    };
    struct SwitcherItem {
        QString title{};
        std::optional<QUrl> url{};
        QRectF frame{};
    };

    static constexpr const char* processBundleIdentifier = "com.apple.dock";

    SimSystemDock() = default;
    ~SimSystemDock() override;

    // The facilities the Dock process lives among; SimPlatform calls it once.
    void attach(SimWorkspace& workspace, SimProcessTable& processes, SimAccessibility& accessibility,
                SimWindowServer& windows);

    bool isAvailable() const override { return m_available; }
    std::optional<PlistValue> preference(const QString& key) const override;
    bool setPreference(const QString& key, const PlistValue& value) override;
    bool removePreference(const QString& key) override;
    bool restart() override;
    QString userPreferencesFile() const override { return m_available ? m_userPreferencesFile : QString(); }
    QString factoryLayoutFile() const override { return m_available ? m_factoryLayoutFile : QString(); }
    // The table of the localization the user's languages pick among those set (the first language
    // that has one; else English), like the Dock's own choice. Empty while the Dock is unavailable.
    QHash<QString, QString> menuStrings() const override;

    // Scripting.
    // False: a desktop without a Dock (true by default).
    void setAvailable(bool available) { m_available = available; }
    // True: every write, removal and restart fails and changes nothing.
    void setCommandsFail(bool fail) { m_commandsFail = fail; }
    const PlistValue::Dictionary& domain() const { return m_domain; }
    void setDomain(PlistValue::Dictionary domain) { m_domain = std::move(domain); }
    void setUserPreferencesFile(const QString& path) { m_userPreferencesFile = path; }
    void setFactoryLayoutFile(const QString& path) { m_factoryLayoutFile = path; }
    // The Dock's menu-title tables by localization ("en", "de", ...); English is there from the start.
    void setMenuStrings(const QString& localization, QHash<QString, QString> table);
    // The user's preferred languages, best first (default: English only).
    void setPreferredLanguages(const QStringList& languages) { m_preferredLanguages = languages; }

    // Every command asked of the Dock, failed ones included, in order: "write <key>", "remove <key>",
    // "restart".
    const QStringList& commands() const { return m_commands; }
    int restartCount() const { return m_restartCount; }

    // The Dock process. launch starts it under `pid` (0: the next free one) with its tree built from
    // the tiles; nothing when it already runs. quit ends it; relaunch does both under a new pid.
    pid_t launch(pid_t pid = 0);
    void quit();
    pid_t relaunch();
    bool isRunning() const { return m_pid != 0; }
    pid_t processIdentifier() const override { return m_pid; }

    // Tiles, kept across relaunches; a tile added while the Dock runs is announced ("AXCreated").
    TileId addApplicationTile(Tile tile);
    TileId addHandoffTile(Tile tile);
    bool setStatusLabel(TileId tile, std::optional<QString> label);
    bool setTitle(TileId tile, const QString& title);
    bool removeTile(TileId tile);
    std::optional<Tile> tile(TileId tile) const;
    // In the Dock's order.
    QList<TileId> tiles(std::optional<TileKind> kind = std::nullopt) const;
    // The minimized window's tile; nothing when it has none.
    std::optional<TileId> tileOfWindow(WindowId window) const;
    // How often "AXPress" reached the tile.
    int pressCount(TileId tile) const;
    std::optional<AccessibilityElement> element(TileId tile) const;
    std::optional<AccessibilityElement> listElement() const;

    // The Command-Tab switcher: shown with its items and one highlighted ("AXSelectedChildren"),
    // announced like the Dock does; hiding removes it from the tree.
    void showAppSwitcher(const QList<SwitcherItem>& items, int selected);
    void selectAppSwitcherItem(int index);
    void hideAppSwitcher();
    std::optional<AccessibilityElement> appSwitcherList() const { return m_switcherList; }

Q_SIGNALS:
    // A tile's badge label or an application tile came or went.
    void badgesChanged();

private:
    struct TileRecord {
        TileKind kind = TileKind::application;
        Tile tile;
        std::optional<WindowId> window;
        std::optional<AccessibilityElement> element;
    };

    bool works() const { return m_available && !m_commandsFail; }
    static QHash<QString, QString> defaultMenuStrings();
    TileId addTile(TileKind kind, Tile tile, std::optional<WindowId> window);
    void buildTileElement(TileId id, TileRecord& record, bool announce);
    void onWindowChanged(const WindowInfo& window);
    void onWindowDestroyed(WindowId window);
    void removeSwitcherElements();

    bool m_available = true;
    bool m_commandsFail = false;
    PlistValue::Dictionary m_domain;
    QString m_userPreferencesFile;
    QString m_factoryLayoutFile;
    QHash<QString, QHash<QString, QString>> m_menuStrings = {{QStringLiteral("en"), defaultMenuStrings()}};
    QStringList m_preferredLanguages{QStringLiteral("en")};
    QStringList m_commands;
    int m_restartCount = 0;

    SimWorkspace* m_workspace = nullptr;
    SimProcessTable* m_processes = nullptr;
    SimAccessibility* m_accessibility = nullptr;
    SimWindowServer* m_windows = nullptr;
    pid_t m_pid = 0;
    pid_t m_nextPid = 900;
    std::optional<AccessibilityElement> m_list;
    QMap<TileId, TileRecord> m_tiles; // ids rise, so this is the Dock's order
    TileId m_nextTile = 1;
    mutable QMutex m_pressLock;
    QHash<TileId, int> m_presses;
    QList<SwitcherItem> m_switcherItems;
    int m_switcherSelection = -1;
    std::optional<AccessibilityElement> m_switcherList;
    QList<AccessibilityElement> m_switcherElements;
};

} // namespace platform::sim
