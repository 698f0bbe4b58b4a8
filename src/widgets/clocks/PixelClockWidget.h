#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The clock's "Pixel" style ("pixelClock"): the time on a dot-matrix LED panel in a colour of the user's choice.
class PixelClockWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("pixelClock"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("square.grid.3x3.fill"); }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    bool fillsSlot() const override { return true; }
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
};

} // namespace quayline
