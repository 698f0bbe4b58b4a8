/*
 * Offers one set of magnification values to Qt bindings as properties and to C++ code as getters,
 * setters and signals. The pointer position and the nearest slot's id and centre have no property,
 * and their signals carry no argument, so a slot has to fetch them through the getters. The other
 * signals pass the new value along. There is no combined signal: a listener that needs several
 * values hears about each on its own.
 */
#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace quayline {

// The summary of one bar's magnification that views observe (background, controls pill, tooltip, page
// indicator): every setter compares first and announces only a real change. Main thread only.
class DockMagnificationState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isPaused READ isPaused WRITE setPaused NOTIFY isPausedChanged)
    Q_PROPERTY(bool isMagnifying READ isMagnifying WRITE setMagnifying NOTIFY isMagnifyingChanged)
    Q_PROPERTY(double leadingExpansion READ leadingExpansion WRITE setLeadingExpansion NOTIFY leadingExpansionChanged)
    Q_PROPERTY(
        double trailingExpansion READ trailingExpansion WRITE setTrailingExpansion NOTIFY trailingExpansionChanged)
    Q_PROPERTY(double leadingInnerOcclusion READ leadingInnerOcclusion WRITE setLeadingInnerOcclusion NOTIFY
                   leadingInnerOcclusionChanged)
    Q_PROPERTY(double trailingInnerOcclusion READ trailingInnerOcclusion WRITE setTrailingInnerOcclusion NOTIFY
                   trailingInnerOcclusionChanged)
    Q_PROPERTY(
        int elasticEaseSession READ elasticEaseSession WRITE setElasticEaseSession NOTIFY elasticEaseSessionChanged)
    Q_PROPERTY(double nearestScale READ nearestScale WRITE setNearestScale NOTIFY nearestScaleChanged)
    Q_PROPERTY(double nearestNudge READ nearestNudge WRITE setNearestNudge NOTIFY nearestNudgeChanged)
public:
    explicit DockMagnificationState(QObject* parent = nullptr);

    // The pointer along the dock axis in row coordinates; none while it is not over the dock.
    const std::optional<double>& contentPosition() const { return m_contentPosition; }
    void setContentPosition(std::optional<double> position);
    bool isPaused() const { return m_isPaused; }
    // Changes the flag alone; markPaused also drops the pointer position and the magnifying flag.
    // Passing false brings neither of them back.
    void setPaused(bool paused);
    bool isMagnifying() const { return m_isMagnifying; }
    void setMagnifying(bool magnifying);
    double leadingExpansion() const { return m_leadingExpansion; }
    void setLeadingExpansion(double value);
    double trailingExpansion() const { return m_trailingExpansion; }
    void setTrailingExpansion(double value);
    double leadingInnerOcclusion() const { return m_leadingInnerOcclusion; }
    void setLeadingInnerOcclusion(double value);
    double trailingInnerOcclusion() const { return m_trailingInnerOcclusion; }
    void setTrailingInnerOcclusion(double value);
    int elasticEaseSession() const { return m_elasticEaseSession; }
    // The caller chooses the number, as nothing in this class counts it up. A number equal to the
    // stored one is silent, so a new session needs a different one.
    void setElasticEaseSession(int value);
    double nearestScale() const { return m_nearestScale; }
    void setNearestScale(double value);
    double nearestNudge() const { return m_nearestNudge; }
    void setNearestNudge(double value);
    // A reference to the member, so it follows the next set; copy it to compare the old id with
    // the new.
    const std::optional<QString>& nearestSlotId() const { return m_nearestSlotId; }
    void setNearestSlotId(std::optional<QString> id);
    const std::optional<double>& nearestSlotCenter() const { return m_nearestSlotCenter; }
    void setNearestSlotCenter(std::optional<double> center);

    // Back to rest; the ease session counter stays.
    void reset();
    // Paused: no pointer position and nothing magnified.
    void markPaused();

Q_SIGNALS:
    void contentPositionChanged();
    void isPausedChanged(bool value);
    void isMagnifyingChanged(bool value);
    void leadingExpansionChanged(double value);
    void trailingExpansionChanged(double value);
    void leadingInnerOcclusionChanged(double value);
    void trailingInnerOcclusionChanged(double value);
    void elasticEaseSessionChanged(int value);
    void nearestScaleChanged(double value);
    void nearestNudgeChanged(double value);
    void nearestSlotIdChanged();
    void nearestSlotCenterChanged();

private:
    std::optional<double> m_contentPosition;
    bool m_isPaused = false;
    // Not tied to m_isPaused by the setters: only markPaused and reset bring the two into
    // agreement.
    bool m_isMagnifying = false;
    // This and the next three values are stored as given, with no clamp and no check of the sign;
    // 0 is rest.
    double m_leadingExpansion = 0;
    double m_trailingExpansion = 0;
    double m_leadingInnerOcclusion = 0;
    double m_trailingInnerOcclusion = 0;
    // Left out of reset, since going back to 0 would announce a session and could repeat a number
    // already used.
    int m_elasticEaseSession = 0;
    // A factor, so rest is 1. The initial values match what reset writes, which keeps a reset of a
    // fresh object silent.
    double m_nearestScale = 1;
    double m_nearestNudge = 0;
    // Set apart from the centre, with a signal each: between the two calls the id and the centre
    // can belong to different slots.
    std::optional<QString> m_nearestSlotId;
    std::optional<double> m_nearestSlotCenter;
};

} // namespace quayline
