/*
 * Moves one window of the frontmost application into a stash space and later moves it back to the
 * current desktop. hideActiveWindows picks, moves and records the window, then queues the
 * follow-up: focus goes elsewhere, and a delayed check drops the record if the window did not
 * really leave all spaces. m_hiddenWindows is the shared state; each change to it is mirrored to
 * the stored id list, which the constructor reads at the next start. While records exist, process
 * events drive the rest: activation restores an application's windows, termination forgets them.
 * The stash space is created on demand and reused between hides.
 */
#include "services/window/ActiveWindowHider.h"

#include "BuildInfo.h"
#include "core/DebugLogger.h"
#include "paneforge/AXUIElement.h"
#include "paneforge/ProcessEvent.h"
#include "paneforge/RunningApplicationResolver.h"
#include "paneforge/WindowStash.h"
#include "paneforge/facade/Paneforge.h"
#include "paneforge/windowserver/WindowServerQueries.h"
#include "paneforge/windowserver/WindowSpaces.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Workspace.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <limits>

namespace quayline {

namespace {

const QString windowIDDetail = QStringLiteral("windowID=");

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

void logRestoreFailure(quint32 windowID, const QString& error) {
    DebugLogger::log(QStringLiteral("[WindowHider] restore failed"),
                     windowIDDetail + QString::number(windowID) + QStringLiteral(" error=") + error);
}

} // namespace

ActiveWindowHider::ActiveWindowHider(platform::Platform& platform)
    : m_platform(platform) {
    // Runs before this instance has stashed anything, so the stored ids are leftovers rather than
    // its own windows. Calling it later would bring back windows hidden now and wipe their stored
    // ids.
    recoverStashedWindows(platform);
}

ActiveWindowHider::~ActiveWindowHider() = default;

// All throws come before the window is recorded, so a HideFailure leaves m_hiddenWindows and the
// stored list as they were. A stash space created on the way stays open for the next attempt.
paneforge::CapturedWindow ActiveWindowHider::hideActiveWindows() {
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    const std::optional<platform::RunningApp> app =
        facade ? facade->frontmostApplication() : std::optional<platform::RunningApp>{};
    // A missing facade, no frontmost application and this program itself being in front all end in
    // the same failure, so a hide does not pick one of this program's own windows.
    if (!app || app->bundleIdentifier == QLatin1String(BuildInfo::bundleIdentifier))
        throw HideFailure(HideFailure::Kind::noFrontmostApp);

    QList<paneforge::CapturedWindow> candidates;
    if (paneforge::AppWindowState* state = facade->appStateForApplication(*app))
        for (const paneforge::CapturedWindow& window : state->windows())
            if (!window.isMinimized && !window.isOwnerHidden) candidates.append(window);
    if (candidates.isEmpty()) throw HideFailure(HideFailure::Kind::noVisibleWindow);

    // The fallback when no focused window can be matched. With windows A (minimized), B and C, the
    // candidates are B and C, and B is the target unless C turns out to have the focus.
    paneforge::CapturedWindow target = candidates.first();
    try {
        const paneforge::AXUIElement application(m_platform.accessibility(), candidates.first().appAxElement);
        if (const std::optional<paneforge::AXUIElement> focused = application.focusedWindow()) {
            // The focused window counts only if it is among the candidates; one that was filtered
            // out, or is not tracked, leaves the first candidate in place.
            const auto match = std::find_if(candidates.cbegin(), candidates.cend(),
                                            [&](const auto& window) { return window.axElement == focused->element(); });
            if (match != candidates.cend()) target = *match;
        }
    } catch (const std::exception&) {
        // An app that does not answer keeps the first visible window as the target.
    }

    // Checked before ensureStashSpace, so a refused window does not cause a stash space to be
    // created.
    if (!isOnDesktopSpace(m_platform, target.id)) throw HideFailure(HideFailure::Kind::notOnDesktop);
    const std::optional<std::uint64_t> space = ensureStashSpace();
    if (!space) {
        DebugLogger::log(QStringLiteral("[WindowHider] no stash space"), windowIDDetail + QString::number(target.id));
        throw HideFailure(HideFailure::Kind::stashUnavailable);
    }
    try {
        paneforge::WindowStash::moveWindows(m_platform, {target.id}, *space);
    } catch (const std::exception& error) {
        DebugLogger::log(QStringLiteral("[WindowHider] stash failed"),
                         windowIDDetail + QString::number(target.id) + QStringLiteral(" error=") + errorText(error));
        throw HideFailure::stashFailed(errorText(error));
    }

    // Recorded only after the move succeeded. The owner's pid is kept because process events name
    // a process, not a window.
    m_hiddenWindows.append({target.id, target.ownerPID});
    persistHiddenWindowIDs();
    observeActivationIfNeeded();
    // Queued so that the caller gets the record back before the focus starts to move. The
    // application and the window are captured by value, since this call's locals are gone by then.
    QPointer<ActiveWindowHider> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, app = *app, target] {
            if (self) self->runAfterHideSteps(app, target);
        },
        Qt::QueuedConnection);
    return target;
}

