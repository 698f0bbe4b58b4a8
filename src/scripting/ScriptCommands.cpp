/*
 * Runs the script commands: runMethod finds the table's row, run reads the arguments and passes
 * them to the command's method, and the JSON text that comes back goes out through the reply.
 * Methods report failure by throwing AutomationCommandError, which runScriptCommand turns into the
 * error answer. The two move commands differ, as they take the reply along and answer it
 * themselves. The services come in later through setServices and can be taken away again, so
 * commands ask for them on each call; the status, profile and dock position commands work without
 * them.
 */
#include "scripting/ScriptCommands.h"

#include "BuildInfo.h"
#include "core/DebugLogger.h"
#include "core/ScreenIdentity.h"
#include "dock/DockSettings.h"
#include "dock/windows/ScreenCoordinator.h"
#include "model/DockProfileManager.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "panels/switcher/WindowSwitcherController.h"
#include "platform/Platform.h"
#include "scripting/AutomationCommandError.h"
#include "scripting/ScriptingHelp.h"
#include "services/window/QuaylineService.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/DockPlacementKeys.h"
#include "settings/store/SettingsStore.h"

#include <QJsonArray>

namespace quayline {

namespace {

QString positionName(DockPosition position) {
    switch (position) {
    case DockPosition::left:
        return QStringLiteral("left");
    case DockPosition::right:
        return QStringLiteral("right");
    case DockPosition::top:
        return QStringLiteral("top");
    case DockPosition::bottom:
        break;
    }
    return QStringLiteral("bottom");
}

// Callers get a reference they can use at once; before the manager exists the command fails with
// the "not initialized yet" error instead.
DockProfileManager& profileManager() {
    DockProfileManager* manager = DockProfileManager::shared();
    if (!manager) throw AutomationCommandError::notInitialized();
    return *manager;
}

} // namespace

ScriptCommands::ScriptCommands(platform::Platform& platform, QObject* parent)
    : QObject(parent)
    , m_platform(platform) {
    connect(&m_platform.windowServer(), &platform::WindowServer::windowChanged, this, &ScriptCommands::onWindowChanged);
}

ScriptCommands::~ScriptCommands() {
    // Token 0 means that no move deadline is pending. One still pending is cancelled, so that the
    // scheduler does not keep a deadline for an object that is gone.
    if (m_moveDeadlineToken != 0) m_platform.scheduler().cancel(m_moveDeadlineToken);
}

// Replaces the whole set; std::nullopt withdraws it, after which commands that need the services
// fail as not initialized.
void ScriptCommands::setServices(std::optional<ScriptingServices> services) {
    m_services = std::move(services);
}

const ScriptingServices& ScriptCommands::initializedServices() const {
    // The screen coordinator is not part of this check; commands treat its absence as docks that
    // are not running.
    if (!m_services || !m_services->switcher || !m_services->windowService)
        throw AutomationCommandError::notInitialized();
    return *m_services;
}

ScreenCoordinator* ScriptCommands::screenCoordinator() const {
    // Two things can be empty, the function and what it returns, and both come out as nullptr. It
    // is called anew each time, so do not keep the pointer beyond a command.
    if (!m_services || !m_services->screenCoordinator) return nullptr;
    return m_services->screenCoordinator();
}

void ScriptCommands::runMethod(const QString& method, const platform::ScriptArguments& arguments,
                               platform::ScriptReply reply) {
    const ScriptCommandEntry* entry = scriptCommandForMethod(method);
    // Even an unknown method gets its reply; returning without one would leave the caller without
    // an answer.
    if (!entry) {
        reply({QStringLiteral("No script command \"%1\".").arg(method), platform::ScriptErrorKind::failed});
        return;
    }
    run(*entry, arguments, std::move(reply));
}

void ScriptCommands::run(const ScriptCommandEntry& entry, const platform::ScriptArguments& arguments,
                         platform::ScriptReply reply) {
    const QString& name = entry.name;
    // These two get the reply handed over, so they cannot run inside runScriptCommand, which needs
    // the answer when its body returns. Only reading the arguments goes through it; the empty
    // string returned there is dropped, and just the error matters.
    if (name == QLatin1String("move window") || name == QLatin1String("move window to current space")) {
        ScriptCommandInput input;
        const platform::ScriptAnswer read = runScriptCommand([&] {
            input = readScriptCommandInput(entry, arguments);
            return QString();
        });
        if (read.error) {
            reply(read);
            return;
        }
        // direct holds a value here: both commands are window rows, and for those a missing one
        // has already been answered as an error. The reply is moved, so it must not be used after
        // this line.
        moveWindowCommand(name, *input.direct, input.named, std::move(reply));
        return;
    }
    // Everything from reading the arguments to encoding happens inside the body, so an
    // AutomationCommandError thrown at any step becomes the one reply.
    reply(runScriptCommand([&]() -> QString {
        const ScriptCommandInput input = readScriptCommandInput(entry, arguments);
        if (name == QLatin1String("get help")) return getHelpCommand();
        if (name == QLatin1String("get status")) return getStatusCommand();
        if (name == QLatin1String("list profiles")) return listProfilesCommand();
        if (name == QLatin1String("switch profile")) return switchProfileCommand(*input.direct);
        if (name == QLatin1String("set dock position")) return setDockPositionCommand(*input.direct, input.named);
        if (name == QLatin1String("show switcher")) return showSwitcherCommand();
        if (name == QLatin1String("show preview")) return showPreviewCommand(*input.direct, input.named);
        if (name == QLatin1String("hide preview")) return hidePreviewCommand();
        if (name == QLatin1String("list apps")) return listAppsCommand();
        if (name == QLatin1String("list windows")) return listWindowsCommand(input.direct, false);
        if (name == QLatin1String("get windows")) return listWindowsCommand(input.direct, true);
        if (name == QLatin1String("get active window"))
            return encodeAutomationJson(windowRecord(resolveWindowSpecifier(QStringLiteral("active")), false));
        if (name == QLatin1String("get window"))
            return encodeAutomationJson(windowRecord(resolveWindowSpecifier(*input.direct), true));
        if (name == QLatin1String("hide active window")) return hideActiveWindowCommand();
        if (name == QLatin1String("list spaces")) return listSpacesCommand();
        // Whatever has no line above is taken for a window command, and its direct parameter is
        // dereferenced without a check. A new command whose direct parameter may be absent
        // therefore needs a line of its own before this one.
        return windowActionCommand(name, *input.direct, input.named);
    }));
}

// Status, profiles and dock position.

QJsonObject ScriptCommands::profileRecord(const DockProfile& profile) {
    // The default profile is told by its fixed id, so renaming it changes nothing here.
    return {{QStringLiteral("id"), profile.id},
            {QStringLiteral("name"), profile.name},
            {QStringLiteral("icon"), profile.icon},
            {QStringLiteral("enabled"), profile.isEnabled},
            {QStringLiteral("isDefault"), profile.id == QLatin1String("default")},
            {QStringLiteral("pinnedItemCount"), qint64(profile.configuration.shownItemCount())}};
}

QString ScriptCommands::getStatusCommand() const {
    // The profile manager is the only thing whose absence fails this command. With no services
    // set, dockRunning is false and each dockFrame is null.
    DockProfileManager& manager = profileManager();
    const platform::Displays& displays = m_platform.displays();
    const ScreenCoordinator* coordinator = screenCoordinator();
    const QuaylineService* service = m_services ? m_services->windowService : nullptr;
    // Read once before the loop, so all screens are reported from the same settings.
    const auto profileMapping = SettingsStore::read(SettingsKeys::displayProfileMapping());
    const auto positionMapping = SettingsStore::read(SettingsKeys::displayDockPositionMapping());
    const DockPosition globalPosition = SettingsStore::read(SettingsKeys::dockPosition());
    QJsonArray screens;
    for (const platform::DisplayInfo& screen : displays.displays()) {
        // This id ties the screen to its profile, its position override and its dock frame, and is
        // the one that resolveDisplay accepts.
        const QString id = ScreenIdentity::stableIdentifier(displays, screen);
        const DockProfile profile = manager.profileForDisplay(id, profileMapping);
        QJsonValue dockFrame = QJsonValue::Null;
        if (service) {
            const auto frame = service->dockScreenFrames.find(id);
            // Only the zero rectangle means no frame: a collapsed dock still has its place.
            if (frame != service->dockScreenFrames.end() && frame->second != QRectF())
                dockFrame = frameRecord(frame->second);
        }
        screens.append(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), screen.name},
            {QStringLiteral("profileId"), profile.id},
            {QStringLiteral("profileName"), profile.name},
            {QStringLiteral("dockPosition"), positionName(resolvedDockPosition(id, positionMapping, globalPosition))},
            {QStringLiteral("dockFrame"), dockFrame}});
    }
    const QJsonObject app{{QStringLiteral("name"), QStringLiteral("Quayline Pro")},
                          {QStringLiteral("bundleIdentifier"), QString::fromLatin1(BuildInfo::bundleIdentifier)},
                          {QStringLiteral("version"), QString::fromLatin1(BuildInfo::version)}};
    return encodeAutomationJson(
        {{QStringLiteral("app"), app},
         {QStringLiteral("dockRunning"), coordinator != nullptr},
         {QStringLiteral("onboardingComplete"), SettingsStore::read(SettingsKeys::hasCompletedOnboarding())},
         {QStringLiteral("activeProfile"), profileRecord(manager.activeProfile())},
         {QStringLiteral("screens"), screens}});
}

