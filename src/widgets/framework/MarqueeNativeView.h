#pragma once

#include "widgets/framework/MarqueeNativeBridge.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace quayline {

// One line of text that rests, scrolls left by its width plus the spacing, snaps back and repeats, with a
// copy following it and both edges faded. Its timer runs only while it is visible and moving.
class MarqueeNativeView : public QWidget {
    Q_OBJECT
public:
    explicit MarqueeNativeView(QWidget* parent = nullptr);

    // Taken again on every update; a changed text or width starts the cycle over.
    void setConfiguration(const MarqueeNativeBridge& configuration);
    const MarqueeNativeBridge& configuration() const { return m_configuration; }

    // The text's horizontal offset (0 or less) at `elapsed` seconds into the scrolling.
    static double offsetAt(double elapsed, const MarqueeNativeBridge& configuration);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void restart();
    void tick();

    MarqueeNativeBridge m_configuration;
    QElapsedTimer m_clock;
    QTimer m_rest;
    QTimer m_frames;
};

} // namespace quayline
