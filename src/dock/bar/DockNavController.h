/*
 * Declares the state machine behind keyboard navigation, with read-only accessors and change
 * signals for the docks and private setters for the controller itself. Each dock registers its
 * item count and callbacks under its screen's key, together with a generation that marks which
 * instance owns the entry. Key events enter through handleKeyEvent, change the focus, preview and
 * letter state, and reach a dock again as a callback. Navigation counts as running while a focus
 * index is present, and stopNavigation brings the state back to rest.
 */
#pragma once

#include "dock/bar/KeyboardInputRouter.h"
#include "model/WindowPreviewKeyboardConfig.h"
#include "platform/Displays.h"
#include "platform/KeyTap.h"
#include "platform/RunningApp.h"
#include "settings/store/PreviewAction.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Platform;
}

namespace quayline {

// Held through unique_ptr members as incomplete types, which is why the destructor is defined in
// the source file, where both types are complete.
class ActiveWindowHider;
class SettingsChanges;
struct WindowPreview;

// Keyboard navigation of the docks: the preview navigator, letter navigation and the dock's own
// shortcuts. One controller for the application; it draws nothing, it holds the state the docks read and
// acts on the dock of the active screen through the callbacks each dock registers. Main thread only.
class DockNavController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(bool isDockManuallyHidden READ isDockManuallyHidden NOTIFY isDockManuallyHiddenChanged)
    Q_PROPERTY(bool isDockHovered READ isDockHovered WRITE setDockHovered NOTIFY isDockHoveredChanged)
    Q_PROPERTY(int selectedWindowIndex READ selectedWindowIndex NOTIFY selectedWindowIndexChanged)
    Q_PROPERTY(int popoverWindowCount READ popoverWindowCount NOTIFY popoverWindowCountChanged)
    Q_PROPERTY(int cyclingWindowIndex READ cyclingWindowIndex NOTIFY cyclingWindowIndexChanged)
    Q_PROPERTY(
        bool lastPreviewNavigatorForward READ lastPreviewNavigatorForward NOTIFY lastPreviewNavigatorForwardChanged)
    Q_PROPERTY(bool isLetterNavActive READ isLetterNavActive NOTIFY isLetterNavActiveChanged)
    Q_PROPERTY(int letterNavMatchPosition READ letterNavMatchPosition NOTIFY letterNavMatchPositionChanged)
    Q_PROPERTY(int profileCycleGeneration READ profileCycleGeneration NOTIFY profileCycleGenerationChanged)
public:
    // What a dock tells the controller about itself; every callback may be missing.
    struct ScreenNavData {
        // A dock can change this alone through updateItemCount, without registering its callbacks
        // again.
        int itemCount = 0; // items indexed 0 to itemCount - 1 in display order
        // Called with the focused index when the selection is activated and no preview window is
        // selected; navigation stops afterwards.
        std::function<void(int index)> onActivate;
        // Called instead of onActivate when a preview is requested and one of its windows is
        // selected.
        std::function<void(qint64 windowId)> onWindowActivate;
        std::function<void(PreviewAction action, qint64 windowId)> onWindowAction;
        std::function<bool(int index)> isIndexPreviewable; // missing: nothing is previewable
        // Gives nullopt for an app without an icon; letter navigation then starts at index 0.
        std::function<std::optional<int>(const QString& appKey)> appKeyToIconIndex;
        std::function<std::optional<QString>(int index)> iconIndexToAppKey;
        // Letter navigation compares the first character of this name. Without the callback no
        // letter finds a match.
        std::function<std::optional<QString>(int index)> iconIndexToAppName;
        std::function<bool()> isDockHovered;
        // Its mere presence matters: while at least one dock sets it, the drawer shortcut is
        // intercepted.
        std::function<void()> openControlPanelDrawer;
    };

