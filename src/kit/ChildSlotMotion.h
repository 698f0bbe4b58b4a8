#pragma once

#include "core/SpringValueAnimation.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace quayline {

// The children of one container on their way to new places, all on one spring (critically damped, at the
// animation speed; at once where animations are off): a child placed before moves from where it is drawn now, a
// new one grows in from its entry scale and fades in where it lands, one that left shrinks and fades out where it
// stands and is then handed to its `done`. Nothing ticks while nothing moves, and a child at rest carries no
// effect of its own (one that already has an effect only moves).
class ChildSlotMotion : public QObject {
    Q_OBJECT

public:
    struct Place {
        QWidget* widget = nullptr;
        QPoint at;             // in the container's coordinates
        double enterScale = 1; // the scale a new child grows in from, about its centre
    };
    struct Departure {
        QWidget* widget = nullptr;
        double exitScale = 1;
        std::function<void(QWidget*)> done; // deletes the widget when empty
    };

    explicit ChildSlotMotion(double response, QObject* parent = nullptr);
    ~ChildSlotMotion() override;

    double response() const { return m_response; }
    void setResponse(double response) { m_response = response; }

    // The children's new places and those that left. With `animated` false every child goes to its place at
    // once (a running motion ends) and departures are done at once. Children known before and named in neither
    // list are let go where they stand. A call that changes nothing leaves a running motion alone.
    void place(const std::vector<Place>& places, const std::vector<Departure>& departures = {}, bool animated = true);

    // From a change until every child has come to rest at its place and those that left are done.
    bool isMoving() const { return m_moving; }
    // Children fading out now.
    int departingCount() const;
    // How far a child has come in, 0 to 1 (1 for a child not tracked).
    double shownAmount(const QWidget* widget) const;

private:
    class ScaleFade;
    struct Track {
        QPointer<QWidget> widget;
        QPointF from, to;
        double fromShown = 1, toShown = 1;
        double hiddenScale = 1;
        ScaleFade* effect = nullptr; // owned by the widget
        bool leaving = false;
        std::function<void(QWidget*)> done;
    };

    Track* find(const QWidget* widget);
    const Track* find(const QWidget* widget) const;
    QPointF positionAt(const Track& track, double p) const;
    double shownAt(const Track& track, double p) const;
    void apply(double p);
    void finish();
    void dropEffect(Track& track);

    double m_response;
    double m_p = 1;
    bool m_moving = false;
    SpringValueAnimation m_progress{1};
    std::vector<Track> m_tracks;
};

} // namespace quayline
