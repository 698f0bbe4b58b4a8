/*
 * Forwards to PanelSection with the default spacing metrics, fixing the arguments that callers of
 * a widget panel section cannot choose.
 */
#include "widgets/framework/WidgetPanelSection.h"

namespace quayline {

WidgetPanelSection::WidgetPanelSection(std::optional<QString> header, bool borderless, QWidget* content,
                                       QWidget* parent)
    : PanelSection(defaultSpacingMetrics(), std::move(header), borderless, false, std::nullopt, nullptr, content,
                   parent) {}

} // namespace quayline