    // Where to go on when the previewed app's windows disappear.
    struct PreviewRemovalCandidate {
        std::optional<QString> appKey;
        int fallbackIndex = 0;
        // Needed by the comparison of the enclosing target, which lets its setter stay silent when
        // nothing changed.
        bool operator==(const PreviewRemovalCandidate&) const = default;
    };
    // Either neighbour may be absent, so a reader has to check both before using one.
    struct PreviewRemovalTarget {
        std::optional<PreviewRemovalCandidate> next;
        std::optional<PreviewRemovalCandidate> previous;
        bool preferredForward = true;
        bool operator==(const PreviewRemovalTarget&) const = default;
    };

    DockNavController(platform::Platform& platform, KeyboardInputRouter& keyboardInputRouter);
    // Withdraws the key hold, the intercepted keys and the handler from the router, which
    // therefore must still exist.
    ~DockNavController() override;

    // The key input hub the dock's panels register with.
    KeyboardInputRouter& keyboardInputRouter() const { return m_keyboardInputRouter; }

    // Observable state.
    const std::optional<int>& focusIndex() const { return m_focusIndex; }
    // True exactly while a focus index is set, apart from the moment of the focus change signal.
    // Letter navigation sets a focus too, so this is also true then; test isLetterNavActive first
    // to tell the modes apart.
    bool isActive() const { return m_isActive; }
    const std::optional<platform::DisplayInfo>& activeScreen() const { return m_activeScreen; }
    bool isDockManuallyHidden() const { return m_isDockManuallyHidden; }
    bool isDockHovered() const { return m_isDockHovered; }
    void setDockHovered(bool hovered);
    const std::optional<int>& popoverRequestIndex() const { return m_popoverRequestIndex; }
    int selectedWindowIndex() const { return m_selectedWindowIndex; }
    int popoverWindowCount() const { return m_popoverWindowCount; }
    // Reset whenever the requested preview changes, and empty until a window of the new preview is
    // selected.
    const std::optional<qint64>& selectedWindowId() const { return m_selectedWindowId; }
    const std::optional<PreviewRemovalTarget>& pendingRemovalTarget() const { return m_pendingRemovalTarget; }
    int cyclingWindowIndex() const { return m_cyclingWindowIndex; }
    bool lastPreviewNavigatorForward() const { return m_lastPreviewNavigatorForward; }
    const WindowPreviewKeyboardConfig& previewKeyboardConfig() const { return m_previewKeyboardConfig; }
    // The app to bring forward again on dismissal. Letter navigation records it only when the
    // activation mode is onConfirmation.
    const std::optional<platform::RunningApp>& savedApp() const { return m_savedApp; }
    bool isLetterNavActive() const { return m_isLetterNavActive; }
    const std::optional<QChar>& letterNavFilterLetter() const { return m_letterNavFilterLetter; }
    const std::vector<int>& letterNavMatchIndices() const { return m_letterNavMatchIndices; }
    int letterNavMatchPosition() const { return m_letterNavMatchPosition; }
    int profileCycleGeneration() const { return m_profileCycleGeneration; }

    ActiveWindowHider& activeWindowHider() const { return *m_activeWindowHider; }
    // False after teardown, until installKeyHandler runs again.
    bool hasKeyboardRegistration() const { return m_keyboardRegistration != nullptr; }

    // Registrations of the docks, keyed by the stable identifier of their screen.
    void registerScreenNavData(const QString& screenKey, const QUuid& generation, const ScreenNavData& data);
    // Ignored unless the generation matches the current entry, so a dock that was replaced cannot
    // remove its successor.
    void unregisterScreenNavData(const QString& screenKey, const QUuid& generation);
    // Signals only when the count differs; an unknown screen or an old generation is ignored.
    void updateItemCount(int count, const QString& screenKey, const QUuid& generation);
    // What a display's bar registered; none when it has nothing registered.
    const ScreenNavData* screenNavData(const QString& screenKey) const;
    // False when either side has no screen, even if both have none.
    bool isActiveScreen(const std::optional<platform::DisplayInfo>& screen) const;
    // A copy, unlike screenNavData, so its callbacks can be run while the registrations change.
    std::optional<ScreenNavData> currentScreenNavData() const;
    // Falls back to the first registered dock when no screen is active, and is 0 for an active
    // screen without a dock.
    int currentItemCount() const;

