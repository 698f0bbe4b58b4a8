/*
 * Connects the widget framework to the shared background sounds model. The widget keeps no state
 * of its own: the option comes from the context passed in, and the model is looked up with
 * shared() where it is needed. That lookup can give null, so the click, panel and tooltip paths
 * test it before use.
 */
#include "widgets/audio/BackgroundSoundsWidget.h"

#include "core/SafeLocalizedFormat.h"
#include "widgets/audio/BackgroundSoundsLiveView.h"
#include "widgets/audio/BackgroundSoundsModel.h"
#include "widgets/audio/BackgroundSoundsPanel.h"

#include <QCoreApplication>

namespace quayline {

namespace {

QString text(const char* source) {
    return QCoreApplication::translate("BackgroundSoundsWidget", source);
}

} // namespace

QString BackgroundSoundsWidget::name() const {
    return text("Background Sounds");
}

QStringList BackgroundSoundsWidget::keywords() const {
    return {text("white noise"), text("rain"), text("ocean"), text("focus"), text("ambient")};
}

std::vector<WidgetOptionDescriptor> BackgroundSoundsWidget::optionDescriptors() const {
    // "system" goes first and is also the default, so an untouched instance follows the current
    // sound. The option values are fixed words and only the titles pass through translation, so a
    // stored choice does not depend on the language.
    WidgetOptionDescriptor::Choice choice;
    choice.choices.push_back({QStringLiteral("system"), text("Current Sound")});
    for (BackgroundSound sound : backgroundSound::all)
        choice.choices.push_back({backgroundSound::optionValue(sound), backgroundSound::title(sound)});
    choice.default_ = QStringLiteral("system");
    return {{QStringLiteral("sound"),
             text("Sound"),
             std::move(choice),
             text("Turning sounds on from the dock switches to this sound."),
             {}}};
}

std::optional<BackgroundSound> BackgroundSoundsWidget::preferredSound(const BuiltInWidgetContext& context) {
    // A missing option and one that holds no string take the same path here, so callers need not
    // tell them apart.
    const std::optional<WidgetOptionValue> option = context.options.value(QStringLiteral("sound"));
    return backgroundSound::fromOptionValue(option ? option->stringValue().value_or(QString()) : QString());
}

std::unique_ptr<BuiltInWidgetFace> BackgroundSoundsWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<BackgroundSoundsLiveView>(context, BackgroundSoundsModel::shared());
}

BuiltInWidgetTap BackgroundSoundsWidget::tap(const BuiltInWidgetContext& context) const {
    BackgroundSoundsModel* model = BackgroundSoundsModel::shared();
    if (!model || !model->isAvailable()) return BuiltInWidgetTap::showPanel();
    const std::optional<BackgroundSound> preferred = preferredSound(context);
    // The action carries only the chosen sound and looks the model up again when it runs, because
    // the model may have been removed or replaced since the tap was described.
    return BuiltInWidgetTap::perform([preferred] {
        if (BackgroundSoundsModel* model = BackgroundSoundsModel::shared()) model->toggle(preferred);
    });
}

QWidget* BackgroundSoundsWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    BackgroundSoundsModel* model = BackgroundSoundsModel::shared();
    if (!model) return nullptr;
    return new BackgroundSoundsLivePanel(*model, preferredSound(context));
}

std::optional<QString> BackgroundSoundsWidget::tooltip(const BuiltInWidgetContext&) const {
    BackgroundSoundsModel* model = BackgroundSoundsModel::shared();
    // Without sounds to control there is no on or off state to report, so no tooltip is given.
    if (!model || !model->isAvailable()) return std::nullopt;
    // The system's own sound, not the preferred one.
    const QString title = model->sound() ? backgroundSound::title(*model->sound()) : text("Background Sounds");
    return SafeLocalizedFormat::format(model->isEnabled() ? "%@ is on" : "%@ is off", title);
}

} // namespace quayline
