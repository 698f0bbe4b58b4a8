#pragma once

#include "model/WidgetStackConfig.h"
#include "tunewell/SettingsItemRow.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

namespace quayline {

// A widget stack's row in a settings list: a miniature of the stack's primary widget (22-point slots, the stack's
// width), its title and how many widgets it holds ("1 widget", "3 widgets"). `livePreview` draws the face as the
// dock's tile does; without one the widget's symbol face stands in. An empty stack shows the stacks' symbol.
class WidgetStackListRow : public tunewell::SettingsItemRow {
    Q_OBJECT
public:
    static constexpr double faceSlot = 22;

    WidgetStackListRow(const WidgetStackConfig& stack, bool showsChevron,
                       const MarketplaceWidgetDetailView::LivePreview& livePreview = {}, QWidget* parent = nullptr);

    static QString widgetCount(int count);
};

} // namespace quayline
