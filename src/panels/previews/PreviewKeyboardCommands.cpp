/*
 * Ties a preview panel's key bindings to the shared keyboard router and resolves the card a bound
 * key acts on. Registering first cancels what was there, then copies the inputs into a pipeline
 * owned by the router's handler, which looks up the target through keyboardActionTarget and passes
 * it to the card action path. Bound keys are also set as intercepted under this object's address,
 * so a cancel withdraws both the handler and those keys.
 */
#include "panels/previews/PreviewKeyboardCommands.h"

#include "dock/bar/DockNavController.h"
#include "dock/bar/PanelKeyboardCommandPipeline.h"

namespace quayline {

PreviewKeyboardCommands::~PreviewKeyboardCommands() {
    cancel();
}

void PreviewKeyboardCommands::cancel() {
    // The cancelled registration is kept, since keyRegistration() still hands it out; the check
    // keeps a second cancel, such as the destructor's, from cancelling it again.
    if (m_registration && !m_registration->isCancelled()) m_registration->cancel();
    if (m_interceptingRouter) m_interceptingRouter->setInterceptedKeys(this, {});
    m_interceptingRouter = nullptr;
}

std::optional<WindowPreview>
PreviewKeyboardCommands::keyboardActionTarget(const QList<WindowPreview>& visiblePreviews,
                                              std::optional<qint64> selectedWindowId,
                                              const DockNavController* navController, std::optional<int> keyboardIndex,
                                              const std::optional<QString>& keyHoveredPreviewId) {
    if (visiblePreviews.isEmpty()) return std::nullopt;
    // A selected id that matches no visible card does not end the search: the rules below still
    // get their turn.
    if (selectedWindowId)
        for (const WindowPreview& preview : visiblePreviews)
            if (preview.windowId == *selectedWindowId) return preview;
    // With a popover request and a keyboard index of 3 and a selected window index of 1, the
    // second card is taken. An index of -1, or one past the end, falls through to the key-hovered
    // card.
    if (navController && keyboardIndex && navController->popoverRequestIndex() == keyboardIndex) {
        const int index = navController->selectedWindowIndex();
        if (index >= 0 && index < visiblePreviews.size()) return visiblePreviews[index];
    }
    if (!keyHoveredPreviewId) return std::nullopt;
    for (const WindowPreview& preview : visiblePreviews)
        if (preview.id == *keyHoveredPreviewId) return preview;
    return std::nullopt;
}

void PreviewKeyboardCommands::registerKeyboardCommands(Inputs inputs) {
    cancel();
    KeyboardInputRouter* router = inputs.keyboardInputRouter;
    if (!router) return;
    PanelKeyboardCommandPipeline<WindowPreview> pipeline{
        .previewKeyboardConfig = WindowPreviewKeyboardConfig::current(inputs.context),
        .previewActionTarget =
            [previews = inputs.visiblePreviews, selected = inputs.selectedWindowId, navigation = inputs.navController,
             index = inputs.keyboardIndex, hovered = inputs.keyHoveredPreviewId] {
                return keyboardActionTarget(previews, selected, navigation.data(), index,
                                            hovered ? hovered->value : std::nullopt);
            },
        .performPreviewAction =
            [perform = inputs.performCardAction](PreviewAction action, const WindowPreview& preview) {
                if (perform) perform(action, preview);
            },
        .fallbackHandler = [](const platform::KeyTapEvent&) { return false; },
    };
    // Where the desktop only lets the tap watch keys, a bound key would also reach the focused application.
    QList<platform::KeyChord> chords;
    // With either setting off the list stays empty, so no key is intercepted, though the handler
    // is registered all the same.
    if (pipeline.previewKeyboardConfig.shortcutsEnabled && pipeline.previewKeyboardConfig.previewsEnabled)
        for (const PreviewKeyboardActionBinding& binding : pipeline.previewKeyboardConfig.actionBindings)
            chords.append({binding.keyCode, 0});
    m_registration = router->registerHandler(
        KeyboardInputRouter::Priority::panel, true,
        [pipeline = std::move(pipeline)](const platform::KeyTapEvent& event) { return pipeline.handle(event); });
    if (!chords.isEmpty()) {
        router->setInterceptedKeys(this, chords);
        m_interceptingRouter = router;
    }
}

} // namespace quayline
