#pragma once

#include "paneforge/tracking/CapturedWindow.h"
#include "platform/Displays.h"
#include "platform/RunningApp.h"
#include "platform/ScriptingEndpoint.h"
#include "platform/WindowServer.h"
#include "scripting/ScriptCommandFrame.h"

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

class QuaylineService;
class ScreenCoordinator;
class WindowSwitcherController;
struct DockProfile;

// What the running application hands the commands once it has been initialized.
struct ScriptingServices {
    WindowSwitcherController* switcher = nullptr;
    QuaylineService* windowService = nullptr;
    // The docks' coordinator while the docks exist, else null.
    std::function<ScreenCoordinator*()> screenCoordinator;
};

// The bodies of the 28 script commands over the application's profiles, docks, windows, spaces and switcher. The
// profile manager, the settings, the panel coordinator and the window package are reached as the shared objects
// they are; the rest comes with setServices. Main thread.
class ScriptCommands : public QObject {
    Q_OBJECT
public:
    // How long "move window" waits for the window server to show the window on its new space before it answers.
    static constexpr std::chrono::milliseconds moveConfirmationTimeout{2000};
    // Moves waiting for that at once; one more is refused as too many calls.
    static constexpr int maxPendingMoves = 8;

    explicit ScriptCommands(platform::Platform& platform, QObject* parent = nullptr);
    ~ScriptCommands() override;

    // None: not initialized (commands that need the services answer "Quayline Pro is not initialized yet.").
    void setServices(std::optional<ScriptingServices> services);
    bool isInitialized() const { return m_services.has_value(); }

    // Reads the arguments as the command's table row says, runs its body and answers; "move window" answers once
    // the move shows, every other command before this returns.
    void run(const ScriptCommandEntry& entry, const platform::ScriptArguments& arguments, platform::ScriptReply reply);
    // The method's command, or `failed` for a method outside the table.
    void runMethod(const QString& method, const platform::ScriptArguments& arguments, platform::ScriptReply reply);

    // Status, profiles and dock position.
    QString getStatusCommand() const;
    QString listProfilesCommand() const;
    QString switchProfileCommand(const QString& query);
    QString setDockPositionCommand(const QString& position, const std::optional<QString>& display);
    static QJsonObject profileRecord(const DockProfile& profile);
    static DockProfile resolveProfile(const QString& query, const std::vector<DockProfile>& profiles);
    platform::DisplayInfo resolveDisplay(const QString& query) const;

    // Applications and windows.
    platform::RunningApp resolveApplication(const QString& specifier, const std::optional<QString>& mode) const;
    paneforge::CapturedWindow resolveWindowSpecifier(const QString& specifier) const;
    QList<paneforge::CapturedWindow> allTrackedWindows() const;
    QJsonObject applicationRecord(const std::optional<platform::RunningApp>& app, int windowCount) const;
    QJsonObject windowRecord(const paneforge::CapturedWindow& window, bool includePreview) const;
    QRectF windowRecordFrame(const paneforge::CapturedWindow& window) const;
    std::optional<platform::DisplayInfo> screenOfWindow(const paneforge::CapturedWindow& window) const;
    QString encodeWindowResponse(const QString& name, const paneforge::CapturedWindow& window, QJsonObject keys) const;
    QString listAppsCommand() const;
    QString listWindowsCommand(const std::optional<QString>& filter, bool includePreview) const;

    // Window actions; each answers at once and starts its operation afterwards.
    QString windowActionCommand(const QString& name, const QString& specifier, const std::optional<QString>& argument);
    QString hideActiveWindowCommand();
    static QString normalizedKeyword(const QString& text);
    static QList<double> parseNumberList(const QString& text, int count, const QString& label);
    static QRectF parseFrameList(const QString& text, const QString& label);
    static QSizeF parseSizeList(const QString& text, const QString& label);
    std::uint64_t resolveSpaceSpecifier(const QString& text) const;

    // Switcher, previews, spaces.
    QString showSwitcherCommand();
    QString hidePreviewCommand();
    QString showPreviewCommand(const QString& specifier, const std::optional<QString>& mode);
    QString listSpacesCommand() const;

private:
    const ScriptingServices& initializedServices() const;
    ScreenCoordinator* screenCoordinator() const;
    QSizeF windowCurrentSize(const paneforge::CapturedWindow& window) const;
    QRectF centeredWindowFrame(const paneforge::CapturedWindow& window) const;
    // "move window" and "move window to current space": moves, then answers once the window shows on the space.
    void moveWindowCommand(const QString& name, const QString& specifier, const std::optional<QString>& space,
                           platform::ScriptReply reply);
    void focusIfMovedToCurrentSpace(const paneforge::CapturedWindow& window, std::uint64_t space);
    // A move that has not shown yet: answered when the window server reports the window on its space, or when its
    // deadline passes.
    struct PendingMove {
        QString name;
        paneforge::CapturedWindow window;
        std::uint64_t target = 0;
        std::chrono::nanoseconds deadline{};
        platform::ScriptReply reply;
    };
    bool moveHasShown(const PendingMove& move) const;
    void answerMove(const PendingMove& move);
    void onWindowChanged(const platform::WindowInfo& window, platform::WindowChanges changes);
    void onMoveDeadline();
    void scheduleMoveDeadline();
    void rebuildDocks();
    QList<platform::RunningApp> regularApplications() const;
    bool isActive(const platform::RunningApp& app) const;

    platform::Platform& m_platform;
    std::optional<ScriptingServices> m_services;
    std::vector<PendingMove> m_pendingMoves;
    std::uint64_t m_moveDeadlineToken = 0; // the scheduler's token of the earliest deadline; 0: none
};

} // namespace quayline
