#pragma once

#include "core/SpringValueAnimation.h"
#include "model/PreviewConfiguration.h"

#include <QObject>

#include <optional>

class QWidget;

namespace quayline {

// How a card or a compact row comes into the panel's list and leaves it as windows come and go: it grows from 0.96
// of its size around its centre while it fades in, and shrinks so while it fades out, on the list-change spring
// (none without previewAnimationsEnabled, timed by globalAnimationSpeed). The widget draws itself by value() and
// scale(); a widget that leaves takes no pointer and is deleted once faded. Main thread.
class PreviewListPresence : public QObject {
    Q_OBJECT
public:
    static constexpr double edgeScale = 0.96;
    static constexpr double response = 0.2;
    static constexpr double damping = 0.85;

    // The spring a list change plays; none when it applies at once.
    static std::optional<double> listChangeResponse(const PreviewConfiguration& configuration);

    explicit PreviewListPresence(QWidget& widget);

    // The widget enters, from clear and small.
    void enter(const PreviewConfiguration& configuration);
    // The widget leaves its list: at once without an animation, and in any case freed only after the event that
    // took it away (a click of its own may have).
    void leave(const PreviewConfiguration& configuration);

    // 1 at rest; 0 at the start of an entry and at the end of a leave.
    double value() const;
    double scale() const { return edgeScale + (1 - edgeScale) * value(); }
    bool isAtRest() const { return !m_leaving && m_presence.target() == 1 && !m_presence.isMoving(); }
    bool isLeaving() const { return m_leaving; }
    // The spring the last entry or leave played; none when it applied at once.
    std::optional<double> lastResponse() const { return m_lastResponse; }

Q_SIGNALS:
    void changed();

private:
    void moved();

    QWidget& m_widget;
    SpringValueAnimation m_presence{1};
    std::optional<double> m_lastResponse;
    bool m_leaving = false;
};

} // namespace quayline
