#pragma once

#include "kit/WidgetLayout.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/system/StorageSampler.h"

#include <QPalette>

class QPainter;

namespace quayline {

// The storage face: each volume a ring or a bar of the share in use, with its free space, arranged by the slot.
struct StorageWidgetView {
    enum class Arrangement { empty, ringColumn, textRows, ringPair, tallSingle, squareSingle, wideSingle };

    std::vector<SystemVolume> volumes;
    bool isLoading = false;
    WidgetLayout layout;

    Arrangement arrangement() const;
    // How many volumes the arrangement draws.
    std::size_t shownCount() const;
    // Whether painting `other` draws what this draws: the shown volumes' names, sizes as written, tints and rings
    // (to a 2048th of a turn).
    bool drawsSameAs(const StorageWidgetView& other) const;
    void paint(QPainter& painter, const QPalette& palette) const;

    static double usedFraction(const SystemVolume& volume);
};

// The "storage" widget: the free space of the startup disk, or of every volume the desktop shows, refreshed each
// minute while seen and whenever a volume comes or goes; its panel lists every volume.
class StorageWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("storage"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("internaldrive"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::system; }
    QStringList keywords() const override;
    std::vector<WidgetOptionDescriptor> optionDescriptors() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    BuiltInWidgetTap tap(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    // The "volume" option is exactly "all".
    static bool showsAllVolumes(const WidgetOptionValues& options);
    // The face's volumes: all of them when asked for and listed, else the startup volume alone.
    static std::vector<SystemVolume> shownVolumes(const StorageSampler& sampler, bool all);
    // "Work: 120 GB of 512 GB available"
    static QString tooltipText(const SystemVolume& startup);
};

} // namespace quayline
