#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The "wallpaper" widget: the desktop picture on its face, a click sets the next picture of a folder (in name order
// or at random); its panel picks any of them. Main thread.
class WallpaperWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("wallpaper"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("photo.artframe"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::files; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    bool fillsSlot() const override { return true; }
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;
};

} // namespace quayline
