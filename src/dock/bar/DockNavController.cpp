/*
 * Turns key events from the shared router into navigation state that the docks observe, and into
 * calls on the callbacks of the active screen's dock. A key event is judged on the spot, because
 * the router needs to know whether it is consumed, while its effect is queued and runs later.
 * Letter navigation starts by picking a screen and a focus, moves the focus with each letter, and
 * ends through activateSelection or dismiss, both of which finish in stopNavigation. State changes
 * go through setters that notify, and some of them also recompute which keys the router may take
 * for this controller.
 */
#include "dock/bar/DockNavController.h"

#include "BuildInfo.h"
#include "core/AppRuntimeIdentity.h"
#include "core/DebugLogger.h"
#include "core/HapticFeedback.h"
#include "core/ScreenIdentity.h"
#include "dock/bar/DockNavShortcutDispatch.h"
#include "dock/bar/InitializerShortcutDefinition.h"
#include "paneforge/facade/Paneforge.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/Platform.h"
#include "platform/WindowStash.h"
#include "platform/Workspace.h"
#include "services/window/ActiveWindowHider.h"
#include "settings/store/KeyboardShortcutRegistry.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"

#include <QPointer>

#include <algorithm>

namespace quayline {
namespace {

using platform::KeyTapEventType;

constexpr quint32 keyCodeEscape = 53;
constexpr quint32 keyCodeLeft = 123;
constexpr quint32 keyCodeRight = 124;
constexpr quint32 keyCodeDown = 125;
constexpr quint32 keyCodeUp = 126;

// The letter of a virtual key code on the ANSI layout.
std::optional<QChar> letterForKeyCode(quint32 keyCode) {
    // Key codes name physical positions, so on a layout that moves letters this yields the ANSI
    // letter of the position, not the printed one. Code 0 is a real entry, A, so zero cannot stand
    // for "no key"; a code outside the table gives nullopt.
    static const QHash<quint32, char> letters = {
        {0, 'A'},  {1, 'S'},  {2, 'D'},  {3, 'F'},  {4, 'H'},  {5, 'G'},  {6, 'Z'},  {7, 'X'},  {8, 'C'},
        {9, 'V'},  {11, 'B'}, {12, 'Q'}, {13, 'W'}, {14, 'E'}, {15, 'R'}, {16, 'Y'}, {17, 'T'}, {31, 'O'},
        {32, 'U'}, {34, 'I'}, {35, 'P'}, {37, 'L'}, {38, 'J'}, {40, 'K'}, {45, 'N'}, {46, 'M'},
    };
    const auto found = letters.constFind(keyCode);
    if (found == letters.constEnd()) return std::nullopt;
    return QChar::fromLatin1(*found);
}

} // namespace

// The initializer modifier is applied before the closing refreshInterceptedKeys, which reads that
// modifier to build its chords. The router is kept by reference and used again in the destructor,
// so it has to outlive this object.
DockNavController::DockNavController(platform::Platform& platform, KeyboardInputRouter& keyboardInputRouter)
    : m_platform(platform)
    , m_keyboardInputRouter(keyboardInputRouter)
    , m_previewKeyboardConfig(WindowPreviewKeyboardConfig::current(PreviewContext::dockPreview))
    , m_activeWindowHider(std::make_unique<ActiveWindowHider>(platform)) {
    KeyboardShortcutRegistry::setModifierSide(SettingsStore::read(SettingsKeys::modifierKeySide()));
    InitializerShortcuts::applyInitializerModifierToAll();
    InitializerShortcuts::ensureControlPanelDrawerShortcut();
    installKeyHandler();
    // Without a shared facade no subscription is made, and hasWakeSubscription stays false.
    if (paneforge::Paneforge* facade = paneforge::Paneforge::shared()) {
        // Events arrive on the tracker's thread; the connection hops to the main thread.
        m_wakeSubscription =
            connect(facade, &paneforge::Paneforge::windowEvents, this, [this](const paneforge::WindowEvent& event) {
                if (event.kind == paneforge::WindowEvent::Kind::wakeRecoveryCompleted) handleWakeRecovery();
            });
    }
    // Docks hidden by hand must stay recoverable when the shortcut that shows them again goes away.
    m_shortcutSettingsChanges = SettingsStore::changes(
        {&SettingsKeys::enableKeyboardShortcuts(), &KeyboardShortcutRegistry::storedEntry(InitializerShortcuts::name(
                                                       InitializerShortcutDefinition::toggleDockHidden))},
        false);
    connect(m_shortcutSettingsChanges.get(), &SettingsChanges::changed, this, [this] {
        // Both steps run whichever of the two settings changed: switching shortcuts off, for
        // example, can bring hidden docks back and also removes the shortcut chords from the
        // intercepted set.
        reviewManualHide();
        refreshInterceptedKeys();
    });
    refreshInterceptedKeys();
}

// Takes back what the router holds for this object, its key-down hold, its intercepted keys and
// its handler, while the members are still alive. An entry left behind would keep a dangling
// pointer in the router.
DockNavController::~DockNavController() {
    clearWakeSubscription();
    m_keyboardInputRouter.keyDownHolds().remove(this);
    m_keyboardInputRouter.setInterceptedKeys(this, {});
    teardown();
}

// ---- Observable state ----

void DockNavController::setFocusIndex(std::optional<int> index) {
    // isActive follows the presence of a focus. Moving from icon 2 to icon 5 emits
    // focusIndexChanged alone; going from none to 2, or from 2 to none, also flips isActive and
    // refreshes the key-down hold. Slots on focusIndexChanged run before that flip, so they still
    // read the old isActive.
    if (m_focusIndex == index) return;
    const bool wasPresent = m_focusIndex.has_value();
    m_focusIndex = index;
    Q_EMIT focusIndexChanged();
    if (wasPresent != index.has_value()) {
        const bool active = index.has_value();
        if (m_isActive != active) {
            m_isActive = active;
            Q_EMIT isActiveChanged();
            refreshKeyDownHold();
        }
    }
}

void DockNavController::setActiveScreen(std::optional<platform::DisplayInfo> screen) {
    if (m_activeScreen == screen) return;
    m_activeScreen = std::move(screen);
    Q_EMIT activeScreenChanged();
}

void DockNavController::setDockManuallyHidden(bool hidden) {
    if (m_isDockManuallyHidden == hidden) return;
    m_isDockManuallyHidden = hidden;
    Q_EMIT isDockManuallyHiddenChanged();
}

void DockNavController::setDockHovered(bool hovered) {
    if (m_isDockHovered == hovered) return;
    m_isDockHovered = hovered;
    Q_EMIT isDockHoveredChanged();
}

void DockNavController::setPopoverRequestIndex(std::optional<int> index) {
    if (m_popoverRequestIndex == index) return;
    m_popoverRequestIndex = index;
    // The selected window belonged to the previous preview; confirming before the new one reports its
    // windows must not bring that window forward.
    setSelectedWindowId(std::nullopt);
    Q_EMIT popoverRequestIndexChanged();
}

void DockNavController::setSelectedWindowIndex(int index) {
    if (m_selectedWindowIndex == index) return;
    m_selectedWindowIndex = index;
    Q_EMIT selectedWindowIndexChanged();
}

void DockNavController::setPopoverWindowCount(int count) {
    if (m_popoverWindowCount == count) return;
    m_popoverWindowCount = count;
    Q_EMIT popoverWindowCountChanged();
}

void DockNavController::setSelectedWindowId(std::optional<qint64> id) {
    if (m_selectedWindowId == id) return;
    m_selectedWindowId = id;
    Q_EMIT selectedWindowIdChanged();
}

void DockNavController::setPendingRemovalTarget(std::optional<PreviewRemovalTarget> target) {
    if (m_pendingRemovalTarget == target) return;
    m_pendingRemovalTarget = std::move(target);
    Q_EMIT pendingRemovalTargetChanged();
}

void DockNavController::setCyclingWindowIndex(int index) {
    if (m_cyclingWindowIndex == index) return;
    m_cyclingWindowIndex = index;
    Q_EMIT cyclingWindowIndexChanged();
}

void DockNavController::setLastPreviewNavigatorForward(bool forward) {
    if (m_lastPreviewNavigatorForward == forward) return;
    m_lastPreviewNavigatorForward = forward;
    Q_EMIT lastPreviewNavigatorForwardChanged();
}

void DockNavController::setPreviewKeyboardConfig(const WindowPreviewKeyboardConfig& config) {
    if (m_previewKeyboardConfig == config) return;
    m_previewKeyboardConfig = config;
    Q_EMIT previewKeyboardConfigChanged();
    // The confirm key, the back key and the action bindings come from this config, so the
    // intercepted set built from the old one no longer matches.
    refreshInterceptedKeys();
}

void DockNavController::setSavedApp(std::optional<platform::RunningApp> app) {
    if (m_savedApp == app) return;
    m_savedApp = std::move(app);
    Q_EMIT savedAppChanged();
}

void DockNavController::setLetterNavActive(bool active) {
    if (m_isLetterNavActive == active) return;
    m_isLetterNavActive = active;
    Q_EMIT isLetterNavActiveChanged();
    refreshKeyDownHold();
}

void DockNavController::setLetterNavFilterLetter(std::optional<QChar> letter) {
    if (m_letterNavFilterLetter == letter) return;
    m_letterNavFilterLetter = letter;
    Q_EMIT letterNavFilterLetterChanged();
}

void DockNavController::setLetterNavMatchIndices(std::vector<int> indices) {
    if (m_letterNavMatchIndices == indices) return;
    m_letterNavMatchIndices = std::move(indices);
    Q_EMIT letterNavMatchIndicesChanged();
}

void DockNavController::setLetterNavMatchPosition(int position) {
    if (m_letterNavMatchPosition == position) return;
    m_letterNavMatchPosition = position;
    Q_EMIT letterNavMatchPositionChanged();
}

void DockNavController::incrementProfileCycleGeneration() {
    // A counter instead of a flag: each call yields a new value, so observers are notified even
    // when cycles follow one another directly.
    ++m_profileCycleGeneration;
    Q_EMIT profileCycleGenerationChanged();
}

// While navigation runs, plain keys (without any modifier) must reach the handler.
void DockNavController::refreshKeyDownHold() {
    // Letter navigation sets both flags, since it also sets a focus. The hold therefore lasts
    // until the second of them is cleared.
    if (m_isActive || m_isLetterNavActive)
        m_keyboardInputRouter.keyDownHolds().insert(this);
    else
        m_keyboardInputRouter.keyDownHolds().remove(this);
    m_keyboardInputRouter.refreshKeyDownTap();
    refreshInterceptedKeys();
}

// The keys this handler may consume now: the shortcuts always, the navigation keys while it runs, typed
// either bare or with the initializer modifier still held.
void DockNavController::refreshInterceptedKeys() {
    // The list is rebuilt from nothing on each call and replaces the previous one as a whole, so
    // whatever changes an input (mode, config, drawer availability, shortcut settings) has to call
    // this again.
    QList<platform::KeyChord> chords;
    if (SettingsStore::read(SettingsKeys::enableKeyboardShortcuts()))
        chords = DockNavShortcutDispatch::interceptedChords(*this);
    const quint64 initializer = InitializerShortcuts::currentModifierFlag();
    const auto addKey = [&chords, initializer](quint32 keyCode) {
        // One key yields up to three chords: bare, with the initializer, and with initializer plus
        // Shift. The contains check drops a chord that the shortcuts above or an earlier key
        // already added.
        for (const quint64 modifiers : {quint64(0), initializer, initializer | platform::KeyTapModifier::shift}) {
            const platform::KeyChord chord{keyCode, modifiers};
            if (!chords.contains(chord)) chords.append(chord);
        }
    };
    // Tested before m_isActive because both are true during letter navigation; the other order
    // would intercept arrows and leave the letters out.
    if (m_isLetterNavActive) {
        // The highest code in the letter table is 46, so the bound of 50 reaches all of its 26
        // letters; codes without a letter, such as 10, are skipped.
        for (quint32 keyCode = 0; keyCode < 50; ++keyCode)
            if (letterForKeyCode(keyCode)) addKey(keyCode);
    } else if (m_isActive) {
        for (const quint32 keyCode : {keyCodeLeft, keyCodeRight, keyCodeUp, keyCodeDown})
            addKey(keyCode);
        for (const PreviewKeyboardActionBinding& binding : m_previewKeyboardConfig.actionBindings)
            addKey(binding.keyCode);
        // A back key that is itself a modifier arrives as a flags change, not as a key down, and
        // is handled in handleFlagsChanged, so it needs no chord here.
        if (m_previewKeyboardConfig.backKeyCode && !modifierFlagForKeyCode(*m_previewKeyboardConfig.backKeyCode))
            addKey(*m_previewKeyboardConfig.backKeyCode);
    }
    if (m_isActive || m_isLetterNavActive) {
        addKey(keyCodeEscape);
        if (m_previewKeyboardConfig.confirmKeyCode) addKey(*m_previewKeyboardConfig.confirmKeyCode);
    }
    m_keyboardInputRouter.setInterceptedKeys(this, chords);
}

// ---- Registrations ----

void DockNavController::registerScreenNavData(const QString& screenKey, const QUuid& generation,
                                              const ScreenNavData& data) {
    const bool couldOpenDrawer = canOpenControlPanelDrawer();
    // Replaces an earlier registration for the same screen, generation included, so the newest
    // dock owns the entry.
    m_screenData[screenKey] = RegisteredScreenNavData{generation, data};
    // The drawer shortcut is taken only while some dock offers a drawer, so the key set is
    // recomputed just when that answer flips. A second dock with a drawer changes nothing.
    if (canOpenControlPanelDrawer() != couldOpenDrawer) refreshInterceptedKeys();
    Q_EMIT screenDataChanged();
}

void DockNavController::unregisterScreenNavData(const QString& screenKey, const QUuid& generation) {
    const auto found = m_screenData.find(screenKey);
    // A stale owner is ignored: if dock B registers for a screen before dock A unregisters, A's
    // call carries the old generation and leaves B's entry in place.
    if (found == m_screenData.end() || found->second.generation != generation) return;
    const bool couldOpenDrawer = canOpenControlPanelDrawer();
    m_screenData.erase(found);
    if (canOpenControlPanelDrawer() != couldOpenDrawer) refreshInterceptedKeys();
    Q_EMIT screenDataChanged();
}

const DockNavController::ScreenNavData* DockNavController::screenNavData(const QString& screenKey) const {
    const auto found = m_screenData.find(screenKey);
    // The pointer leads into the map entry. It stays valid while other screens come and go, but
    // not after this screen is unregistered, and a new registration overwrites the data behind it.
    return found == m_screenData.end() ? nullptr : &found->second.data;
}

void DockNavController::updateItemCount(int count, const QString& screenKey, const QUuid& generation) {
    const auto found = m_screenData.find(screenKey);
    // Same generation rule as in unregisterScreenNavData, so a replaced dock cannot change the
    // count of its successor.
    if (found == m_screenData.end() || found->second.generation != generation) return;
    if (found->second.data.itemCount == count) return;
    found->second.data.itemCount = count;
    Q_EMIT screenDataChanged();
}

bool DockNavController::isActiveScreen(const std::optional<platform::DisplayInfo>& screen) const {
    // Compares stable identifiers, so two descriptions of one display match even if other details
    // differ. If either side is missing the answer is false, also when both are.
    return m_activeScreen && screen && stableIdentifier(*m_activeScreen) == stableIdentifier(*screen);
}

std::optional<DockNavController::ScreenNavData> DockNavController::currentScreenNavData() const {
    if (!m_activeScreen) return std::nullopt;
    const auto found = m_screenData.find(stableIdentifier(*m_activeScreen));
    if (found == m_screenData.end()) return std::nullopt;
    // Returns a copy, so a callback taken from it stays alive while it runs, even if the dock
    // unregisters or registers anew in the meantime.
    return found->second.data;
}

int DockNavController::currentItemCount() const {
    // An active screen without a registered dock counts 0 items and does not borrow another dock's
    // count. Only with no active screen does the first entry in key order answer.
    if (m_activeScreen) {
        const auto data = currentScreenNavData();
        return data ? data->itemCount : 0;
    }
    return m_screenData.empty() ? 0 : m_screenData.begin()->second.data.itemCount;
}

QString DockNavController::stableIdentifier(const platform::DisplayInfo& screen) const {
    return ScreenIdentity::stableIdentifier(m_platform.displays(), screen);
}

platform::DisplayInfo DockNavController::screenUnderMouse() const {
    return ScreenIdentity::screenUnderMouse(m_platform.displays());
}

std::optional<platform::RunningApp> DockNavController::frontmostApplication() const {
    if (const paneforge::Paneforge* facade = paneforge::Paneforge::shared()) return facade->frontmostApplication();
    return m_platform.workspace().frontmostApplication();
}

// The icon of the frontmost app, unless that app is this one.
std::optional<int> DockNavController::frontmostAppIconIndex(const std::optional<ScreenNavData>& dock) const {
    const std::optional<platform::RunningApp> front = frontmostApplication();
    // With this application in front there is no icon to prefer, and callers fall back to their
    // own default.
    if (!front || front->bundleIdentifier == QLatin1String(BuildInfo::bundleIdentifier)) return std::nullopt;
    if (!dock || !dock->appKeyToIconIndex) return std::nullopt;
    return dock->appKeyToIconIndex(AppRuntimeIdentity::bundleKey(m_platform, *front));
}

// ---- Key handling ----

void DockNavController::installKeyHandler() {
    // An existing registration is kept, so startLetterNavigation and the wake recovery can call
    // this freely without registering a second handler.
    if (m_keyboardRegistration) return;
    m_keyboardRegistration = m_keyboardInputRouter.registerHandler(
        KeyboardInputRouter::Priority::navigation, false,
        [controller = QPointer<DockNavController>(this)](const platform::KeyTapEvent& event) {
            // The router may hold the handler longer than the controller lives. The QPointer turns
            // null on destruction, and the event then counts as not consumed.
            return controller ? controller->handleKeyEvent(event) : false;
        });
}

void DockNavController::defer(std::function<void()> effect) {
    // Queued even when called on the controller's own thread, so the caller returns its answer
    // first. Effects run in the order they were posted, and Qt drops those still pending when the
    // controller is destroyed.
    QMetaObject::invokeMethod(this, std::move(effect), Qt::QueuedConnection);
}

bool DockNavController::handleKeyEvent(const platform::KeyTapEvent& event) {
    if (event.type == KeyTapEventType::keyDown) return handleKeyDown(event);
    if (event.type == KeyTapEventType::flagsChanged) handleFlagsChanged(event);
    // Modifier changes are never consumed, even when they trigger a step or an activation, so the
    // other handlers keep seeing them.
    return false;
}

bool DockNavController::handleKeyDown(const platform::KeyTapEvent& event) {
    // While a shortcut is being recorded the keys belong to the recorder, so this check comes
    // before anything could consume them.
    if (KeyboardShortcutRegistry::isRecording()) return false;
    if (!SettingsStore::read(SettingsKeys::enableKeyboardShortcuts())) return false;

    const PreviewNavigationCommand command = WindowPreviewKeyboardConfig::navigationCommand(
        std::uint16_t(event.keyCode), m_previewKeyboardConfig.confirmKeyCode, m_previewKeyboardConfig.backKeyCode);
    const std::optional<QChar> letter = letterForKeyCode(event.keyCode);

    // This mode answers before the shortcuts are matched, so a letter typed with the initializer
    // still held filters icons instead of firing a shortcut on the same chord.
    if (m_isLetterNavActive) {
        switch (command) {
        case PreviewNavigationCommand::previous:
        case PreviewNavigationCommand::next:
        case PreviewNavigationCommand::up:
        case PreviewNavigationCommand::down:
            return false;
        case PreviewNavigationCommand::confirm:
            defer([this] {
                // Checked again inside the effect, because an effect queued earlier may already
                // have ended navigation by the time this one runs.
                if (m_isLetterNavActive) activateSelection();
            });
            return true;
        case PreviewNavigationCommand::dismiss:
            defer([this] {
                if (m_isLetterNavActive) dismiss();
            });
            return true;
        case PreviewNavigationCommand::other:
            if (!letter) return false;
            defer([this, character = *letter] { letterNavigate(character); });
            return true;
        }
        return false;
    }

    if (const auto action = DockNavShortcutDispatch::matchingAction(event, *this)) {
        // The function and the event are captured by copy, since neither the matched action nor
        // the event reference outlives this call.
        defer([this, perform = action->perform, event] { perform(*this, event); });
        return true;
    }

    if (m_isActive) {
        switch (command) {
        case PreviewNavigationCommand::next:
        case PreviewNavigationCommand::down:
            defer([this] { previewNavigatorStep(true); });
            return true;
        case PreviewNavigationCommand::previous:
        case PreviewNavigationCommand::up:
            defer([this] { previewNavigatorStep(false); });
            return true;
        case PreviewNavigationCommand::confirm:
            defer([this] {
                if (m_isActive) activateSelection();
            });
            return true;
        case PreviewNavigationCommand::dismiss:
            defer([this] {
                if (m_isActive) dismiss();
            });
            return true;
        case PreviewNavigationCommand::other:
            for (const PreviewKeyboardActionBinding& binding : m_previewKeyboardConfig.actionBindings)
                if (binding.keyCode == event.keyCode) {
                    // Only the first binding with this key code acts. The action is copied into
                    // the effect, so a config change before it runs does not affect it.
                    defer([this, action = binding.action] { performWindowAction(action); });
                    return true;
                }
            return false;
        }
        return false;
    }

    const quint64 initializer = InitializerShortcuts::currentModifierFlag();
    // Starting needs the setting, the initializer held on an accepted side, and a key with a
    // letter. This comes last, so a recorded shortcut on the same chord wins.
    if (SettingsStore::read(SettingsKeys::enableLetterNav()) && (event.modifierFlags & initializer) &&
        DockNavShortcutDispatch::sideAccepts(event.modifierFlags, initializer) && letter) {
        // Both calls share one effect because the first sets the active screen that the second
        // searches for names.
        defer([this, character = *letter] {
            startLetterNavigation();
            letterNavigate(character);
        });
        return true;
    }
    return false;
}

void DockNavController::handleFlagsChanged(const platform::KeyTapEvent& event) {
    const std::optional<std::uint16_t> backKey = m_previewKeyboardConfig.backKeyCode;
    if (m_isActive && backKey && event.keyCode == *backKey) {
        const std::optional<quint64> flag = modifierFlagForKeyCode(*backKey);
        // The flag is set on the press and gone on the release, so one tap of the back key steps
        // once. With Shift as back key, pressing it steps back, and releasing it falls through to
        // the check below.
        if (flag && (event.modifierFlags & *flag)) {
            defer([this] { previewNavigatorStep(false); });
            return;
        }
    }
    // Nothing ends while the initializer is still down. Releasing Shift with the initializer held
    // returns here; releasing the initializer itself goes on to the activation.
    if (event.modifierFlags & InitializerShortcuts::currentModifierFlag()) return;
    defer([this] {
        // The state is read inside the effect, not on arrival. After a quick tap, the effect that
        // starts navigation may still be queued when the release comes in, and an early check
        // would find nothing running and miss the activation.
        if ((m_isLetterNavActive || m_isActive) &&
            m_previewKeyboardConfig.activationMode != WindowCycleActivationMode::onConfirmation)
            activateSelection();
    });
}

// ---- Letter navigation ----

void DockNavController::startLetterNavigation() {
    if (m_isActive || !SettingsStore::read(SettingsKeys::enableLetterNav())) return;
    setPreviewKeyboardConfig(WindowPreviewKeyboardConfig::current(PreviewContext::dockPreview));
    // The screen has to be chosen before the count is read, since currentItemCount answers for the
    // active screen. A screen that is already active is kept.
    if (!m_activeScreen) setActiveScreen(screenUnderMouse());
    if (currentItemCount() <= 0) return;
    // In the other modes no app is saved, so dismiss only stops navigation and brings nothing
    // forward.
    if (m_previewKeyboardConfig.activationMode == WindowCycleActivationMode::onConfirmation)
        setSavedApp(frontmostApplication());
    // Set before the focus, so that the refresh triggered by setFocusIndex already builds the
    // letter keys and not the arrow keys.
    setLetterNavActive(true);
    // Begins at the frontmost app's icon, or at index 0 when that app is this one or has no icon
    // in the dock.
    setFocusIndex(frontmostAppIconIndex(currentScreenNavData()).value_or(0));
    installKeyHandler();
    HapticFeedback::performGenericFull();
}

void DockNavController::letterNavigate(QChar letter) {
    const QChar upper = letter.toUpper();
    if (m_letterNavFilterLetter == upper && !m_letterNavMatchIndices.empty()) {
        // The same letter again walks the matches and wraps: with icons {1, 4, 7} and position 2,
        // (2 + 1) % 3 gives 0, so the focus returns to icon 1. The emptiness check above keeps the
        // divisor from being zero.
        setLetterNavMatchPosition((m_letterNavMatchPosition + 1) % int(m_letterNavMatchIndices.size()));
    } else {
        setLetterNavFilterLetter(upper);
        std::vector<int> matches;
        const std::optional<ScreenNavData> dock = currentScreenNavData();
        if (dock && dock->iconIndexToAppName) {
            const int count = currentItemCount();
            for (int index = 0; index < count; ++index) {
                const std::optional<QString> name = dock->iconIndexToAppName(index);
                // Only the first character counts, compared in upper case. Icons without a name,
                // or with an empty one, are passed over. Indices are collected in ascending order,
                // so repeated presses follow the display order.
                if (name && !name->isEmpty() && name->at(0).toUpper() == upper) matches.push_back(index);
            }
        }
        setLetterNavMatchIndices(std::move(matches));
        setLetterNavMatchPosition(0);
    }
    // A letter without a match leaves focus and preview where they were, and navigation goes on.
    if (m_letterNavMatchIndices.empty()) return;
    const int index = m_letterNavMatchIndices[std::size_t(m_letterNavMatchPosition)];
    setFocusIndex(index);
    setPopoverRequestIndex(index);
    setSelectedWindowIndex(0);
    setCyclingWindowIndex(0);
    HapticFeedback::performGenericFull();
}

// ---- Activation, dismissal, stop ----

void DockNavController::activateSelection() {
    // A window selected in an open preview takes precedence over the focused icon. With neither a
    // window nor a focus nothing happens, and navigation is not stopped.
    if (m_popoverRequestIndex && m_selectedWindowId) {
        const std::optional<ScreenNavData> dock = currentScreenNavData();
        const qint64 windowId = *m_selectedWindowId;
        // The callback runs before stopNavigation, which clears the active screen and the
        // selection. The id and the dock were copied first, so the callback may change the state
        // while it runs.
        if (dock && dock->onWindowActivate) dock->onWindowActivate(windowId);
        stopNavigation();
        return;
    }
    if (m_focusIndex) {
        const std::optional<ScreenNavData> dock = currentScreenNavData();
        const int index = *m_focusIndex;
        if (dock && dock->onActivate) dock->onActivate(index);
        stopNavigation();
    }
}

void DockNavController::dismiss() {
    // Has to come before stopNavigation, which clears the saved app.
    if (m_savedApp) m_platform.workspace().activate(m_savedApp->pid);
    stopNavigation();
}

void DockNavController::stopNavigation() {
    resetPreviewState();
    setFocusIndex(std::nullopt);
    setActiveScreen(std::nullopt);
    setCyclingWindowIndex(0);
    setSavedApp(std::nullopt);
    setPendingRemovalTarget(std::nullopt);
    // After letter navigation the hold survives the clearing of the focus above, because this flag
    // is still set; clearing it here releases the plain keys.
    setLetterNavActive(false);
    setLetterNavFilterLetter(std::nullopt);
    setLetterNavMatchIndices({});
    setLetterNavMatchPosition(0);
}

void DockNavController::teardown() {
    if (!m_keyboardRegistration) return;
    m_keyboardRegistration->cancel();
    // Clearing the pointer makes a second call a no-op and lets installKeyHandler register again.
    m_keyboardRegistration.reset();
}

void DockNavController::clearWakeSubscription() {
    QObject::disconnect(m_wakeSubscription);
    m_wakeSubscription = {};
}

void DockNavController::handleWakeRecovery() {
    // Navigation ends first, so no focus or held modifier from before the sleep carries over into
    // the new monitors.
    stopNavigation();
    if (m_keyboardInputRouter.flagsMonitor().isStarted()) m_keyboardInputRouter.flagsMonitor().stop();
    if (m_keyboardInputRouter.keyMonitor().isStarted()) m_keyboardInputRouter.keyMonitor().stop();
    m_keyboardInputRouter.installMonitors();
    // Registers only if no handler is present; after a teardown this also makes the controller
    // receive keys again.
    installKeyHandler();
    DebugLogger::log(QStringLiteral("[Nav] reinstalled keyboard monitor after wake"));
}

// ---- Dock shortcuts ----

void DockNavController::toggleDockManuallyHidden() {
    setDockManuallyHidden(!m_isDockManuallyHidden);
    // Showing the docks again needs nothing more; only hiding has to end navigation and close the
    // panel that belongs to them.
    if (!m_isDockManuallyHidden) return;
    stopNavigation();
    hidePanel(false);
}

// The docks come back when nothing could show them again: the shortcuts are switched off, or the toggle
// shortcut is cleared.
void DockNavController::reviewManualHide() {
    if (!m_isDockManuallyHidden) return;
    const bool shortcutsOn = SettingsStore::read(SettingsKeys::enableKeyboardShortcuts());
    const bool toggleRecorded =
        KeyboardShortcutRegistry::shortcut(InitializerShortcuts::name(InitializerShortcutDefinition::toggleDockHidden))
            .has_value();
    // Both conditions are needed: a recorded toggle is useless while shortcuts are off, and
    // enabled shortcuts do not help once the toggle is cleared.
    if (shortcutsOn && toggleRecorded) return;
    DebugLogger::log(QStringLiteral("[Nav] showing manually hidden docks"),
                     shortcutsOn ? QStringLiteral("toggle shortcut cleared") : QStringLiteral("shortcuts disabled"));
    setDockManuallyHidden(false);
}

bool DockNavController::canHideActiveWindow() const {
    return m_platform.windowStash().isAvailable();
}

bool DockNavController::canOpenControlPanelDrawer() const {
    return std::any_of(m_screenData.cbegin(), m_screenData.cend(),
                       [](const auto& entry) { return bool(entry.second.data.openControlPanelDrawer); });
}

void DockNavController::openControlPanelDrawerUnderMouse() {
    const QString key = stableIdentifier(screenUnderMouse());
    // A dock registered under the pointer decides alone: if it has no drawer, nothing opens. The
    // search below runs only when that screen has no dock, and it opens the first drawer in screen
    // key order.
    if (const auto found = m_screenData.find(key); found != m_screenData.end()) {
        if (found->second.data.openControlPanelDrawer) found->second.data.openControlPanelDrawer();
        return;
    }
    for (const auto& [screenKey, registered] : m_screenData)
        if (registered.data.openControlPanelDrawer) {
            registered.data.openControlPanelDrawer();
            return;
        }
}

void DockNavController::hidePanel(bool skipDismissCallback) {
    // Does nothing when no panel coordinator exists.
    if (PanelCoordinator* panel = PanelCoordinator::shared()) panel->hide(false, skipDismissCallback);
}

} // namespace quayline
