#include "kit/ChildSlotMotion.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QSignalBlocker>
#include <QWidget>

#include <algorithm>

namespace quayline {

// Draws its widget scaled about the centre and faded; only attached while the widget comes or goes.
class ChildSlotMotion::ScaleFade final : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void set(double scale, double opacity) {
        if (scale == m_scale && opacity == m_opacity) return;
        m_scale = scale;
        m_opacity = opacity;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        if (m_opacity <= 0) return;
        QPoint offset;
        const QPixmap pixmap =
            sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
        const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
        painter->save();
        painter->setOpacity(painter->opacity() * m_opacity);
        painter->translate(centre);
        painter->scale(m_scale, m_scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    double m_scale = 1;
    double m_opacity = 1;
};

ChildSlotMotion::ChildSlotMotion(double response, QObject* parent)
    : QObject(parent)
    , m_response(response) {
    connect(&m_progress, &SpringValueAnimation::valueChanged, this, [this](double p) {
        if (!m_progress.isMoving()) {
            // Resting: every child exactly at its place.
            apply(1);
            finish();
            return;
        }
        apply(std::clamp(p, 0.0, 1.0));
    });
}

ChildSlotMotion::~ChildSlotMotion() {
    // Children still on their way out go now; the others keep their last place without an effect.
    m_progress.disconnect(this);
    for (Track& track : m_tracks) {
        if (!track.widget) continue;
        if (track.leaving) {
            if (track.done)
                track.done(track.widget);
            else
                delete track.widget.data();
        } else {
            dropEffect(track);
        }
    }
}

ChildSlotMotion::Track* ChildSlotMotion::find(const QWidget* widget) {
    for (Track& track : m_tracks)
        if (track.widget == widget) return &track;
    return nullptr;
}

const ChildSlotMotion::Track* ChildSlotMotion::find(const QWidget* widget) const {
    return const_cast<ChildSlotMotion*>(this)->find(widget);
}

QPointF ChildSlotMotion::positionAt(const Track& track, double p) const {
    return track.from + (track.to - track.from) * p;
}

double ChildSlotMotion::shownAt(const Track& track, double p) const {
    return track.fromShown + (track.toShown - track.fromShown) * p;
}

int ChildSlotMotion::departingCount() const {
    return int(std::count_if(m_tracks.begin(), m_tracks.end(),
                             [](const Track& track) { return track.leaving && track.widget; }));
}

double ChildSlotMotion::shownAmount(const QWidget* widget) const {
    const Track* track = find(widget);
    return track ? std::clamp(shownAt(*track, m_p), 0.0, 1.0) : 1.0;
}

void ChildSlotMotion::place(const std::vector<Place>& places, const std::vector<Departure>& departures, bool animated) {
    m_tracks.erase(std::remove_if(m_tracks.begin(), m_tracks.end(), [](const Track& track) { return !track.widget; }),
                   m_tracks.end());
    bool changed = !departures.empty();
    std::vector<const QWidget*> taken;
    std::vector<Track> next;
    next.reserve(places.size() + m_tracks.size());
    // Every track starts again from where it is drawn now.
    const auto rebased = [this](Track track) {
        track.from = positionAt(track, m_p);
        track.fromShown = shownAt(track, m_p);
        return track;
    };
    for (const Place& place : places) {
        if (!place.widget) continue;
        Track track;
        if (const Track* known = find(place.widget)) {
            track = rebased(*known);
            if (known->leaving || track.to != QPointF(place.at)) changed = true;
            track.leaving = false;
            track.done = nullptr;
        } else {
            // New: grows in where it lands.
            track.widget = place.widget;
            track.from = place.at;
            track.fromShown = 0;
            track.hiddenScale = place.enterScale;
            changed = true;
        }
        taken.push_back(place.widget);
        track.to = place.at;
        track.toShown = 1;
        next.push_back(track);
    }
    for (const Departure& departure : departures) {
        if (!departure.widget) continue;
        Track track;
        if (const Track* known = find(departure.widget)) {
            track = rebased(*known);
        } else {
            track.widget = departure.widget;
            track.from = departure.widget->pos();
            track.fromShown = 1;
        }
        taken.push_back(departure.widget);
        track.to = track.from;
        track.toShown = 0;
        track.hiddenScale = departure.exitScale;
        track.leaving = true;
        track.done = departure.done;
        next.push_back(track);
    }
    // Those still leaving keep leaving; the others named nowhere are let go where they stand.
    std::vector<Track> released;
    for (const Track& track : m_tracks) {
        if (std::find(taken.begin(), taken.end(), track.widget.data()) != taken.end()) continue;
        if (track.leaving) {
            Track still = rebased(track);
            still.to = still.from;
            next.push_back(still);
        } else {
            released.push_back(track);
            changed = true;
        }
    }
    // Nothing new: a running motion goes on as it was.
    if (!changed) return;
    for (Track& track : released)
        dropEffect(track);
    m_tracks = std::move(next);

    m_p = 0;
    m_moving = true;
    const std::optional<double> response = animated ? SpringValueAnimation::scaledResponse(m_response) : std::nullopt;
    if (!response) {
        m_progress.jumpTo(1); // applies and finishes
        return;
    }
    apply(0);
    {
        // Back to the start without finishing on the way.
        const QSignalBlocker quiet(&m_progress);
        m_progress.jumpTo(0);
    }
    m_progress.animateTo(1, response, 1);
}

void ChildSlotMotion::apply(double p) {
    m_p = p;
    for (Track& track : m_tracks) {
        QWidget* widget = track.widget;
        if (!widget) continue;
        const QPoint at = positionAt(track, p).toPoint();
        if (widget->pos() != at) widget->move(at);
        const double shown = std::clamp(shownAt(track, p), 0.0, 1.0);
        if (shown >= 1) {
            dropEffect(track);
            continue;
        }
        if (!track.effect) {
            // A widget that draws through an effect of its own only moves.
            if (widget->graphicsEffect()) continue;
            track.effect = new ScaleFade(widget);
            widget->setGraphicsEffect(track.effect);
        }
        track.effect->set(track.hiddenScale + (1 - track.hiddenScale) * shown, shown);
    }
}

void ChildSlotMotion::finish() {
    m_moving = false;
    std::vector<Track> tracks = std::move(m_tracks);
    m_tracks.clear();
    for (Track& track : tracks) {
        if (!track.widget) continue;
        if (!track.leaving) {
            dropEffect(track);
            track.from = track.to;
            track.fromShown = track.toShown = 1;
            m_tracks.push_back(track);
            continue;
        }
        dropEffect(track);
        QWidget* widget = track.widget;
        if (track.done)
            track.done(widget);
        else
            delete widget;
    }
}

void ChildSlotMotion::dropEffect(Track& track) {
    if (!track.effect) return;
    if (track.widget && track.widget->graphicsEffect() == track.effect) track.widget->setGraphicsEffect(nullptr);
    track.effect = nullptr;
}

} // namespace quayline
