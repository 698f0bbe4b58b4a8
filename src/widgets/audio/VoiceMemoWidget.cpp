/*
 * Connects the shared voice memo model to the widget framework: the tile, the click, the panel and
 * the tooltip each fetch the model through VoiceMemoModel::shared() when they are asked for. That
 * pointer can be null, so the click, the panel and the tooltip test it before they use it.
 */
#include "widgets/audio/VoiceMemoWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SharedFormatting.h"
#include "widgets/audio/VoiceMemoLiveView.h"
#include "widgets/audio/VoiceMemoModel.h"
#include "widgets/audio/VoiceMemoPanel.h"

#include <QCoreApplication>

namespace quayline {

QString VoiceMemoWidget::name() const {
    //: Widget name
    return QCoreApplication::translate("VoiceMemoWidget", "Voice Memo");
}

QStringList VoiceMemoWidget::keywords() const {
    //: Widget search keyword
    return {QCoreApplication::translate("VoiceMemoWidget", "record"),
            //: Widget search keyword
            QCoreApplication::translate("VoiceMemoWidget", "recorder"),
            //: Widget search keyword
            QCoreApplication::translate("VoiceMemoWidget", "audio"),
            //: Widget search keyword
            QCoreApplication::translate("VoiceMemoWidget", "dictation")};
}

std::unique_ptr<BuiltInWidgetFace> VoiceMemoWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<VoiceMemoLiveView>(context, VoiceMemoModel::shared());
}

BuiltInWidgetTap VoiceMemoWidget::tap(const BuiltInWidgetContext&) const {
    // The model is looked up when the click is performed, not captured here, so the action holds
    // no pointer that could outlive it. Without a model the click does nothing.
    return BuiltInWidgetTap::perform([] {
        if (VoiceMemoModel* model = VoiceMemoModel::shared()) model->toggleRecording();
    });
}

// Returns null when there is no model. The panel is created without a parent, so the caller has to
// take ownership; the dismiss callback is not used.
QWidget* VoiceMemoWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    VoiceMemoModel* model = VoiceMemoModel::shared();
    if (!model) return nullptr;
    return new VoiceMemoLivePanel(*model, context.services);
}

QString VoiceMemoWidget::tooltipText(const VoiceMemoSnapshot& snapshot) {
    // Only the recording text carries the elapsed time, taken from the snapshot passed in, so it
    // is as current as that snapshot.
    if (snapshot.isRecording)
        return SafeLocalizedFormat::format("Recording %@", formatDurationSeconds(snapshot.elapsed, true));
    //: Voice memo tooltip
    return QCoreApplication::translate("VoiceMemoWidget", "Click to record a voice memo");
}

std::optional<QString> VoiceMemoWidget::tooltip(const BuiltInWidgetContext&) const {
    VoiceMemoModel* model = VoiceMemoModel::shared();
    if (!model) return std::nullopt;
    return tooltipText(model->snapshot());
}

} // namespace quayline
