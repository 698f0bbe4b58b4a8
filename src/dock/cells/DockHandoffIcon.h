#pragma once

#include "dock/DockSettings.h"
#include "dock/bar/HandoffActivity.h"
#include "dock/cells/DockItemCell.h"
#include "dock/icon/DockIcon.h"
#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/MagnificationCoordinator.h"
#include "widgets/calendar/CrossfadeImage.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

// The tile of an activity that another device offers: the app's icon (a generic symbol when no app of that
// name is found) with a round badge of the source device; a click takes the activity over. A new offer's icon
// fades in over the old icon; the generic symbol, and an icon coming after it, show at once.
class DockHandoffIcon final : public DockItemCell {
public:
    struct Inputs {
        HandoffActivity activity;
        double iconSize = 48;
        double adornmentTextSize = 0;
        DockPosition dockPosition = DockPosition::bottom;
        // The icon inputs that take the setting of the same name; DockSettings::orFallback's when empty.
        std::shared_ptr<const DockSettings> settings;
        MagnificationCoordinator* magnificationCoordinator = nullptr;
        MagnificationCoordinator::SlotRegion magnificationRegion = MagnificationCoordinator::SlotRegion::content;
        std::function<void()> onTap;
        DockIcon::Environment environment;
    };

    static constexpr double crossfadeDuration = 0.3;
    static constexpr double badgeRatio = 0.4; // of the icon size

    static QString slotID() { return QStringLiteral("handoff-tile"); }
    // The device badge's circle in the icon's square: its bottom trailing corner.
    static QRectF badgeRect(const QRectF& square, double iconSize);

    DockHandoffIcon(platform::Platform& platform, Inputs inputs);
    ~DockHandoffIcon() override;

    const Inputs& inputs() const { return m_inputs; }
    void setInputs(Inputs inputs);
    DockIcon* icon() const override { return m_icon; }
    // The picture shown for the activity now, and the one fading out (none when no fade runs).
    const SharedIconImage& shownImage() const;
    SharedIconImage fadingImage() const;

private:
    struct Pictures;
    DockIcon::Inputs iconInputs() const;
    void paintIcon(QPainter& painter, const QRectF& rect) const;
    void paintBadge(QPainter& painter, const QRectF& square) const;

    platform::Platform& m_platform;
    Inputs m_inputs;
    std::unique_ptr<Pictures> m_pictures;
    // Only while the activity has an icon of its own.
    std::optional<CrossfadeImage> m_picture;
    DockFrameTicker m_fade;
    DockIcon* m_icon = nullptr;
};

} // namespace quayline
