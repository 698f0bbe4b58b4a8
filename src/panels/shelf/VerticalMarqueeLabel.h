#pragma once

#include "dock/magnification/DockFrameTicker.h"
#include "dock/magnification/DockHoverStatusLabel.h"

#include <QPointer>
#include <QWidget>

namespace platform {
class Platform;
}

namespace quayline {

class DockHoverStatusState;
class MarqueeText;

// The title of a shelf section on a left or right dock, where a row has little width: a dot and the title, or
// the hovered item's name while one is hovered, scrolling when it is wider than the room left.
class VerticalMarqueeLabel : public QWidget {
    Q_OBJECT

public:
    static constexpr double dotSize = 6;
    static constexpr double marqueeStartDelay = 1.5; // seconds

    struct Inputs {
        QString title;
        DockHoverStatusState* hoverState = nullptr;
        double width = 56;
        double leadingInset = 4;
        double dotSpacing = 3;
    };

    VerticalMarqueeLabel(platform::Platform& platform, Inputs inputs, QWidget* parent = nullptr);

    const Inputs& inputs() const { return m_inputs; }
    // Whether an item name is present in the hover state.
    bool isHovering() const;
    // The width the text may take: width − (dot + leading inset + dot spacing), not below 0.
    double textWidth() const;
    QString shownText() const;
    MarqueeText* marquee() const { return m_marquee; }
    double activeProgress() const;
    double dotScale() const { return DockHoverStatusLabel::dotScale(activeProgress()); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double now() const;
    void hoverChanged();
    void applyTextLook();

    platform::Platform& m_platform;
    Inputs m_inputs;
    QPointer<DockHoverStatusState> m_hoverState;
    MarqueeText* m_marquee = nullptr;
    DockHoverStatusLabel::ActiveAnimation m_active;
    DockFrameTicker m_ticker;
};

} // namespace quayline