QString ScriptCommands::listProfilesCommand() const {
    DockProfileManager& manager = profileManager();
    QJsonArray profiles;
    for (const DockProfile& profile : manager.profiles())
        profiles.append(profileRecord(profile));
    return encodeAutomationJson(
        {{QStringLiteral("activeProfileId"), manager.activeProfileId()}, {QStringLiteral("profiles"), profiles}});
}

// Tries id, then exact name, then name without case and diacritics, and stops at the first step
// that finds something. With profiles named "Work" and "work", the query "Work" finds the first,
// while "WORK" fits neither exactly and both loosely, so it is ambiguous.
DockProfile ScriptCommands::resolveProfile(const QString& query, const std::vector<DockProfile>& profiles) {
    for (const DockProfile& profile : profiles)
        if (profile.id == query) return profile;
    std::vector<const DockProfile*> exact;
    for (const DockProfile& profile : profiles)
        if (profile.name == query) exact.push_back(&profile);
    if (exact.size() == 1) return *exact.front();
    if (exact.size() > 1)
        throw AutomationCommandError::ambiguous(
            QStringLiteral("Multiple profiles are named \"%1\". Use a profile id from list profiles.").arg(query));
    std::vector<const DockProfile*> loose;
    for (const DockProfile& profile : profiles)
        if (equalsIgnoringCaseAndDiacritics(profile.name, query)) loose.push_back(&profile);
    if (loose.size() == 1) return *loose.front();
    if (loose.size() > 1)
        throw AutomationCommandError::ambiguous(
            QStringLiteral("Multiple profiles match \"%1\". Use the exact profile name or a profile id from list "
                           "profiles.")
                .arg(query));
    throw AutomationCommandError::notFound(QStringLiteral("No Quayline Pro profile named \"%1\".").arg(query));
}

