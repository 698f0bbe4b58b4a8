#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"

namespace quayline {

struct MicMuteSnapshot;

// The "micMute" widget: the default microphone's state on a tile, muted or unmuted with a click; its panel adds
// the level and the input volume. Every instance shares MicMuteModel::shared().
class MicMuteWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("micMute"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("mic.slash"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::media; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    static QString tooltipText(const MicMuteSnapshot& snapshot);
};

} // namespace quayline
