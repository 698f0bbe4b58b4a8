/*
 * Ties the widget framework to the one model that all instances share. The face, the tap, the
 * panel and the tooltip each fetch it from MicMuteModel::shared() when they are called, and this
 * class keeps no state of its own. The last three check for null, so without a model a tap does
 * nothing and there is no panel and no tooltip.
 */
#include "widgets/audio/MicMuteWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "widgets/audio/MicMuteLiveView.h"
#include "widgets/audio/MicMuteModel.h"
#include "widgets/audio/MicMuteLivePanel.h"

#include <QCoreApplication>

namespace quayline {

QString MicMuteWidget::name() const {
    return QCoreApplication::translate("MicMuteWidget", "Microphone Mute");
}

QStringList MicMuteWidget::keywords() const {
    return {QCoreApplication::translate("MicMuteWidget", "microphone"),
            QCoreApplication::translate("MicMuteWidget", "mute"), QCoreApplication::translate("MicMuteWidget", "input"),
            QCoreApplication::translate("MicMuteWidget", "call")};
}

std::vector<WidgetOptionDescriptor> MicMuteWidget::optionDescriptors() const {
    return {{QStringLiteral("showLevel"),
             QCoreApplication::translate("MicMuteWidget", "Show Live Level"),
             WidgetOptionDescriptor::Toggle{false},
             QCoreApplication::translate("MicMuteWidget",
                                         "Shows the input level in wider slots. Needs microphone access and keeps the "
                                         "microphone indicator on while the dock is visible."),
             {}}};
}

std::unique_ptr<BuiltInWidgetFace> MicMuteWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<MicMuteLiveView>(context, MicMuteModel::shared());
}

BuiltInWidgetTap MicMuteWidget::tap(const BuiltInWidgetContext&) const {
    // The model is looked up when the tap runs, not captured when the tap is made, so the closure
    // holds no pointer that could go stale.
    return BuiltInWidgetTap::perform([] {
        if (MicMuteModel* model = MicMuteModel::shared()) model->toggle();
    });
}

QWidget* MicMuteWidget::panelView(const BuiltInWidgetContext&, std::function<void()>) const {
    MicMuteModel* model = MicMuteModel::shared();
    if (!model) return nullptr;
    // The panel is created without a parent, so the caller has to take ownership of it.
    return new MicMuteLivePanel(*model);
}

// Puts the full device name in place of %@, not the short form of the face: "USB Microphone is
// muted".
QString MicMuteWidget::tooltipText(const MicMuteSnapshot& snapshot) {
    if (!snapshot.hasDevice) return QCoreApplication::translate("MicMuteWidget", "No Microphone");
    return SafeLocalizedFormat::format(snapshot.isMuted ? "%@ is muted" : "%@ is live", snapshot.deviceName);
}

std::optional<QString> MicMuteWidget::tooltip(const BuiltInWidgetContext&) const {
    MicMuteModel* model = MicMuteModel::shared();
    if (!model) return std::nullopt;
    // Without a view the model may not have read the device yet.
    if (model->attachments() == 0) model->refreshDevice();
    return tooltipText(model->snapshot());
}

} // namespace quayline