QList<quint32> ActiveWindowHider::hiddenWindowIDs(pid_t pid) const {
    QList<quint32> ids;
    for (const HiddenWindow& window : m_hiddenWindows)
        if (window.ownerPID == pid) ids.append(window.windowID);
    return ids;
}

void ActiveWindowHider::restoreHiddenWindows(pid_t pid) {
    // The ids are copied out first: once forgetHiddenWindows has run, hiddenWindowIDs would return
    // nothing for this process.
    const QList<quint32> ids = hiddenWindowIDs(pid);
    if (ids.isEmpty()) return;
    forgetHiddenWindows(pid);
    for (quint32 id : ids)
        restoreWindow(m_platform, id);
}

void ActiveWindowHider::restoreAll() {
    // Taking the whole list at once leaves the member empty, so the persist below stores an empty
    // list and the next start has nothing to recover.
    const QList<HiddenWindow> taken = std::exchange(m_hiddenWindows, {});
    dropActivationSubscription();
    persistHiddenWindowIDs();
    for (const HiddenWindow& window : taken)
        restoreWindow(m_platform, window.windowID);
    // Last, after the windows have been asked to leave the space.
    destroyStashSpace();
}

void ActiveWindowHider::restoreWindow(platform::Platform& platform, quint32 windowID) {
    try {
        paneforge::WindowSpaces::moveWindowToCurrentSpace(platform, windowID);
    } catch (const std::exception& error) {
        logRestoreFailure(windowID, errorText(error));
    }
}

// Relies on the window server rather than on m_hiddenWindows, so it works without any record of
// what was stashed. Windows that still belong to some space are left where they are.
void ActiveWindowHider::restoreWindows(platform::Platform& platform, pid_t pid) {
    for (const paneforge::CGWindowDescriptor& window :
         paneforge::WindowServerQueries::cgWindowDescriptors(platform.windowServer(), pid))
        if (paneforge::WindowSpaces::isWindowOffAllSpaces(platform, window.windowID))
            restoreWindow(platform, window.windowID);
}

void ActiveWindowHider::recoverStashedWindows(platform::Platform& platform) {
    // Read element by element: another process may have edited the list, and one unreadable entry must not
    // hide the windows the others name.
    const std::optional<platform::PlistValue> stored = SettingsStore::readStored(SettingsKeys::stashedWindowIDs());
    const platform::PlistValue::Array* entries = stored ? stored->array() : nullptr;
    // Nothing stored or an empty list ends here without a write; a stored value of another type
    // goes on, to be replaced by an empty list and logged.
    if (!stored || (entries && entries->empty())) return;
    // Cleared before the windows are moved, so each stored id gets one attempt: a return that
    // fails is logged by restoreWindow and not repeated at the next start.
    SettingsStore::write(SettingsKeys::stashedWindowIDs(), std::vector<std::int64_t>{});
    if (!entries) {
        DebugLogger::log(QStringLiteral("[WindowHider] recovery skipped"), QStringLiteral("value=notAList"));
        return;
    }
    for (const platform::PlistValue& entry : *entries) {
        const std::optional<std::int64_t> value = entry.toInt();
        // Window ids are 32 bits wide but stored as 64-bit integers. Without the range check the
        // cast below would wrap: 4294967297 would become 1 and name an unrelated window.
        if (!value || *value < 0 || *value > std::int64_t(std::numeric_limits<quint32>::max())) {
            DebugLogger::log(QStringLiteral("[WindowHider] recovery skipped"),
                             QStringLiteral("value=") + (value ? QString::number(*value) : QStringLiteral("notANumber")));
            continue;
        }
        const auto id = quint32(*value);
        // An id whose window is on a space again needs no move, which would only pull it to the
        // current desktop.
        if (paneforge::WindowSpaces::isWindowOffAllSpaces(platform, id)) restoreWindow(platform, id);
    }
}

