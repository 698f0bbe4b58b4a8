#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class PanelMouseTrackingNSView;
class PanelTrackingHost;

// The frame around every panel's content: it dismisses the panel once the pointer has left the panel, its anchor
// and its child panels for the setting `panelDismissDelay`, so that the pointer can cross from the anchor to the
// panel. An invisible tracking view lies behind the content, at its size, and polls while the panel shows.
class DismissalContainer : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::optional<QRectF> anchorRect;           // screen coordinates, bottom-left origin
        std::function<bool()> isAnchorStillHovered; // empty: the anchor counts as left
        std::function<void()> onDismiss;
        bool retainOriginalFrame = false;
    };

    // The content is built by the caller and taken at once.
    DismissalContainer(platform::Platform& platform, Inputs inputs, QWidget* content, QWidget* parent = nullptr);
    ~DismissalContainer() override;

    const Inputs& inputs() const { return m_inputs; }
    // New values reach the tracking view without restarting it.
    void setInputs(Inputs inputs);
    QWidget* content() const { return m_content; }
    PanelMouseTrackingNSView* tracker() const { return m_tracker; }
    // The host whose state the tracking reads; without one the container's own window is the panel.
    void setTrackingHost(PanelTrackingHost* host);

    // The anchor's hover may have changed: checks now instead of at the next poll.
    void anchorHoverChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Inputs m_inputs;
    QPointer<QWidget> m_content;
    PanelMouseTrackingNSView* m_tracker = nullptr;
};

} // namespace quayline
