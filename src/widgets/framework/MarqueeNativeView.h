#pragma once

#include "widgets/framework/MagnificationContentsScaleBoostable.h"
#include "widgets/framework/MarqueeNativeBridge.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace quayline {

// One line of text that rests, scrolls left by its width plus the spacing, snaps back and repeats, with a
// copy following it and both edges faded. Its timer runs only while it is visible and moving. Both copies are
// drawn into one layer, which a magnified dock element renders denser.
class MarqueeNativeView : public QWidget, public MagnificationContentsScaleBoostable {
    Q_OBJECT
public:
    explicit MarqueeNativeView(QWidget* parent = nullptr);

    // Taken again on every update; a changed text or width starts the cycle over.
    void setConfiguration(const MarqueeNativeBridge& configuration);
    const MarqueeNativeBridge& configuration() const { return m_configuration; }

    // The text's horizontal offset (0 or less) at `elapsed` seconds into the scrolling.
    static double offsetAt(double elapsed, const MarqueeNativeBridge& configuration);

    QSize sizeHint() const override;

    // The text and its copy drawn at `scale` pixels per point from now on (never below the screen's).
    void applyContentsScaleBoost(double scale) override;
    double contentsScale() const { return m_contentsScale; }
    // The layer as it is drawn now: both copies, faded at the edges.
    QPixmap layer() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void restart();
    void tick();

    MarqueeNativeBridge m_configuration;
    double m_contentsScale = 1;
    QElapsedTimer m_clock;
    QTimer m_rest;
    QTimer m_frames;
};

} // namespace quayline
