#pragma once

#include "dock/bar/DockScrollRouter.h"
#include "settings/store/IconGestureAction.h"

#include <QString>

#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class AppIconPreviewRequest;
class QuaylineService;
struct DockAppState;
class AppStateIconView;
class DockIcon;

// The app cell's own hover session: while the pointer rests on the cell, trackpad pinches over our windows and
// a trackpad swipe over the icon run the actions bound in `iconGestureBindings`. Also the middle click, the
// action runner they share and the prefetch when the icon's hover activates. Main thread.
class AppIconHoverGestures {
public:
    static constexpr const char* suppressionScope = "appIconInteraction";
    static constexpr const char* overlayOwnerPrefix = "appIconScroll-";
    static constexpr double fastSweepSpeed = 1000;
    static constexpr double slowHoverDelay = 0.035;
    static constexpr double fastSweepHoverDelay = 0.16;
    static constexpr double swipeThreshold = -30;

    AppIconHoverGestures(platform::Platform& platform, AppStateIconView& cell, AppIconPreviewRequest& previews);
    ~AppIconHoverGestures();
    AppIconHoverGestures(const AppIconHoverGestures&) = delete;
    AppIconHoverGestures& operator=(const AppIconHoverGestures&) = delete;

    // Follows the pointer entering and leaving the icon.
    void attach(DockIcon& icon);
    void hoverChanged(bool inside);
    void activateHoverSideEffects();
    void deactivateHoverSideEffects();
    bool handleIconSwipe(const ScrollInput& input);
    void performGestureAction(IconGestureAction action);
    void handleMiddleClick();
    void prefetchOnHoverActivation();
    // What a hover reads ahead for an app's panels (its menu-bar commands and native dock menu): every app cell's.
    static void prefetchOnHoverActivation(const DockAppState& state, QuaylineService* service);
    // The cell goes: an active session is undone as on exit.
    void tearDown();

    bool hoverState() const { return m_hoverState; }
    bool appHoverSideEffectsActive() const { return m_sideEffectsActive; }
    bool isHoverWorkPending() const { return m_workItem.has_value(); }
    bool gestureScrollRegistered() const { return m_gestureScrollRegistered; }
    double swipeAccumulator() const { return m_swipeAccumulator; }
    bool swipeFired() const { return m_swipeFired; }

private:
    QString iconID() const;
    QString overlayOwner() const;
    bool pointerOverOurWindows() const;
    void cancelWorkItem();

    platform::Platform& m_platform;
    AppStateIconView& m_cell;
    AppIconPreviewRequest& m_previews;
    bool m_hoverState = false;
    bool m_sideEffectsActive = false;
    std::optional<quint64> m_workItem;
    double m_swipeAccumulator = 0;
    bool m_swipeFired = false;
    bool m_gestureScrollRegistered = false;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace quayline
