#pragma once

#include "kit/DockPointerModifier.h"

#include <QPointF>

#include <functional>

namespace quayline {

// A raw drag observer: reports every change of a left-button drag from its first point (no minimum distance)
// and its end, without taking the events from the node's other pieces.
class SimultaneousDrag final : public DockPointerModifier {
public:
    struct Value {
        QPointF startLocation;
        QPointF location;
        QPointF translation() const { return location - startLocation; }
    };

    SimultaneousDrag(std::function<void(const Value&)> onChanged, std::function<void(const Value&)> onEnded)
        : m_onChanged(std::move(onChanged))
        , m_onEnded(std::move(onEnded)) {}

    // Always answers false: it only watches.
    bool pointerEvent(const DockPointerEvent& event) override;
    void cancelGesture() override { m_active = false; }
    bool isActive() const { return m_active; }

private:
    std::function<void(const Value&)> m_onChanged;
    std::function<void(const Value&)> m_onEnded;
    Value m_value;
    bool m_active = false;
};

} // namespace quayline
