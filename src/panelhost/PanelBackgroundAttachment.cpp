#include "panelhost/PanelBackgroundAttachment.h"

#include "kit/DockBackgroundView.h"
#include "platform/Platform.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace quayline {
namespace {

// The backing window's only content: the panel background across the whole window.
class PanelBackgroundWidget : public QWidget {
public:
    PanelBackgroundWidget(platform::Platform& platform, DockBackgroundConfiguration configuration)
        : m_platform(platform)
        , m_configuration(std::move(configuration)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setColorScheme(std::optional<platform::ColorScheme> scheme) {
        if (scheme == m_scheme) return;
        m_scheme = scheme;
        update();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Without a compositing manager only the rounded background is drawn, as the panel's own window does.
        if (auto* floating = qobject_cast<FloatingNSWindow*>(window()))
            floating->setContentShape(
                DockBackgroundView::shapeRegion(rect(), SettingsStore::read(SettingsKeys::panelCornerRadius())));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        DockBackgroundView view(SettingsStore::read(SettingsKeys::panelCornerRadius()), m_configuration,
                                DockBackgroundSurface::panel, m_scheme);
        view.setEnvironmentColorScheme(m_platform.appearance().colorScheme());
        auto* floating = qobject_cast<FloatingNSWindow*>(window());
        view.setDrawingMode(floating && !floating->isTranslucent() ? DockBackgroundDrawingMode::opaque
                                                                   : DockBackgroundDrawingMode::translucent);
        view.paint(painter, QRectF(rect()));
    }

private:
    platform::Platform& m_platform;
    DockBackgroundConfiguration m_configuration;
    std::optional<platform::ColorScheme> m_scheme;
};

} // namespace

PanelBackgroundAttachment::PanelBackgroundAttachment(platform::Platform& platform, const platform::DisplayInfo& screen,
                                                     DockBackgroundConfiguration configuration,
                                                     PanelBackgroundPresentation presentation, int depth)
    : m_platform(platform)
    , m_configuration(std::move(configuration)) {
    // Placed once the panel has its first real frame; until then it is never mapped.
    const QRectF at(screen.frame.center(), QSizeF(0, 0));
    m_window = new FloatingNSWindow(platform, at, nullptr, FloatingNSWindow::Role::panel,
                                    platform::OverlayLayer::panelBackingRank(depth));
    // No click lands on it: an empty input shape, also where the panel's corners are cut away.
    m_window->setIgnoresMouseEvents(true);
    m_window->setContentView(new PanelBackgroundWidget(platform, m_configuration));
    if (const auto* animated = std::get_if<PanelBackgroundPresentation::Animated>(&presentation.kind)) {
        PanelPresentationEffect::Inputs inputs;
        inputs.scaleAnchor = animated->scaleAnchor;
        inputs.state = animated->state;
        inputs.presentationSpeed = animated->presentationSpeed;
        inputs.style = animated->style;
        m_effect = std::make_unique<PanelPresentationEffect>(platform, inputs, m_window.data());
    }
}

PanelBackgroundAttachment::~PanelBackgroundAttachment() {
    m_effect.reset();
    if (m_window) {
        m_platform.overlayLayer().releasePanelWindow(platform::WindowId(m_window->winId()));
        delete m_window.data();
    }
}

void PanelBackgroundAttachment::follow(FloatingNSWindow& panelWindow, const QRectF& frame) {
    if (!m_window || frame.width() < 1 || frame.height() < 1) return;
    m_window->setFrame(frame, true);
    if (!m_window->isVisible()) m_window->orderFrontRegardless();
    // Without a compositing manager the panel's window is cut to the rounded background too, or its corners would
    // cover what lies beneath in black.
    // Of the window's own size, which takes every pixel the frame touches (as the backing's, whose rounded rect the
    // cut must match), not the frame's size rounded: a frame between pixels would leave a column on the right painted
    // but cut, and the rounded corners there a pixel apart from the painted ones.
    panelWindow.setContentShape(DockBackgroundView::shapeRegion(
        QRect(QPoint(0, 0), m_window->size()), SettingsStore::read(SettingsKeys::panelCornerRadius())));
    // Right below the panel window: its rank is one below the panel's.
    m_platform.overlayLayer().restackOwnWindows();
}

void PanelBackgroundAttachment::setColorScheme(std::optional<platform::ColorScheme> scheme) {
    if (!m_window) return;
    if (auto* widget = static_cast<PanelBackgroundWidget*>(m_window->contentView())) widget->setColorScheme(scheme);
}

void PanelBackgroundAttachment::orderOut() {
    if (m_window) m_window->orderOut();
}

} // namespace quayline
