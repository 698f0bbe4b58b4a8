#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The clock's "Flip" style ("flipClock"): hours and minutes, and seconds in a long slot, on split-flap cards.
class FlipClockWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("flipClock"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("clock.badge"); }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
};

} // namespace quayline
