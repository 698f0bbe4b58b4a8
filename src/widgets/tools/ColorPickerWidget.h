#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/tools/ColorPickerModel.h"

#include <functional>

namespace quayline {

// The "colorPicker" widget: the newest picked colour on its tile; a click picks a pixel of the screen, copies its
// text in the instance's format and records it; the panel shows the colour in every format and the recents.
class ColorPickerWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("colorPicker"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("eyedropper"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::utilities; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    bool fillsSlot() const override { return true; }
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // The instance's "format" option; hex for anything that names no format.
    static PickedColorFormat formatOf(const BuiltInWidgetContext& context);
};

// The screen's pixel pick, through the installed screen picker.
struct ColorPickerSampler {
    // Nothing when no picker is installed or another tool's pick is under way. A colour pick under way is replaced:
    // it ends as cancelled and this one begins, copying in its own format.
    static void start(PickedColorFormat format, std::function<void()> completion = {});
    // A pick's colour (none: cancelled or no sRGB colour): recorded, then its text copied, then `completion`.
    static void handleSelection(const std::optional<PickedColor>& color, PickedColorFormat format,
                                const std::function<void()>& completion);
};

} // namespace quayline
