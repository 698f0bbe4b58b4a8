#pragma once

#include "model/DockItem.h"
#include "model/DockItemIconMetrics.h"
#include "model/DockZone.h"
#include "model/WidgetStackConfig.h"
#include "platform/Appearance.h"
#include "tunewell/SettingsItemRow.h"

#include <optional>

class QLabel;

namespace platform {
class Platform;
}

namespace quayline {

// The row of one pinned dock item in a settings list: its 22-point icon as a dock slot draws it (a group's grid of
// members, a stack's symbol, a paintbrush mark on an item with a custom picture), its title, what it is, and for an
// item pinned to a dock edge a small badge of that edge. It only shows: the list that holds it selects, moves and
// removes.
class DockPinnedItemRow : public tunewell::SettingsItemRow {
    Q_OBJECT
public:
    static constexpr int iconSide = 22;

    struct Inputs {
        DockItem item;
        // The stack behind a stack reference, when the builder has looked it up.
        std::optional<WidgetStackConfig> widgetStackDefinition;
        DockZonePlacement zone = DockZonePlacement::center;
        bool showsChevron = true;
        // How icons are drawn; without a platform the row has no picture.
        const platform::Platform* platform = nullptr;
        DockItemIconMetrics metrics;
        platform::ColorScheme colorScheme = platform::ColorScheme::light;
        qreal pixelRatio = 1;
    };

    explicit DockPinnedItemRow(const Inputs& inputs, QWidget* parent = nullptr);

    static QString titleOf(const DockItem& item, const std::optional<WidgetStackConfig>& definition);
    static std::optional<QString> subtitleOf(const DockItem& item, const std::optional<WidgetStackConfig>& definition);
    // "Medium · 3 widgets".
    static QString stackSizeSummary(const WidgetStackConfig& stack);

    // The edge badge; none for an item in the center.
    QLabel* edgeBadge() const { return m_edgeBadge; }
    // The paintbrush over the icon of an item with a custom picture; none otherwise.
    QLabel* customIconMark() const { return m_customIconMark; }

private:
    static QLabel* makeIcon(const Inputs& in);
    static QLabel* makeEdgeBadge(const Inputs& in);

    QLabel* m_edgeBadge = nullptr;
    QLabel* m_customIconMark = nullptr;
};

} // namespace quayline
