/*
 * Presents the app volume mixer to the widget framework and builds its dock face and panel on
 * request. The face, the panel and the tooltip each look up the one shared model when called, so
 * nothing is held here between calls. That lookup can give null: the panel and the tooltip then
 * return nothing, while the dock face is built all the same with the pointer it was given.
 */
#include "widgets/media/AppVolumeWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "widgets/media/AppVolumeLivePanel.h"
#include "widgets/media/AppVolumeLiveView.h"
#include "widgets/media/AppVolumeModel.h"

#include <QCoreApplication>

namespace quayline {

QString AppVolumeWidget::name() const {
    return QCoreApplication::translate("AppVolumeWidget", "App Volume");
}

QStringList AppVolumeWidget::keywords() const {
    return {QCoreApplication::translate("AppVolumeWidget", "mixer"),
            QCoreApplication::translate("AppVolumeWidget", "volume"),
            QCoreApplication::translate("AppVolumeWidget", "sound"),
            QCoreApplication::translate("AppVolumeWidget", "per app")};
}

// Both switches start off. The percent in the first title is formatted from 1.0 and put in for the
// placeholder, not written into the text.
std::vector<WidgetOptionDescriptor> AppVolumeWidget::optionDescriptors() const {
    return {
        {QStringLiteral("allowBoost"),
         SafeLocalizedFormat::format("Allow Boost Above %@", formatPercent(1.0)),
         WidgetOptionDescriptor::Toggle{false},
         std::nullopt,
         {}},
        {QStringLiteral("showOnlyPlaying"),
         QCoreApplication::translate("AppVolumeWidget", "Only List Apps Playing Now"),
         WidgetOptionDescriptor::Toggle{false},
         std::nullopt,
         {}},
    };
}

std::unique_ptr<BuiltInWidgetFace> AppVolumeWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<AppVolumeLiveView>(context, AppVolumeModel::shared());
}

QWidget* AppVolumeWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    AppVolumeModel* model = AppVolumeModel::shared();
    if (!model) return nullptr;
    return new AppVolumeLivePanel(context, *model);
}

// An empty device name counts as no name, so the text never ends in a dangling "on"; with the name
// "Speakers" it reads as the percent followed by "on Speakers".
QString AppVolumeWidget::tooltipText(double systemVolume, const std::optional<QString>& outputName) {
    const QString percent = formatPercent(systemVolume);
    if (!outputName || outputName->isEmpty()) return percent;
    return SafeLocalizedFormat::format("%@ on %@", percent, *outputName);
}

std::optional<QString> AppVolumeWidget::tooltip(const BuiltInWidgetContext&) const {
    const AppVolumeModel* model = AppVolumeModel::shared();
    if (!model) return std::nullopt;
    return tooltipText(model->systemVolume(), model->outputDeviceName());
}

} // namespace quayline
