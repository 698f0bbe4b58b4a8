#pragma once

#include "model/PreviewConfiguration.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace quayline {

class DockNavController;
class QuaylineService;

// Runs a window action chosen on a preview card (a button, a bound key, a scroll gesture or a middle click):
// placeholders of windowless apps are quit directly, real windows go to the window service, and closes and
// quits decide afterwards whether the panel stays. Main thread. The work it starts captures what it needs, so
// it may outlive the panel; its dismiss and refresh calls go to the host's closures.
class PreviewCardActions {
public:
    struct Inputs {
        PreviewConfiguration configuration;
        QPointer<QuaylineService> quaylineService;
        QPointer<DockNavController> navController;
        std::optional<int> keyboardIndex;
        // The previews the panel shows now, without those removed here.
        std::function<QList<WindowPreview>()> visiblePreviews;
        // Re-reads the host's previews after a close or quit; unset when the host follows window events only.
        std::function<QList<WindowPreview>()> onRefreshPreviews;
        std::function<void(qint64 windowId)> onWindowSelected;
        std::function<void()> onDismiss;
        std::function<void()> onPeekHidden;
        // Cards just taken away by a close or quit, for the panel to drop at once.
        std::function<void(const QSet<QString>& ids)> onPreviewsRemoved;
    };

    explicit PreviewCardActions(Inputs inputs);

    // The previews are taken as copies: a card's or row's own preview goes with it when the action removes it.
    void performCardAction(PreviewAction action, WindowPreview preview);
    // Only a middle-click action of quit acts on a card: it closes the window or quits a windowless app.
    void handleCardMiddleClick(WindowPreview preview);
    void quitCardApplication(WindowPreview preview, bool force);
    void closeCardWindow(WindowPreview preview);

    const QSet<QString>& locallyRemovedPreviewIds() const { return m_locallyRemoved; }

private:
    // What the work started by one action keeps of the panel.
    struct Context {
        qint64 windowId = 0;
        QPointer<QuaylineService> service;
        QList<WindowPreview> visiblePreviews;
        bool dismissAfterAction = true;
        QPointer<DockNavController> navController;
        std::optional<int> keyboardIndex;
        std::function<QList<WindowPreview>()> onRefreshPreviews;
        std::function<void()> onDismiss;
    };

    Context capture(qint64 windowId) const;
    static bool navigationOwnsPanel(const QPointer<DockNavController>& navigation, std::optional<int> keyboardIndex);
    static void refreshOrDismiss(const Context& context);
    static void finishAfterQuit(const Context& context, bool keepsOpen, const QString& bundleId);
    void startClose(const Context& context);
    void removeCardsLocally(PreviewAction action, const WindowPreview& preview);
    void markPreviewsRemoved(const QSet<QString>& ids);
    QList<WindowPreview> visiblePreviews() const;

    Inputs m_inputs;
    QSet<QString> m_locallyRemoved;
};

} // namespace quayline