QString ScriptCommands::switchProfileCommand(const QString& query) {
    // The table only refuses a missing parameter; one of blanks gets here and is refused with the
    // same words.
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        throw AutomationCommandError::invalidParameter(QStringLiteral("switch profile requires a profile name or id."));
    DockProfileManager& manager = profileManager();
    // A copy taken before the switch, so the record in the answer shows the profile as it was
    // found.
    const DockProfile profile = resolveProfile(trimmed, manager.profiles());
    // Checked before the switch so that the caller learns the reason instead of the general
    // failure below.
    if (!profile.isEnabled)
        throw AutomationCommandError::commandFailed(
            QStringLiteral("Profile \"%1\" exists but is disabled.").arg(profile.name));
    if (!manager.switchProfile(profile.id, DirectProfileShortcutTarget::allDisplays))
        throw AutomationCommandError::commandFailed(
            QStringLiteral("Failed to switch to profile \"%1\".").arg(profile.name));
    return encodeAutomationResponse(
        QStringLiteral("switch profile"),
        {{QStringLiteral("profile"), profileRecord(profile)},
         {QStringLiteral("dockRunning"), screenCoordinator() != nullptr},
         {QStringLiteral("displayCount"), qint64(m_platform.displays().displays().size())}});
}

platform::DisplayInfo ScriptCommands::resolveDisplay(const QString& query) const {
    const platform::Displays& displays = m_platform.displays();
    // If no main display is reported, "main" goes on as an ordinary id or name instead of failing
    // here.
    if (query.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0)
        if (const std::optional<platform::DisplayInfo> main = displays.mainDisplay()) return *main;
    const QList<platform::DisplayInfo> screens = displays.displays();
    for (const platform::DisplayInfo& screen : screens)
        if (ScreenIdentity::stableIdentifier(displays, screen) == query) return screen;
    // Names have a loose step only, so two monitors that report the same name are ambiguous and
    // need their ids.
    QList<platform::DisplayInfo> named;
    for (const platform::DisplayInfo& screen : screens)
        if (equalsIgnoringCaseAndDiacritics(screen.name, query)) named << screen;
    if (named.size() == 1) return named.front();
    if (named.isEmpty())
        throw AutomationCommandError::notFound(
            QStringLiteral("No connected display named \"%1\". Use get status to list displays.").arg(query));
    throw AutomationCommandError::ambiguous(
        QStringLiteral("Multiple displays are named \"%1\". Use a display id from get status.").arg(query));
}

