/*
 * Puts a panel's content in a margin-free layout and keeps a tracking view behind it supplied with
 * the current inputs. The view is made and later updated through the same PanelMouseTracker value,
 * so both paths read the same four inputs.
 */
#include "panelhost/DismissalContainer.h"

#include "panelhost/PanelMouseTracker.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace quayline {
namespace {

PanelMouseTracker trackerOf(const DismissalContainer::Inputs& inputs) {
    return {inputs.anchorRect, inputs.isAnchorStillHovered, inputs.retainOriginalFrame, inputs.onDismiss};
}

} // namespace

DismissalContainer::DismissalContainer(platform::Platform& platform, Inputs inputs, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_content(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Behind the content and outside the layout: it takes the container's size and no input.
    m_tracker = trackerOf(m_inputs).makeView(platform, this);
    m_tracker->lower();
    if (content) layout->addWidget(content);
}

DismissalContainer::~DismissalContainer() = default;

void DismissalContainer::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    // Rebuilt from m_inputs, so the assignment has to come first or the view would get the old
    // values.
    trackerOf(m_inputs).updateView(*m_tracker);
}

void DismissalContainer::setTrackingHost(PanelTrackingHost* host) {
    m_tracker->setTrackingHost(host);
}

void DismissalContainer::anchorHoverChanged() {
    m_tracker->pollNow();
}

void DismissalContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the tracker, so without this line it would keep its old size when the
    // panel grows or shrinks.
    m_tracker->setGeometry(rect());
}

} // namespace quayline
