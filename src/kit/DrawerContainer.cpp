/*
 * Paints a rounded card behind an optional content widget and keeps its corner radius in step with
 * the settings. The constructor reads the radius once and then observes the setting; each change
 * goes through readCornerRadius, which repaints only if the computed value differs. The drawing
 * itself is a static function that takes its whole state as arguments, so it needs no container
 * widget.
 */
#include "kit/DrawerContainer.h"

#include "kit/DockCardBackground.h"
#include "kit/PanelPalette.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

DrawerContainer::DrawerContainer(bool isHovered, bool darkened, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_isHovered(isHovered)
    , m_darkened(darkened)
    , m_content(content) {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Adding it to the layout makes the container its parent and so its owner.
    if (content) m_layout->addWidget(content);
    readCornerRadius();
    // A change may come from another thread; the card reads it again on its own.
    m_cornerRadiusObservation =
        SettingsStore::observe(SettingsKeys::panelCornerRadius(), {}, [this](const SettingsKeyChange<double>&) {
            // With `this` as context the call runs at once on the widget's own thread and is
            // queued from another one.
            QMetaObject::invokeMethod(this, [this] { readCornerRadius(); });
        });
}

DrawerContainer::~DrawerContainer() = default;

double DrawerContainer::innerCornerRadius(double outerRadius) {
    // With spacing 4, an outer radius of 18 gives 12, while 10 gives 4 and is raised to 6.
    return std::max(outerRadius - SettingsStore::read(SettingsKeys::panelSpacing()) - 2.0, 6.0);
}

double DrawerContainer::currentInnerCornerRadius() {
    return innerCornerRadius(SettingsStore::read(SettingsKeys::panelCornerRadius()));
}

void DrawerContainer::readCornerRadius() {
    const double radius = currentInnerCornerRadius();
    if (radius == m_cornerRadius) return;
    m_cornerRadius = radius;
    update();
}

void DrawerContainer::setHovered(bool hovered) {
    if (hovered == m_isHovered) return;
    m_isHovered = hovered;
    update();
}

void DrawerContainer::setContentPadding(const QMarginsF& padding) {
    m_layout->setContentsMargins(padding.toMargins());
}

void DrawerContainer::paintBackground(QPainter& painter, const QRectF& rect, const Look& look,
                                      const QPalette& palette) {
    if (rect.isEmpty()) return;
    const QColor primary = palette.color(QPalette::WindowText);
    if (!look.darkened) {
        DockCardBackground::Inputs card;
        card.state = DockCardState::idle;
        // The idle card takes hover as on or off, so an animated value switches it halfway.
        card.isHovered = look.hovered >= 0.5;
        card.cornerRadius = look.cornerRadius;
        DockCardBackground::paint(painter, rect, card, DockCardBackground::Colors::of(palette));
        return;
    }
    // The wash follows hover smoothly: 0.5 gives an alpha of 0.19, and 1 gives 0.22, the same as
    // the border's.
    const double hovered = std::clamp(look.hovered, 0.0, 1.0);
    PanelPalette::fillRounded(painter, rect, look.cornerRadius,
                              PanelPalette::withAlpha(primary, 0.16 + 0.06 * hovered));
    PanelPalette::strokeInside(painter, rect, look.cornerRadius, PanelPalette::withAlpha(primary, 0.22), 1);
}

void DrawerContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintBackground(painter, QRectF(rect()), {m_isHovered ? 1.0 : 0.0, m_darkened, m_cornerRadius}, palette());
}

} // namespace quayline
