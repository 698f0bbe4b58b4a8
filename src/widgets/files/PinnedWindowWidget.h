#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The "pinnedWindow" widget: a window of another application kept in view. A click brings it to the front (or
// opens the panel while nothing is pinned); the panel pins another or unpins. Main thread.
class PinnedWindowWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("pinnedWindow"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("pin.square"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::files; }
    QStringList keywords() const override;
    bool fillsSlot() const override { return true; }
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
};

} // namespace quayline
