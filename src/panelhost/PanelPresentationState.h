#pragma once

#include <QObject>
#include <QPointF>

#include <optional>

namespace quayline {

// The presentation of one shown panel (or child panel), shared by its content, its backing window and the host.
// Every setter notifies only when the value changes. Main thread.
class PanelPresentationState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The panel is leaving: its exit plays.
    bool dismissing() const { return m_dismissing; }
    void setDismissing(bool dismissing) {
        if (dismissing == m_dismissing) return;
        m_dismissing = dismissing;
        Q_EMIT dismissingChanged();
    }
    // Set only by a morph: the unit point of the panel its exit plays towards.
    std::optional<QPointF> morphAnchor() const { return m_morphAnchor; }
    void setMorphAnchor(std::optional<QPointF> anchor) {
        if (anchor == m_morphAnchor) return;
        m_morphAnchor = anchor;
        Q_EMIT morphAnchorChanged();
    }
    // Once the entrance was presented, moves of the panel are animated.
    bool acceptsAnchorAnimations() const { return m_acceptsAnchorAnimations; }
    void setAcceptsAnchorAnimations(bool accepts) {
        if (accepts == m_acceptsAnchorAnimations) return;
        m_acceptsAnchorAnimations = accepts;
        Q_EMIT acceptsAnchorAnimationsChanged();
    }
    // The panel has its first real frame: the entrance may play.
    bool isPresentationReady() const { return m_isPresentationReady; }
    void setPresentationReady(bool ready) {
        if (ready == m_isPresentationReady) return;
        m_isPresentationReady = ready;
        Q_EMIT presentationReadyChanged();
    }

Q_SIGNALS:
    void dismissingChanged();
    void morphAnchorChanged();
    void acceptsAnchorAnimationsChanged();
    void presentationReadyChanged();

private:
    bool m_dismissing = false;
    std::optional<QPointF> m_morphAnchor;
    bool m_acceptsAnchorAnimations = false;
    bool m_isPresentationReady = false;
};

} // namespace quayline
