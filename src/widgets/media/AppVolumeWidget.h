#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

// The "appVolume" widget: its tile shows the system output level and the apps whose volume is changed or that
// play; its panel is the per-app volume mixer. Every instance shares AppVolumeModel::shared().
class AppVolumeWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("appVolume"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("slider.vertical.3"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::media; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // The percent of the system volume, "on" the output device's name when it has one; mute is not shown.
    static QString tooltipText(double systemVolume, const std::optional<QString>& outputName);
};

} // namespace quayline