    // Letter navigation, activation and stopping.
    void startLetterNavigation();
    // Works on the active screen's dock, so startLetterNavigation has to come first. Repeating a
    // letter moves to its next match and wraps at the end.
    void letterNavigate(QChar letter);
    // Activates the selected window or else the focused icon, then stops navigation; without
    // either it leaves everything as it is.
    void activateSelection();
    // The setters it uses notify only on a change, so stopping while idle does not repeat their
    // signals.
    void stopNavigation();
    // Cancels the key handler's registration, once.
    void teardown();
    // Does nothing while a registration exists.
    void installKeyHandler();

    // The router's entry: answers at once, runs its effects afterwards on the main queue.
    bool handleKeyEvent(const platform::KeyTapEvent& event);

    // Preview navigator.
    void previewNavigatorStep(bool forward);
    void startPreviewNavigator(bool forward);
    void resetPreviewState();
    void updatePreviewWindows(const QList<WindowPreview>& windows);
    void selectPreviewWindow(int index, qint64 windowId);
    bool handlePreviewWindowsEmptied();
    // Reached from a key down while the preview navigator runs, through the config's action
    // bindings.
    void performWindowAction(PreviewAction action);
    void prepareRemovalTarget();

    // Dock shortcuts.
    void toggleDockManuallyHidden();
    // Prefers the dock under the pointer and looks at other docks only when that screen has none
    // registered.
    void openControlPanelDrawerUnderMouse();
    // Whether any bar has a control panel drawer to open; its shortcut is taken only then.
    bool canOpenControlPanelDrawer() const;
    // Whether the desktop can stash windows (not on x11); the Hide Active Window shortcut is taken only then.
    bool canHideActiveWindow() const;
    // Notifies on each call, unlike the setters, because the value always changes.
    void incrementProfileCycleGeneration();

    // The subscription that reinstalls the keyboard monitor after the system wakes.
    bool hasWakeSubscription() const { return bool(m_wakeSubscription); }
    void clearWakeSubscription();

Q_SIGNALS:
    void focusIndexChanged();
    void isActiveChanged();
    void activeScreenChanged();
    void isDockManuallyHiddenChanged();
    void isDockHoveredChanged();
    void screenDataChanged();
    void popoverRequestIndexChanged();
    void selectedWindowIndexChanged();
    void popoverWindowCountChanged();
    void selectedWindowIdChanged();
    void pendingRemovalTargetChanged();
    void cyclingWindowIndexChanged();
    void lastPreviewNavigatorForwardChanged();
    void previewKeyboardConfigChanged();
    void savedAppChanged();
    void isLetterNavActiveChanged();
    void letterNavFilterLetterChanged();
    void letterNavMatchIndicesChanged();
    void letterNavMatchPositionChanged();
    void profileCycleGenerationChanged();

private:
    // A registration together with the id of the dock instance that made it; later calls on the
    // entry must present the same id.
    struct RegisteredScreenNavData {
        QUuid generation;
        ScreenNavData data;
    };

    // Setters of the observable state: each notifies only on a real change.
    void setFocusIndex(std::optional<int> index);
    void setActiveScreen(std::optional<platform::DisplayInfo> screen);
    void setDockManuallyHidden(bool hidden);
    // Also drops the selected window, before the change is signalled.
    void setPopoverRequestIndex(std::optional<int> index);
    void setSelectedWindowIndex(int index);
    void setPopoverWindowCount(int count);
    void setSelectedWindowId(std::optional<qint64> id);
    void setPendingRemovalTarget(std::optional<PreviewRemovalTarget> target);
    void setCyclingWindowIndex(int index);
    void setLastPreviewNavigatorForward(bool forward);
    // Also rebuilds the intercepted keys, since the config decides the confirm, back and action
    // keys.
    void setPreviewKeyboardConfig(const WindowPreviewKeyboardConfig& config);
    void setSavedApp(std::optional<platform::RunningApp> app);
    void setLetterNavActive(bool active);
    void setLetterNavFilterLetter(std::optional<QChar> letter);
    void setLetterNavMatchIndices(std::vector<int> indices);
    void setLetterNavMatchPosition(int position);

