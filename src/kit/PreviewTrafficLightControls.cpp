/*
 * Builds and paints a row of window-action buttons, optionally on a capsule. Each button paints
 * its glyph itself, and its click goes through a lambda to the one callback the row holds. The row
 * keeps no list of its buttons beside the actions: Qt's child tree is the record, and lookups
 * search it. Dimming only moves a spring that drives the row's opacity, so the buttons stay
 * enabled throughout.
 */
#include "kit/PreviewTrafficLightControls.h"

#include "kit/DockBackgroundView.h"
#include "kit/PanelPalette.h"
#include "kit/PreviewActionTrafficLightGlyph.h"
#include "kit/SpringOpacityEffect.h"
#include "kit/WidgetTextStyle.h"
#include "model/WindowAction.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace quayline {

PreviewTrafficLightButton::PreviewTrafficLightButton(PreviewAction action, bool useMonochrome, double buttonSize,
                                                     QWidget* parent)
    : QAbstractButton(parent)
    , m_action(action)
    , m_useMonochrome(useMonochrome)
    , m_buttonSize(buttonSize) {
    // Widgets need whole sizes, so a size of 13.5 gives a 14 by 14 button, while the glyph is
    // still painted at 13.5. sizeHint() rounds the same way and must stay in step.
    const int side = int(std::lround(buttonSize));
    setFixedSize(side, side);
    // A click on a preview button must not pull keyboard focus away from where it was.
    setFocusPolicy(Qt::NoFocus);
    const QString title = WindowAction(action).title();
    setToolTip(title);
    setAccessibleName(title);
}

QSize PreviewTrafficLightButton::sizeHint() const {
    const int side = int(std::lround(m_buttonSize));
    return {side, side};
}

void PreviewTrafficLightButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PreviewActionTrafficLightGlyph glyph;
    // Read at each paint, so a changed palette shows with the next repaint.
    glyph.colorScheme = colorSchemeOf(palette());
    glyph.action = m_action;
    glyph.useMonochrome = m_useMonochrome;
    glyph.scale = 1;
    glyph.size = m_buttonSize;
    glyph.paint(painter, QRectF(rect()).center());
}

PreviewTrafficLightControls::PreviewTrafficLightControls(std::vector<PreviewAction> actions, bool useMonochrome,
                                                         bool usePill, double buttonSize, bool isDimmed,
                                                         std::function<void(PreviewAction)> perform, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_usePill(usePill)
    , m_isDimmed(isDimmed)
    , m_perform(std::move(perform))
    , m_opacity(isDimmed ? dimmedOpacity : 1) {
    // The row stays at its layout's size. Three buttons of 14 on a capsule give 3 * 14 + 2 * 6 + 2
    // * 8 = 70 wide and 14 + 2 * 5 = 24 high.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(buttonSpacing);
    if (usePill)
        row->setContentsMargins(pillHorizontalPadding, pillVerticalPadding, pillHorizontalPadding, pillVerticalPadding);
    else
        row->setContentsMargins(0, 0, 0, 0);
    // The loop must read the member, as the parameter has been moved from by now.
    for (const PreviewAction action : m_actions) {
        auto* button = new PreviewTrafficLightButton(action, useMonochrome, buttonSize, this);
        button->setObjectName(OptionEnumeration<PreviewAction>::rawValue(action));
        // The action is captured by value, so each button reports its own. An empty callback is
        // skipped, since calling an empty std::function throws.
        connect(button, &QAbstractButton::clicked, this, [this, action] {
            if (m_perform) m_perform(action);
        });
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
    attachSpringOpacityEffect(this, m_opacity);
}

void PreviewTrafficLightControls::setDimmed(bool dimmed) {
    // Repeating the present state leaves a running fade alone.
    if (dimmed == m_isDimmed) return;
    m_isDimmed = dimmed;
    m_opacity.animateTo(dimmed ? dimmedOpacity : 1, SpringValueAnimation::scaledResponse(dimResponse), 1);
}

// Looks through the row's direct children. If an action was given twice the first button found is
// returned, and an action that is not in the row gives null.
PreviewTrafficLightButton* PreviewTrafficLightControls::button(PreviewAction action) const {
    for (auto* button : findChildren<PreviewTrafficLightButton*>(QString(), Qt::FindDirectChildrenOnly))
        if (button->action() == action) return button;
    return nullptr;
}

void PreviewTrafficLightControls::paintEvent(QPaintEvent*) {
    if (!m_usePill || rect().isEmpty()) return;
    QPainter painter(this);
    const QRectF capsule(rect());
    // Half the height turns both ends into semicircles: a row 24 high gets a radius of 12.
    const double radius = capsule.height() / 2;
    PanelPalette::fillRounded(
        painter, capsule, radius,
        DockBackgroundView::materialColor(DockBackgroundMaterial::ultraThin, colorSchemeOf(palette())));
    PanelPalette::strokeInside(painter, capsule, radius,
                               PanelPalette::withAlpha(widgetForeground(palette(), WidgetForeground::primary), 0.1), 1);
}

} // namespace quayline
