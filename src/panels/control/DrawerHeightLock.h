#pragma once

#include "core/MutableBox.h"
#include "settings/store/ControlPanelPinnedStyle.h"

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

// Holds the drawer at the height of its home page: the first measurement locks it (committed on the next turn of
// the main loop, so measurements of one layout pass make one lock), and while search results or the actions page
// show the drawer keeps that height, so typing does not resize the panel. With the running column and an expanded
// pinned section the locked height follows the sections' reports instead of new measurements. Main thread.
class DrawerHeightLock {
public:
    // The measured height of the drawer's leading column and whether a lock is held.
    struct HeightLockProbe {
        double height = 0;
        bool isLocked = false;
        bool operator==(const HeightLockProbe&) const = default;
    };

    // What the lock reads of the drawer, derived afresh on every evaluation.
    struct Inputs {
        bool showsHomeSections = true;
        bool runningVisible = false;
        bool appsVisible = false;
        bool systemVisible = false;
        bool profilesVisible = false;
        int drawerItemCount = 0;
        bool pinnedCollapsed = false;
        ControlPanelPinnedStyle pinnedStyle = ControlPanelPinnedStyle::grid;
        double leadingContentWidth = 300;
        double minimumDrawerHeight = 300;
        std::optional<double> panelMaxContentHeight;
    };

    // `post` runs a step on a later turn of the main loop; `onChange` hears of every change of the lock's state.
    DrawerHeightLock(std::function<Inputs()> inputs, std::function<void(std::function<void()>)> post,
                     std::function<void()> onChange);

    // 420 when quick actions show and overflow the strip's two rows at that width, else 300.
    static double minimumDrawerHeight(bool quickActionsVisible, int buttonCount, double contentWidth);

    bool usesAdjustedLockedHeight(const Inputs& inputs) const;
    // How much taller the expanded pinned section is than the collapsed one the lock was taken with.
    double pinnedExpansionHeightDelta(const Inputs& inputs) const;
    // The fixed height of the whole drawer; none: its natural height.
    std::optional<double> lockedFrameHeight(const Inputs& inputs) const;
    double contentMaxHeight(const Inputs& inputs) const;

    void handleHeightProbe(const HeightLockProbe& probe);
    void commitPendingLockHeight();
    void resetHeightLock();

    const std::optional<double>& lockedHeight() const { return m_lockedHeight; }
    const std::optional<bool>& pinnedCollapsedAtLock() const { return m_pinnedCollapsedAtLock; }
    std::optional<double> pendingLockHeight() const { return m_pendingLockHeight->value; }
    double systemExpansionHeight() const { return m_systemExpansionHeight; }
    double profilesExpansionHeight() const { return m_profilesExpansionHeight; }
    double pinnedContentHeight() const { return m_pinnedContentHeight; }

    // The sections' reports, stored as they come.
    void setSystemExpansionHeight(double height);
    void setProfilesExpansionHeight(double height);
    void setPinnedContentHeight(double height);

private:
    void lockAt(double height, const Inputs& inputs);
    void changed();

    std::function<Inputs()> m_inputs;
    std::function<void(std::function<void()>)> m_post;
    std::function<void()> m_onChange;
    std::optional<double> m_lockedHeight;
    // Written by measurements without touching the drawer; only the commit changes what shows.
    std::shared_ptr<MutableBox<std::optional<double>>> m_pendingLockHeight =
        std::make_shared<MutableBox<std::optional<double>>>();
    std::optional<bool> m_pinnedCollapsedAtLock;
    double m_systemExpansionHeight = 0;
    double m_profilesExpansionHeight = 0;
    double m_pinnedContentHeight = 0;
};

} // namespace quayline
