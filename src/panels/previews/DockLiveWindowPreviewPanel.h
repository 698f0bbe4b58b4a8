#pragma once

#include "dock/cells/DockLiveWindowPreviewSource.h"
#include "panels/previews/WindowPreviewCard.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;
class QHBoxLayout;

namespace paneforge {
class AppWindowState;
}

namespace quayline {

class PanelCoordinator;
class PreviewCardActions;
class PreviewCardPanelState;

// The live window previews of an app icon: the app's name over a row of cards, one per window, following the
// app's windows while it is shown. Reports changed previews to the icon, which may close the panel.
class DockLiveWindowPreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit DockLiveWindowPreviewPanel(DockLiveWindowPreviewSource source, QWidget* parent = nullptr);
    ~DockLiveWindowPreviewPanel() override;

    const DockLiveWindowPreviewSource& source() const { return m_source; }
    const QList<WindowPreview>& previews() const { return m_previews; }
    QList<WindowPreviewCard*> cards() const;

    // Reads the app's previews again. A change is reported to the icon; new pictures and titles reach the cards
    // they belong to, and only a change of the windows themselves asks for the panel to be placed again.
    void refresh();

    // Registers the panel's content with the host under DockLiveWindowPreviewSource::panelKind.
    static void registerWith(PanelCoordinator& host);

private:
    QList<WindowPreview> readPreviews() const;
    // Card buttons and middle clicks run window actions.
    void installActions();
    void showPreviews(const QList<WindowPreview>& previews);

    DockLiveWindowPreviewSource m_source;
    void readKeyboardSelection();

    QList<WindowPreview> m_previews;
    std::shared_ptr<PreviewCardPanelState> m_cardPanel;
    std::unique_ptr<PreviewCardActions> m_actions;
    QHBoxLayout* m_cards = nullptr;
    QPointer<paneforge::AppWindowState> m_windows;
};

} // namespace quayline
