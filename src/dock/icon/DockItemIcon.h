#pragma once

#include "dock/bar/DockNode.h"
#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockItemIconPresentation.h"
#include "platform/Appearance.h"
#include "platform/RunningApp.h"

#include <QColor>
#include <QMetaObject>

#include <optional>

class QPainter;

namespace platform {
class Platform;
}

namespace quayline {

// Draws one icon presentation in a square: symbols and pictures fitted, a custom icon padded, scaled and
// clipped to a rounded square, a separator's bar and a spacer's dashed outline.
struct DockItemIcon {
    // How a custom icon is fitted: in a dock slot the rounded outline is the padded inner square; as a
    // thumbnail the padding belongs to the tile and the outline follows the whole square.
    enum class CustomIconRenderMode { dockSlot, thumbnail };

    // The secondary foreground of the appearance, which symbols' dividers and gaps are drawn in.
    static QColor secondaryColor(platform::ColorScheme scheme);

    // The presentation in `square` (its side is the icon's side).
    static void paint(QPainter& painter, const QRectF& square, const DockItemIconPresentation& presentation,
                      CustomIconRenderMode mode, platform::ColorScheme scheme);
    // The bare content, filling `rect`: a picture fitted (filled for a custom icon) for the scheme, nothing for
    // dividers and gaps.
    static void paintContent(QPainter& painter, const QRectF& rect, const DockItemIconPresentation& presentation,
                             platform::ColorScheme scheme);
    // The picture a bar cell shows: a custom icon composed once with its padding, scale and rounded clip as a
    // dock slot draws it (the same object while its inputs stay), else `picture` when given, else the
    // presentation's own picture. Main thread.
    static SharedIconImage barImage(const DockItemIconPresentation& presentation, SharedIconImage picture = nullptr);
};

// A view that builds the presentation of what it shows and keeps it while its item, appearance, metrics,
// custom icon version and application stay the same.
class ResolvedDockItemIcon : public DockNode {
public:
    // For a dock item alone, or seen through the running application it stands for.
    enum class Source { item, runningApp };

    struct Inputs {
        std::optional<DockItem> item;                   // none: the running application alone
        std::optional<platform::RunningApp> runningApp; // with Source::runningApp
        Source source = Source::item;
        double size = 48;
        DockItemIconMetrics metrics;
        DockItemIcon::CustomIconRenderMode renderMode = DockItemIcon::CustomIconRenderMode::dockSlot;
        platform::ColorScheme colorScheme = platform::ColorScheme::light;
        // Draws only the content in the node's bounds, without fitting it to a square of `size`.
        bool contentOnly = false;
    };

    ResolvedDockItemIcon(const platform::Platform& platform, Inputs inputs);
    ~ResolvedDockItemIcon() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return m_inputs; }
    // The presentation for the inputs now, built only when the key changed.
    const DockItemIconPresentation& presentation() const;
    int buildCount() const { return m_builds; }

    void paint(QPainter& painter) const override;

private:
    struct CacheKey {
        std::optional<DockItem> item;
        platform::ColorScheme colorScheme;
        int customIconVersion;
        DockItemIconMetrics metrics;
        std::optional<pid_t> runningAppIdentity;
        bool operator==(const CacheKey&) const = default;
    };

    const platform::Platform& m_platform;
    Inputs m_inputs;
    mutable std::optional<std::pair<CacheKey, DockItemIconPresentation>> m_cache;
    mutable int m_builds = 0;
    QMetaObject::Connection m_versionConnection;
};

} // namespace quayline