    void refreshKeyDownHold();
    void refreshInterceptedKeys();
    // Runs the effect on the controller's thread after the current event has been answered. State
    // may have changed by then, so an effect should check it again.
    void defer(std::function<void()> effect);
    bool handleKeyDown(const platform::KeyTapEvent& event);
    // Handles a back key that is a modifier, and activates the selection once the initializer is
    // released, except in onConfirmation mode.
    void handleFlagsChanged(const platform::KeyTapEvent& event);
    // Brings the saved app forward if there is one, then stops without calling a dock.
    void dismiss();
    void handleWakeRecovery();
    void reviewManualHide();

    QString stableIdentifier(const platform::DisplayInfo& screen) const;
    platform::DisplayInfo screenUnderMouse() const;
    std::optional<platform::RunningApp> frontmostApplication() const;
    std::optional<int> frontmostAppIconIndex(const std::optional<ScreenNavData>& dock) const;
    bool isPreviewable(int index) const;
    bool moveToAdjacentPreviewableIcon(bool forward);
    void focusPreviewIcon(int index, bool forward);
    std::optional<int> adjacentPreviewableIndex(int from, bool forward) const;
    std::optional<PreviewRemovalCandidate> removalCandidate(int index, bool forward) const;
    std::optional<int> resolvePendingRemovalTarget();
    void hidePanel(bool skipDismissCallback);
    void nextWindow();
    void previousWindow();

    platform::Platform& m_platform;
    // Not owned. Both references have to stay valid for the controller's whole life, the router's
    // until the destructor has finished.
    KeyboardInputRouter& m_keyboardInputRouter;

    std::optional<int> m_focusIndex;
    // Derived from m_focusIndex and written only by its setter; changing it elsewhere would break
    // the match between focus and key hold.
    bool m_isActive = false;
    std::optional<platform::DisplayInfo> m_activeScreen;
    bool m_isDockManuallyHidden = false;
    bool m_isDockHovered = false;
    // Keyed by stable screen identifier and ordered, so "the first dock" in the fallbacks means
    // the lowest key, not the one registered first.
    std::map<QString, RegisteredScreenNavData> m_screenData;
    std::optional<int> m_popoverRequestIndex;
    int m_selectedWindowIndex = 0;
    int m_popoverWindowCount = 0;
    std::optional<qint64> m_selectedWindowId;
    std::optional<PreviewRemovalTarget> m_pendingRemovalTarget;
    int m_cyclingWindowIndex = 0;
    bool m_lastPreviewNavigatorForward = true;
    WindowPreviewKeyboardConfig m_previewKeyboardConfig;
    std::optional<platform::RunningApp> m_savedApp;
    bool m_isLetterNavActive = false;
    std::optional<QChar> m_letterNavFilterLetter;
    // Icon indices in ascending order for the current filter letter; not recomputed when the
    // dock's items change.
    std::vector<int> m_letterNavMatchIndices;
    // A position within m_letterNavMatchIndices, not an icon index. A new letter sets it back to
    // 0, and repeats keep it below the list's size.
    int m_letterNavMatchPosition = 0;
    int m_profileCycleGeneration = 0;

    // Null means that no handler is registered, which both installKeyHandler and teardown rely on.
    std::unique_ptr<KeyboardInputRouter::Registration> m_keyboardRegistration;
    QMetaObject::Connection m_wakeSubscription;
    std::unique_ptr<ActiveWindowHider> m_activeWindowHider;
    std::unique_ptr<SettingsChanges> m_shortcutSettingsChanges;
};

} // namespace quayline
