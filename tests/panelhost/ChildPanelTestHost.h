#pragma once

#include "panelhost/ChildPanelHost.h"
#include "panelhost/FloatingNSWindow.h"
#include "panelhost/PanelPlacement.h"
#include "platform/OverlayLayer.h"
#include "platform/Platform.h"

#include <functional>
#include <map>
#include <memory>

namespace quayline::test {

// The backing window of a child: once the child has a frame it takes it, right below the child's window.
class ChildPanelTestBacking : public ChildPanelBacking {
public:
    explicit ChildPanelTestBacking(platform::Platform& platform)
        : m_platform(platform)
        , m_window(std::make_unique<FloatingNSWindow>(platform, QRectF())) {
        m_window->setCoversFullScreen(true);
    }
    FloatingNSWindow* backgroundWindow() const override { return m_window.get(); }
    void follow(FloatingNSWindow& panel, const QRectF& frame) override {
        if (frame.width() < 1 || frame.height() < 1) return;
        m_window->setFrame(frame, true);
        m_window->orderFrontRegardless();
        m_platform.overlayLayer().stackBelow(platform::WindowId(m_window->winId()), platform::WindowId(panel.winId()));
    }
    void setColorScheme(std::optional<platform::ColorScheme> scheme) override { colorScheme = scheme; }
    void orderOut() override { m_window->orderOut(); }
    std::optional<platform::ColorScheme> colorScheme;

private:
    platform::Platform& m_platform;
    std::unique_ptr<FloatingNSWindow> m_window;
};

// A panel host as the child panels see it: a bottom dock's panel on one screen. The content goes into the child's
// window unwrapped; a test reports its sizes as the wrapper would.
class ChildPanelTestHost : public ChildPanelHost {
public:
    ChildPanelTestHost(platform::Platform& platform, platform::DisplayInfo display)
        : screen(std::move(display))
        , m_platform(platform) {}
    std::optional<platform::DisplayInfo> currentScreen() const override {
        return hasScreen ? std::optional(screen) : std::nullopt;
    }
    DockPosition currentAnchorPosition() const override { return side; }
    QRectF panelWindowFrame() const override { return panelFrame; }
    QRectF childPanelArea(const platform::DisplayInfo& s, const QRectF& frame) const override {
        return quayline::childPanelArea({.anchorPosition = side, .screen = s}, frame);
    }
    QSizeF maxPanelSize(const platform::DisplayInfo&) const override { return {984, 400}; }
    paneforge::WindowOverlaySpace* overlaySpace() const override { return nullptr; }
    std::optional<platform::ColorScheme> appearance() const override { return look; }
    QWidget* wrapChildContent(QWidget* content, const ChildPanelPresentation& presentation) override {
        presentations[presentation.depth] = presentation;
        if (reportWhileWrapping) presentation.onSizeChange(*reportWhileWrapping);
        return content;
    }
    std::unique_ptr<ChildPanelBacking> makeChildBacking(const platform::DisplayInfo& s,
                                                        const ChildPanelPresentation& presentation) override {
        if (backingFactory) return backingFactory(s, presentation);
        return std::make_unique<ChildPanelTestBacking>(m_platform);
    }
    bool takeChildKeyboard(FloatingNSWindow& window) override {
        keyboard = platform::WindowId(window.winId());
        return true;
    }
    void giveBackChildKeyboard(FloatingNSWindow& window) override {
        if (keyboard == platform::WindowId(window.winId())) keyboard.reset();
    }
    // What the wrapper of the child at that depth does with every new content size.
    void report(int depth, QSizeF size) { presentations.at(depth).onSizeChange(size); }

    platform::DisplayInfo screen;
    bool hasScreen = true;
    DockPosition side = DockPosition::bottom;
    QRectF panelFrame;
    std::optional<platform::ColorScheme> look;
    // A wrapper that measures its content as it is made reports that size at once.
    std::optional<QSizeF> reportWhileWrapping;
    std::map<int, ChildPanelPresentation> presentations;
    // The child window that took the keyboard and has not given it back.
    std::optional<platform::WindowId> keyboard;
    // Makes the backings in place of the test double, when set.
    std::function<std::unique_ptr<ChildPanelBacking>(const platform::DisplayInfo&, const ChildPanelPresentation&)>
        backingFactory;

private:
    platform::Platform& m_platform;
};

} // namespace quayline::test
