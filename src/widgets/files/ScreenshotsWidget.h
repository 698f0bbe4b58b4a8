#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The "screenshots" widget: the newest screenshots on its face (style "recent"), whose click opens the newest, or
// the capture modes as buttons (style "capture"); its panel captures and shows the twelve newest. Main thread.
class ScreenshotsWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("screenshots"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("camera.viewfinder"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::files; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // The style stored, else "recent": anything but "capture" is "recent".
    static bool isCaptureStyle(const BuiltInWidgetContext& context);
    // Opens the newest screenshot with its default application; with none (or no folder), takes a selection.
    static void openLatestScreenshot();
};

} // namespace quayline
