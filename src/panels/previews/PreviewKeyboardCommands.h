#pragma once

#include "core/MutableBox.h"
#include "dock/bar/KeyboardInputRouter.h"
#include "model/WindowPreviewKeyboardConfig.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quayline {

class DockNavController;

// A preview panel's keys: while the panel is on screen, a key bound to a window action
// ("previewKeyboardActionBindings") runs that action on the selected card, else on the card under the pointer.
// Every other key, and a bound key with no card to act on, goes on to the router's other handlers. Main thread.
class PreviewKeyboardCommands {
public:
    struct Inputs {
        // None (the switcher and Reride): the panel takes no keys.
        QPointer<KeyboardInputRouter> keyboardInputRouter;
        PreviewContext context = PreviewContext::dockPreview;
        QList<WindowPreview> visiblePreviews;
        std::optional<qint64> selectedWindowId;
        QPointer<DockNavController> navController;
        std::optional<int> keyboardIndex;
        // The panel's box itself: hover changes after registering are seen.
        std::shared_ptr<MutableBox<std::optional<QString>>> keyHoveredPreviewId;
        // The card action path (PreviewCardActions::performCardAction).
        std::function<void(PreviewAction action, const WindowPreview& preview)> performCardAction;
    };

    PreviewKeyboardCommands() = default;
    ~PreviewKeyboardCommands();
    PreviewKeyboardCommands(const PreviewKeyboardCommands&) = delete;
    PreviewKeyboardCommands& operator=(const PreviewKeyboardCommands&) = delete;

    // On appear and whenever the visible window ids change: the previous registration is cancelled, and a new
    // one made over these values when there is a router. The keyboard settings are read now.
    void registerKeyboardCommands(Inputs inputs);
    // On disappear.
    void cancel();

    // The last registration, cancelled or not; none before the first.
    const KeyboardInputRouter::Registration* keyRegistration() const { return m_registration.get(); }

    // The card a bound key acts on: the host's selected window, else the dock navigation's selection when the
    // navigation opened this panel, else the key-hovered card.
    static std::optional<WindowPreview> keyboardActionTarget(const QList<WindowPreview>& visiblePreviews,
                                                             std::optional<qint64> selectedWindowId,
                                                             const DockNavController* navController,
                                                             std::optional<int> keyboardIndex,
                                                             const std::optional<QString>& keyHoveredPreviewId);

private:
    std::unique_ptr<KeyboardInputRouter::Registration> m_registration;
    QPointer<KeyboardInputRouter> m_interceptingRouter;
};

} // namespace quayline
