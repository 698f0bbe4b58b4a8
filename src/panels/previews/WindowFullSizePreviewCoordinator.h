#pragma once

#include "paneforge/tracking/CapturedWindow.h"
#include "panelhost/FloatingNSWindow.h"
#include "panels/previews/WindowFullSizePreviewContent.h"
#include "platform/Displays.h"
#include "platform/Scheduler.h"
#include "services/window/WindowPreview.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {
class Accessibility;
class Platform;
} // namespace platform

namespace quayline {

// The full-size peek of the dock's preview panel: after the pointer has rested on a card for the delay, the
// window's picture in a window of its own laid exactly over the window (above every other window, below the dock,
// taking no pointer input), with the preview panel faded to a quarter while it shows. One per process, owned by
// the service container and reached through shared(). Main thread.
class WindowFullSizePreviewCoordinator : public QObject {
    Q_OBJECT
public:
    static constexpr double dimmedPanelAlpha = 0.25;

    explicit WindowFullSizePreviewCoordinator(platform::Platform& platform, QObject* parent = nullptr);
    ~WindowFullSizePreviewCoordinator() override;

    static WindowFullSizePreviewCoordinator* shared();
    static void setShared(WindowFullSizePreviewCoordinator* instance);

    // Asks for a peek of the preview after `delaySeconds`; a later show or a hide before then supersedes it. A
    // peek already shown stays meanwhile. A windowless placeholder only hides.
    void show(const WindowPreview& preview, bool dimsSourcePanel, double delaySeconds);
    // Drops a pending peek, removes the shown one and gives the panel its opacity back. Safe at any time.
    void hide();

    // State, for the content and tests.
    FloatingNSWindow* panel() const { return m_panel; }
    WindowFullSizePreviewContent* hostingController() const { return m_hostingController; }
    bool didDimSourcePanel() const { return m_didDimSourcePanel; }
    bool dimsSourcePanel() const { return m_dimsSourcePanel; }
    bool isPending() const { return m_pendingTask.has_value(); }
    const std::optional<QString>& activePreviewID() const { return m_activePreviewID; }

    // Where the peek goes (screen coordinates, bottom-left origin): the window's Accessibility position and size,
    // else the package's bounds, narrowed to the window's own area, which is all its picture shows. None when
    // neither gives a frame with width and height.
    static std::optional<QRectF> peekFrame(platform::Platform& platform, const paneforge::CapturedWindow& window);
    // The screen of the display id, else the screen under the pointer, else the main screen.
    static std::optional<platform::DisplayInfo> peekScreen(const platform::Displays& displays,
                                                           std::optional<std::uint32_t> displayID);
    // One geometry attribute of an element, only when it reads as that kind of value.
    template <typename T>
    static std::optional<T> axValue(platform::Accessibility& accessibility,
                                    const platform::AccessibilityElement& element, const QString& attribute);

private:
    void present(const paneforge::CapturedWindow& window, std::optional<QImage> fallback);
    void fadeSourcePanel(double alpha);

    platform::Platform& m_platform;
    QPointer<FloatingNSWindow> m_panel;
    QPointer<WindowFullSizePreviewContent> m_hostingController;
    bool m_didDimSourcePanel = false;
    bool m_dimsSourcePanel = false;
    std::optional<platform::Scheduler::Token> m_pendingTask;
    // Each request's number: a cancelled one finds another number here once its look-up returns.
    std::uint64_t m_taskSerial = 0;
    std::optional<QString> m_activePreviewID;
};

} // namespace quayline