QString ScriptCommands::setDockPositionCommand(const QString& position, const std::optional<QString>& display) {
    const QString word = position.trimmed().toLower();
    // Stays empty for "default" and "global", which ask to remove a display's own position. " LEFT
    // " becomes left by the trimming and lowering above.
    std::optional<DockPosition> chosen;
    if (word == QLatin1String("bottom"))
        chosen = DockPosition::bottom;
    else if (word == QLatin1String("left"))
        chosen = DockPosition::left;
    else if (word == QLatin1String("right"))
        chosen = DockPosition::right;
    else if (word == QLatin1String("top"))
        throw AutomationCommandError::invalidParameter(
            QStringLiteral("The top dock position is not supported. Use bottom, left, or right."));
    else if (word != QLatin1String("default") && word != QLatin1String("global"))
        throw AutomationCommandError::invalidParameter(
            QStringLiteral("Unknown dock position \"%1\". Use bottom, left, or right.").arg(position));

    const platform::Displays& displays = m_platform.displays();
    // A display of blanks counts as none given, and the command then sets the global position.
    const QString displayText = display.value_or(QString()).trimmed();
    if (!displayText.isEmpty()) {
        const platform::DisplayInfo screen = resolveDisplay(displayText);
        const QString id = ScreenIdentity::stableIdentifier(displays, screen);
        auto mapping = SettingsStore::read(SettingsKeys::displayDockPositionMapping());
        // The mapping is read, changed in one entry and written back whole, so the other displays
        // keep their overrides. Erasing an entry that is not there does nothing, and the answer
        // still says overrideCleared.
        if (chosen)
            mapping[id] = *chosen;
        else
            mapping.erase(id);
        SettingsStore::write(SettingsKeys::displayDockPositionMapping(), mapping);
        rebuildDocks();
        // Read back and resolved after the write, as the word alone does not give the position
        // once an override is removed.
        const DockPosition effective =
            resolvedDockPosition(id, SettingsStore::read(SettingsKeys::displayDockPositionMapping()),
                                 SettingsStore::read(SettingsKeys::dockPosition()));
        return encodeAutomationResponse(
            QStringLiteral("set dock position"),
            {{QStringLiteral("display"),
              QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), screen.name}}},
             {QStringLiteral("dockPosition"), positionName(effective)},
             {QStringLiteral("overrideCleared"), !chosen.has_value()}});
    }
    // Without a display there is no override to remove, so an empty choice has no meaning.
    if (!chosen)
        throw AutomationCommandError::invalidParameter(
            QStringLiteral("\"%1\" only applies with a for display parameter. Use bottom, left, or right for the "
                           "global position.")
                .arg(position));
    // Written before the rebuild, so that docks set up from the settings come out in the new
    // position.
    SettingsStore::write(SettingsKeys::dockPosition(), *chosen);
    rebuildDocks();
    const auto mapping = SettingsStore::read(SettingsKeys::displayDockPositionMapping());
    const DockPosition global = SettingsStore::read(SettingsKeys::dockPosition());
    QJsonArray screens;
    for (const platform::DisplayInfo& screen : displays.displays()) {
        const QString id = ScreenIdentity::stableIdentifier(displays, screen);
        // A display's own position outlasts a change of the global one: after setting right, a
        // display with an override of left is still reported as left.
        const auto own = mapping.find(id);
        DockPosition shown = own != mapping.end() ? own->second : global;
        // Top can come from a stored value although this command refuses it; the answer reports
        // such a display as bottom.
        if (shown == DockPosition::top) shown = DockPosition::bottom;
        screens.append(QJsonObject{{QStringLiteral("id"), id},
                                   {QStringLiteral("name"), screen.name},
                                   {QStringLiteral("dockPosition"), positionName(shown)}});
    }
    return encodeAutomationResponse(
        QStringLiteral("set dock position"),
        {{QStringLiteral("dockPosition"), positionName(global)}, {QStringLiteral("screens"), screens}});
}

