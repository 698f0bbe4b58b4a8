#pragma once

#include "dock/cells/DockLiveWindowPreviewSource.h"
#include "panels/previews/LiveWindowPreviewReader.h"
#include "panels/previews/WindowPreviewCard.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QTimer;

namespace paneforge {
class AppWindowState;
}

namespace quayline {

class PanelCoordinator;
class WindowPreviewPanelContent;

// The preview panel of a dock icon: the shared panel content in a strip with the app header, for the dock's
// context, following the app's windows while it is shown. Tells the icon when the windows change, closes the panel
// when the last one goes unless the icon keeps it, and asks for a picture of each card that comes on screen
// without one.
class DockLiveWindowPreviewPanel : public QWidget {
    Q_OBJECT
public:
    explicit DockLiveWindowPreviewPanel(DockLiveWindowPreviewSource source, QWidget* parent = nullptr);
    ~DockLiveWindowPreviewPanel() override;

    const DockLiveWindowPreviewSource& source() const { return m_source; }
    const QList<WindowPreview>& previews() const { return m_previews; }
    WindowPreviewPanelContent* content() const { return m_content; }
    QList<WindowPreviewCard*> cards() const;

    // Reads the app's previews again, as the window package changes them. Only a change of the windows (not of
    // their pictures or titles) is reported to the icon, which may keep a panel without windows open.
    void refresh();
    // The panel's refresh after a window action: the previews read now, also reported to the icon.
    QList<WindowPreview> refreshPreviews();

    // Registers the panel's content with the host under DockLiveWindowPreviewSource::panelKind.
    static void registerWith(PanelCoordinator& host);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    LiveWindowPreviewReader reader() const;
    // The app's previews, each window that had a picture keeping it while the package has none.
    QList<WindowPreview> readKeepingPictures();
    void refreshStalePictures();
    void requestCapture(qint64 windowId);

    DockLiveWindowPreviewSource m_source;
    QList<WindowPreview> m_previews;
    WindowPreviewPanelContent* m_content = nullptr;
    QPointer<paneforge::AppWindowState> m_windows;
    QTimer* m_pictureRefresh = nullptr;
    bool m_appeared = false;
};

} // namespace quayline
