#include "dock/bar/DockNode.h"

#include <QPainter>

#include <algorithm>

namespace quayline {

DockNode::DockNode(QString identifier)
    : m_identifier(std::move(identifier)) {}

DockNode::~DockNode() = default;

void DockNode::setFrame(const QRectF& frame) {
    if (frame == m_frame) return;
    const QRectF before = rootFrame();
    m_frame = frame;
    DockNode& top = root();
    if (top.m_updateHook && !m_hidden) top.m_updateHook(before.united(rootFrame()));
}

void DockNode::setHidden(bool hidden) {
    if (hidden == m_hidden) return;
    m_hidden = hidden;
    DockNode& top = root();
    if (top.m_updateHook) top.m_updateHook(rootFrame());
}

void DockNode::setOpacity(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_opacity) return;
    m_opacity = opacity;
    update();
}

void DockNode::setTransform(const QTransform& transform) {
    if (transform == m_transform) return;
    const QRectF before = rootFrame();
    m_transform = transform;
    DockNode& top = root();
    if (top.m_updateHook) top.m_updateHook(before.united(rootFrame()));
}

void DockNode::setZValue(double value) {
    if (value == m_zValue) return;
    m_zValue = value;
    if (m_parent) m_parent->update();
}

void DockNode::setClipsChildren(bool clips) {
    if (clips == m_clipsChildren) return;
    m_clipsChildren = clips;
    update();
}

DockNode& DockNode::root() {
    DockNode* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return *node;
}

DockNode& DockNode::addChild(std::unique_ptr<DockNode> child) {
    Q_ASSERT(child && !child->m_parent);
    child->m_parent = this;
    m_children.push_back(std::move(child));
    DockNode& added = *m_children.back();
    added.update();
    return added;
}

std::unique_ptr<DockNode> DockNode::takeChild(DockNode* child) {
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [child](const std::unique_ptr<DockNode>& held) { return held.get() == child; });
    if (found == m_children.end()) return nullptr;
    child->update();
    notifyRemoval(child);
    std::unique_ptr<DockNode> taken = std::move(*found);
    m_children.erase(found);
    taken->m_parent = nullptr;
    return taken;
}

void DockNode::clearChildren() {
    if (m_children.empty()) return;
    update();
    for (const std::unique_ptr<DockNode>& child : m_children)
        notifyRemoval(child.get());
    // Children are detached before they are destroyed, so that none of them reaches a half-gone parent.
    std::vector<std::unique_ptr<DockNode>> taken = std::move(m_children);
    m_children.clear();
    for (const std::unique_ptr<DockNode>& child : taken)
        child->m_parent = nullptr;
}

void DockNode::notifyRemoval(DockNode* node) {
    DockNode& top = root();
    if (top.m_removalHook) top.m_removalHook(node);
}

DockNode* DockNode::findChild(const QString& identifier) const {
    for (const std::unique_ptr<DockNode>& child : m_children) {
        if (child->m_identifier == identifier) return child.get();
        if (DockNode* found = child->findChild(identifier)) return found;
    }
    return nullptr;
}

QTransform DockNode::placement() const {
    return m_transform * QTransform::fromTranslate(m_frame.x(), m_frame.y());
}

QTransform DockNode::toRootTransform() const {
    QTransform result;
    for (const DockNode* node = this; node->m_parent; node = node->m_parent)
        result = result * node->placement();
    return result;
}

QPointF DockNode::mapToRoot(const QPointF& point) const {
    return toRootTransform().map(point);
}

QPointF DockNode::mapFromRoot(const QPointF& point) const {
    return toRootTransform().inverted().map(point);
}

QRectF DockNode::rootFrame() const {
    return toRootTransform().mapRect(bounds());
}

void DockNode::paint(QPainter&) const {}

std::vector<const DockNode*> DockNode::paintOrder() const {
    std::vector<const DockNode*> order;
    order.reserve(m_children.size());
    for (const std::unique_ptr<DockNode>& child : m_children)
        order.push_back(child.get());
    std::stable_sort(order.begin(), order.end(),
                     [](const DockNode* a, const DockNode* b) { return a->m_zValue < b->m_zValue; });
    return order;
}

void DockNode::paintTree(QPainter& painter) const {
    if (m_hidden || m_opacity <= 0) return;
    painter.save();
    painter.setOpacity(painter.opacity() * m_opacity);
    paint(painter);
    if (!m_children.empty()) {
        if (m_clipsChildren) painter.setClipRect(bounds(), Qt::IntersectClip);
        for (const DockNode* child : paintOrder()) {
            if (child->m_hidden) continue;
            painter.save();
            painter.setTransform(child->placement(), true);
            child->paintTree(painter);
            painter.restore();
        }
    }
    painter.restore();
}

bool DockNode::contains(const QPointF& point) const {
    return bounds().contains(point);
}

bool DockNode::pointerEvent(const DockPointerEvent&) {
    return false;
}

DockNode* DockNode::nodeAt(const QPointF& point) {
    if (m_hidden) return nullptr;
    const bool inside = contains(point);
    if (m_clipsChildren && !inside) return nullptr;
    std::vector<const DockNode*> order = paintOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* child = const_cast<DockNode*>(*it);
        bool invertible = false;
        const QTransform inverse = child->placement().inverted(&invertible);
        if (!invertible) continue;
        if (DockNode* hit = child->nodeAt(inverse.map(point))) return hit;
    }
    return inside && acceptsPointer() ? this : nullptr;
}

void DockNode::update() {
    DockNode& top = root();
    if (top.m_updateHook && !m_hidden) top.m_updateHook(rootFrame());
}

} // namespace quayline
