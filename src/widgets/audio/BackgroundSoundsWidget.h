#pragma once

#include "widgets/audio/BackgroundSound.h"
#include "widgets/framework/BuiltInWidgetModule.h"

#include <optional>

namespace quayline {

class BackgroundSoundsModel;

// The "backgroundSounds" widget: the system's background sounds on a tile, turned on (with the instance's
// preferred sound) or off with a click; its panel adds the volume and the nine sounds. Every instance shares
// BackgroundSoundsModel::shared(). Where the sounds cannot be driven a click opens the panel, which says so.
class BackgroundSoundsWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("backgroundSounds"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("ear"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::media; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // The instance's "sound" option as a sound: none for "system", a word that names no sound, or no string.
    static std::optional<BackgroundSound> preferredSound(const BuiltInWidgetContext& context);
};

} // namespace quayline
