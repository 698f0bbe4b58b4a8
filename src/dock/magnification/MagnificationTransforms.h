#pragma once

#include <QObject>

namespace quayline {

// The magnification output of one icon. The engine writes raw values on every update; the render values
// that the icon draws move only past small steps, so tiny movements cause no repaint. Main thread only.
class MagnificationTransforms : public QObject {
    Q_OBJECT
    Q_PROPERTY(double renderScale READ renderScale NOTIFY renderScaleChanged)
    Q_PROPERTY(double renderNudge READ renderNudge NOTIFY renderNudgeChanged)
    Q_PROPERTY(double renderTilt READ renderTilt NOTIFY renderTiltChanged)
    Q_PROPERTY(double renderBounceOffset READ renderBounceOffset NOTIFY renderBounceOffsetChanged)
    Q_PROPERTY(double renderBounceRotation READ renderBounceRotation NOTIFY renderBounceRotationChanged)
    Q_PROPERTY(bool isNearest READ isNearest WRITE setNearest NOTIFY isNearestChanged)
    Q_PROPERTY(int easeSession READ easeSession NOTIFY easeSessionChanged)
public:
    static constexpr double scaleStep = 0.005;
    static constexpr double nudgeStep = 0.1;   // points
    static constexpr double tiltStep = 0.1;    // degrees
    static constexpr double bounceStep = 0.05; // points or degrees

    explicit MagnificationTransforms(QObject* parent = nullptr);

    // The engine's latest values, published or not.
    double scale() const { return m_scale; }
    double nudge() const { return m_nudge; }
    double tilt() const { return m_tilt; }

    double renderScale() const { return m_renderScale; }
    double renderNudge() const { return m_renderNudge; }
    double renderTilt() const { return m_renderTilt; }
    double renderBounceOffset() const { return m_renderBounceOffset; }
    double renderBounceRotation() const { return m_renderBounceRotation; }
    bool isNearest() const { return m_isNearest; }
    int easeSession() const { return m_easeSession; }

    void setNearest(bool nearest);

    // Stores the values; publishes all three when forced or when one moved past its step.
    void update(double scale, double nudge, double tilt, bool force = false);
    // Each value follows past its step; an exact 0 always lands, so a bounce ends at rest.
    void updateBounce(double offset, double rotation);
    // Everything back to rest, and a new ease session (always announced).
    void reset();

Q_SIGNALS:
    void renderScaleChanged(double value);
    void renderNudgeChanged(double value);
    void renderTiltChanged(double value);
    void renderBounceOffsetChanged(double value);
    void renderBounceRotationChanged(double value);
    void isNearestChanged(bool value);
    void easeSessionChanged(int value);
    // Once per operation that changed anything the icon draws.
    void renderChanged();

private:
    bool setRender(double& field, double value, void (MagnificationTransforms::*signal)(double));

    double m_scale = 1;
    double m_nudge = 0;
    double m_tilt = 0;
    double m_renderScale = 1;
    double m_renderNudge = 0;
    double m_renderTilt = 0;
    double m_renderBounceOffset = 0;
    double m_renderBounceRotation = 0;
    bool m_isNearest = false;
    int m_easeSession = 0;
};

} // namespace quayline