// Collects the ids of all type 0 spaces on all displays and looks for one the window is in. If the
// desktops are 3 and 5, a window on 5 passes and one on 7 does not. When the displays cannot be
// read the answer is false, so a hide is refused.
bool ActiveWindowHider::isOnDesktopSpace(const platform::Platform& platform, quint32 windowID) {
    QList<std::uint64_t> desktops;
    try {
        for (const paneforge::ManagedDisplay& display : paneforge::WindowSpaces::managedDisplays(platform))
            for (const paneforge::ManagedSpace& space : display.spaces)
                if (space.type == 0) desktops.append(space.id);
    } catch (const std::exception&) {
        return false;
    }
    const QList<std::uint64_t> own = paneforge::WindowSpaces::spaceIDs(platform, windowID);
    return std::any_of(own.cbegin(), own.cend(), [&](std::uint64_t id) { return desktops.contains(id); });
}

// Creates the space on the first hide and hands out the same id until destroyStashSpace resets it.
// A failure is not remembered, so the next hide tries again.
std::optional<std::uint64_t> ActiveWindowHider::ensureStashSpace() {
    if (m_stashSpaceID) return m_stashSpaceID;
    try {
        m_stashSpaceID = paneforge::WindowStash::createSpace(m_platform);
    } catch (const std::exception& error) {
        DebugLogger::log(QStringLiteral("[WindowHider] stash space unavailable"), errorText(error));
        return std::nullopt;
    }
    return m_stashSpaceID;
}

// Writes the complete list each time instead of adding or removing single ids. Owner pids are left
// out, as recovery works from window ids alone.
void ActiveWindowHider::persistHiddenWindowIDs() const {
    std::vector<std::int64_t> ids;
    ids.reserve(size_t(m_hiddenWindows.size()));
    for (const HiddenWindow& window : m_hiddenWindows)
        ids.push_back(window.windowID);
    SettingsStore::write(SettingsKeys::stashedWindowIDs(), ids);
}

// Keeps at most one connection, since a second would handle each event twice. Without a facade
// nothing is connected, and the next hide tries again.
void ActiveWindowHider::observeActivationIfNeeded() {
    if (m_activationConnection || m_hiddenWindows.isEmpty()) return;
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    if (!facade) return;
    // Queued: each event is handled later on the main thread, and not at all once the hider is gone.
    m_activationConnection = connect(
        facade, &paneforge::Paneforge::processEvents, this,
        [this](const paneforge::ProcessEvent& event) { handleProcessEvent(event); }, Qt::QueuedConnection);
}

void ActiveWindowHider::dropActivationSubscription() {
    if (!m_activationConnection) return;
    disconnect(*m_activationConnection);
    m_activationConnection.reset();
}

// A terminated application's windows are only forgotten, as there is nothing left to move back; an
// activated one gets its windows returned.
void ActiveWindowHider::handleProcessEvent(const paneforge::ProcessEvent& event) {
    switch (event.kind) {
    case paneforge::ProcessEvent::Kind::applicationTerminated:
        forgetHiddenWindows(event.pid);
        return;
    case paneforge::ProcessEvent::Kind::applicationActivated:
        if (event.application) restoreHiddenWindows(event.application->pid);
        return;
    default:
        return;
    }
}

void ActiveWindowHider::forgetHiddenWindows(pid_t pid) {
    m_hiddenWindows.removeIf([pid](const HiddenWindow& window) { return window.ownerPID == pid; });
    persistHiddenWindowIDs();
    // With the last record gone there is no event left to wait for and no window to hold, so the
    // subscription and the space go as well.
    if (!m_hiddenWindows.isEmpty()) return;
    dropActivationSubscription();
    destroyStashSpace();
}

