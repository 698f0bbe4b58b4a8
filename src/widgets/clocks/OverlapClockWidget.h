#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The clock's "Overlap" style ("overlapClock"): the hour and the minutes in heavy digits, one over the other.
class OverlapClockWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("overlapClock"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("textformat.123"); }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
};

} // namespace quayline
