/*
 * Describes the wallpaper widget to the picker and builds what it needs when placed: a live face,
 * a tap action and a panel. Each is made from the context passed in, so these methods keep no
 * state in the module. The tap gets the next picture from a store looked up by widget instance.
 */
#include "widgets/files/WallpaperWidget.h"

#include "widgets/files/WallpaperViews.h"
#include "widgets/files/FilesWidgetTexts.h"

#include <QCoreApplication>

namespace quayline {

namespace {

} // namespace

QString WallpaperWidget::name() const {
    //: Widget name
    return wallpaperText("Wallpaper");
}

QStringList WallpaperWidget::keywords() const {
    //: Widget search keyword
    return {wallpaperText("desktop picture"), wallpaperText("background"), wallpaperText("shuffle")};
}

std::vector<WidgetOptionDescriptor> WallpaperWidget::optionDescriptors() const {
    //: The wallpaper widget's options
    return {{QStringLiteral("folder"), wallpaperText("Folder"), WidgetOptionDescriptor::Folder{QString()},
             wallpaperText("Uses the desktop's own backgrounds when no folder is chosen."), {}},
            {QStringLiteral("shuffle"), wallpaperText("Shuffle"), WidgetOptionDescriptor::Toggle{false}, std::nullopt, {}}};
}

std::unique_ptr<BuiltInWidgetFace> WallpaperWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<WallpaperLiveDockView>(context);
}

BuiltInWidgetTap WallpaperWidget::tap(const BuiltInWidgetContext& context) const {
    const WallpaperOptions options = WallpaperOptions::of(context);
    // The lambda holds copies of the id and the options, so it doesn't depend on the context still
    // existing when it runs. The store is read inside it, so a click applies the picture stored at
    // that moment, not the one stored when the tap was made.
    return BuiltInWidgetTap::perform([instance = context.instanceId, options] {
        const std::optional<QString> upNext =
            WallpaperModel::UpNextStore::store(instance, QStringLiteral("upNext"), std::nullopt)->value();
        WallpaperModel::applyNext(options.folder, options.shuffle, upNext);
    });
}

// The panel is returned without a parent, so the receiver has to take ownership of it.
QWidget* WallpaperWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new WallpaperLivePanel(context);
}

std::optional<QString> WallpaperWidget::tooltip(const BuiltInWidgetContext& context) const {
    //: The wallpaper widget's tooltip
    if (WallpaperOptions::of(context).shuffle) return wallpaperText("Random wallpaper");
    //: The wallpaper widget's tooltip
    return wallpaperText("Next wallpaper");
}

} // namespace quayline
