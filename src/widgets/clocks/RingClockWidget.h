#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The clock's "Rings" style ("ringClock"): the time as concentric progress rings, with a readout in a long slot.
class RingClockWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("ringClock"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("circle.circle"); }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
};

} // namespace quayline
