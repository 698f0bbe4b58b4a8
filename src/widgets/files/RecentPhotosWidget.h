#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The "recentPhotos" widget: the newest pictures of the Pictures folder on its face and twelve in its panel; a
// click opens the folder in the file manager. No options, no state. Main thread.
class RecentPhotosWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("recentPhotos"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("photo.on.rectangle"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::files; }
    QStringList keywords() const override;
    bool fillsSlot() const override { return true; }
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext&) const override { return std::nullopt; }
};

} // namespace quayline
