#pragma once

#include "dock/cells/DockLiveWindowPreviewSource.h"
#include "services/window/WindowPreview.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class QHBoxLayout;

namespace paneforge {
class AppWindowState;
}

namespace quayline {

class PanelCoordinator;
class WindowThumbnailImage;

// One window's card in the preview panel: its picture and title; a click chooses the window.
class WindowPreviewCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int thumbnailWidth = 160;
    static constexpr int thumbnailHeight = 100;

    WindowPreviewCard(WindowPreview preview, std::function<void(qint64)> onSelected, QWidget* parent = nullptr);
    const WindowPreview& preview() const { return m_preview; }
    // The same window with a newer picture or title.
    void setPreview(WindowPreview preview);
    // As a click does.
    void select();
    // The picture as drawn: the window's image fitted into the thumbnail, scaled once per image.
    const QImage& thumbnail() const;
    const WindowThumbnailImage& picture() const { return *m_picture; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showPicture();

    WindowPreview m_preview;
    std::function<void(qint64)> m_onSelected;
    WindowThumbnailImage* m_picture = nullptr;
};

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
    void showPreviews(const QList<WindowPreview>& previews);

    DockLiveWindowPreviewSource m_source;
    QList<WindowPreview> m_previews;
    QHBoxLayout* m_cards = nullptr;
    QPointer<paneforge::AppWindowState> m_windows;
};

} // namespace quayline