void ScriptCommands::rebuildDocks() {
    ScreenCoordinator* coordinator = screenCoordinator();
    // No coordinator means no docks to rebuild; the setting is stored all the same.
    if (!coordinator) return;
    DebugLogger::log(QStringLiteral("[Screen] rebuildWindows"), QStringLiteral("triggered by settings change"));
    coordinator->setupWindows();
}

// Switcher, previews and spaces.

QString ScriptCommands::showSwitcherCommand() {
    WindowSwitcherController& switcher = *initializedServices().switcher;
    switcher.beginScriptSession(switcher.scriptSwitcherPreviews(false));
    return encodeAutomationResponse(QStringLiteral("show switcher"), {});
}

QString ScriptCommands::hidePreviewCommand() {
    // Neither part is required, so the command also answers ok when there is no panel coordinator
    // or the services are not set.
    if (PanelCoordinator* panels = PanelCoordinator::shared()) panels->hide(true, false);
    if (m_services && m_services->switcher) m_services->switcher->finish(false);
    return encodeAutomationResponse(QStringLiteral("hide preview"), {});
}

QString ScriptCommands::showPreviewCommand(const QString& specifier, const std::optional<QString>& mode) {
    WindowSwitcherController& switcher = *initializedServices().switcher;
    // Resolved after the services, so an uninitialized program is reported before an unknown app.
    const platform::RunningApp app = resolveApplication(specifier, mode);
    switcher.beginScriptSession(switcher.scriptAppPreviews(app));
    // Stays 0 when there is no facade or no state for the app; the session has been started by
    // then, and the command still succeeds.
    int windowCount = 0;
    if (paneforge::Paneforge* facade = paneforge::Paneforge::shared())
        if (paneforge::AppWindowState* state = facade->appStateForApplication(app)) windowCount = state->windowCount();
    return encodeAutomationResponse(QStringLiteral("show preview"), applicationRecord(app, windowCount));
}

QString ScriptCommands::listSpacesCommand() const {
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    // Unlike in show preview, nothing can be answered without the facade, so its absence is an
    // error.
    if (!facade) throw AutomationCommandError::notInitialized();
    const QList<paneforge::ManagedDisplay> managed = facade->managedDisplays();
    const std::uint64_t current = facade->currentSpaceID();
    QJsonArray displays;
    for (const paneforge::ManagedDisplay& display : managed) {
        QJsonArray spaces;
        for (const paneforge::ManagedSpace& space : display.spaces)
            spaces.append(QJsonObject{{QStringLiteral("id"), qint64(space.id)},
                                      {QStringLiteral("uuid"), space.uuid ? QJsonValue(*space.uuid) : QJsonValue::Null},
                                      {QStringLiteral("type"), qint64(space.type)},
                                      {QStringLiteral("isCurrent"), space.isCurrent}});
        displays.append(QJsonObject{{QStringLiteral("displayIdentifier"), display.displayIdentifier},
                                    {QStringLiteral("currentSpace"), qint64(display.currentSpaceID)},
                                    {QStringLiteral("spaces"), spaces}});
    }
    // QJsonValue has no constructor for unsigned 64-bit numbers, so the id is cast to qint64,
    // which it stores as an integer.
    return encodeAutomationJson(
        {{QStringLiteral("currentSpace"), qint64(current)}, {QStringLiteral("displays"), displays}});
}

} // namespace quayline