void ActiveWindowHider::destroyStashSpace() {
    if (!m_stashSpaceID) return;
    try {
        paneforge::WindowStash::destroySpace(m_platform, *m_stashSpaceID);
    } catch (const std::exception&) {
        // Best effort: nothing is recorded of a space that would not go.
    }
    // Reset even when the removal failed, so the next hide creates a new space instead of using a
    // doubtful id.
    m_stashSpaceID.reset();
}

void ActiveWindowHider::runAfterHideSteps(const platform::RunningApp& app, const paneforge::CapturedWindow& hidden) {
    QPointer<ActiveWindowHider> self(this);
    // Copied because the callbacks below outlive the reference to the hidden window.
    const quint32 id = hidden.id;
    focusNextWindow(app, hidden, [self, id] {
        if (!self) return;
        // The delay gives the window server time to apply the move before it is checked. The 0.25
        // seconds become 250000000 nanoseconds.
        self->m_platform.scheduler().scheduleAfter(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(stashCheckDelay)),
            [self, id] {
                if (self) self->verifyStash(id);
            });
    });
}

// Prefers another visible window of the same application and turns to other applications only if
// there is none. Either way `then` is handed on or called once, because the stash check depends on
// it.
void ActiveWindowHider::focusNextWindow(const platform::RunningApp& app, const paneforge::CapturedWindow& hidden,
                                        std::function<void()> then) {
    QList<quint32> onScreen;
    for (const paneforge::CGWindowDescriptor& window :
         paneforge::WindowServerQueries::onScreenWindowDescriptors(m_platform.windowServer(), 0, false))
        onScreen.append(window.windowID);
    paneforge::Paneforge* facade = paneforge::Paneforge::shared();
    if (paneforge::AppWindowState* state = facade ? facade->appStateForApplication(app) : nullptr) {
        for (const paneforge::CapturedWindow& window : state->windows()) {
            // The hidden window is excluded by id as well, since the lists read here may not yet
            // reflect the move.
            if (window.id == hidden.id || window.isMinimized || window.isOwnerHidden || !onScreen.contains(window.id) ||
                paneforge::WindowSpaces::isWindowOffAllSpaces(m_platform, window.id))
                continue;
            // A refused focus is not retried: the stash check still runs.
            facade->focus(window,
                          [then = std::move(then)](const std::optional<paneforge::WindowOperationError>&) { then(); });
            return;
        }
    }
    activateNextApplication(hidden.ownerPID);
    then();
}

// Activates the owner of the first suitable window on screen, or failing that a running desktop
// file manager. If neither exists, nothing is activated.
void ActiveWindowHider::activateNextApplication(pid_t hiddenOwner) {
    const pid_t ownPID = pid_t(QCoreApplication::applicationPid());
    platform::Workspace& workspace = m_platform.workspace();
    for (const paneforge::CGWindowDescriptor& window :
         paneforge::WindowServerQueries::onScreenWindowDescriptors(m_platform.windowServer(), 0, false)) {
        // The hidden window's owner is skipped because activating it would reach
        // handleProcessEvent and bring the window straight back.
        if (window.ownerPID == hiddenOwner || window.ownerPID == ownPID) continue;
        const std::optional<platform::RunningApp> owner =
            paneforge::RunningApplicationResolver::application(m_platform, window.ownerPID);
        if (!owner || owner->activationPolicy != platform::ActivationPolicy::regular) continue;
        workspace.activate(owner->pid);
        return;
    }
    for (const platform::RunningApp& app : workspace.runningApplications())
        if (paneforge::isDesktopFileManager(app.bundleIdentifier)) {
            workspace.activate(app.pid);
            return;
        }
}

// A window still on some space was not hidden, so its record must go; otherwise a later activation
// would move a window that never left. Only this id is dropped, and other stashed windows of the
// same process stay recorded.
void ActiveWindowHider::verifyStash(quint32 windowID) {
    if (paneforge::WindowSpaces::isWindowOffAllSpaces(m_platform, windowID)) return;
    DebugLogger::log(QStringLiteral("[WindowHider] stash did not take"), windowIDDetail + QString::number(windowID));
    m_hiddenWindows.removeIf([windowID](const HiddenWindow& window) { return window.windowID == windowID; });
    persistHiddenWindowIDs();
    if (m_hiddenWindows.isEmpty()) dropActivationSubscription();
}

} // namespace quayline
