#pragma once

#include "panelhost/ChildPanelHost.h"
#include "panelhost/FloatingNSWindow.h"
#include "platform/Appearance.h"
#include "platform/OverlayLayer.h"

#include <QPointer>

#include <optional>

namespace quayline {

// The window of one child panel: a floating panel window like the host's own, stacked above the panel it opens
// from. Unlike its base it may take the keyboard, for a field in the child: it asks the host when the field asks
// (PanelKeyboardRequest) or the window is clicked.
class ChildPanelWindow : public FloatingNSWindow {
    Q_OBJECT
public:
    // Depth 0 opens beside the main panel, depth 1 beside the child at depth 0, and so on.
    ChildPanelWindow(platform::Platform& platform, int depth, ChildPanelHost& host, QWidget* parent = nullptr);
    ~ChildPanelWindow() override;

    bool canBecomeKeyWindow() const override { return true; }
    int depth() const { return m_depth; }

    // Light or dark; none follows the desktop.
    std::optional<platform::ColorScheme> appearance() const { return m_appearance; }
    void setAppearance(std::optional<platform::ColorScheme> appearance);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    ChildPanelHost& m_host;
    QPointer<platform::OverlayLayer> m_overlayLayer;
    int m_depth = 0;
    std::optional<platform::ColorScheme> m_appearance;
};

} // namespace quayline
