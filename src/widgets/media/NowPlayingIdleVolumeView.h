#pragma once

#include "kit/EasedValueAnimation.h"
#include "kit/WidgetSlider.h"
#include "widgets/framework/BuiltInWidgetFace.h"

#include <QRectF>
#include <QSizeF>

#include <optional>

class QFont;

namespace quayline {

class VolumeController;

// The now-playing tile's face while nothing plays and it shows the volume: a speaker symbol whose waves fill with
// the level, the level in percent and a slider that sets it, stacked for a horizontal or a vertical dock. It
// follows the shared volume controller, whoever changes the level, and asks to be repainted when it does.
class NowPlayingIdleVolumeView : public BuiltInWidgetFace {
    Q_OBJECT
public:
    // Every length is a share of m, the shorter side of the face.
    struct Metrics {
        double m = 0;
        double symbolSize = 0;     // 0.42 m
        double spacing = 0;        // 0.1 m vertical, 0.14 m horizontal (between the row and the slider)
        double rowSpacing = 0;     // 0.1 m, between the symbol and the text of the horizontal row
        double padding = 0;        // 0.16 m
        double trackThickness = 0; // 0.09 m
        double thumbSize = 0;      // 0.24 m
        bool operator==(const Metrics&) const = default;
    };
    static Metrics metrics(QSizeF size, bool isVertical);

    // "speaker.slash.fill" when muted or at exactly 0, else "speaker.wave.3.fill".
    static QString symbolName(float volume, bool isMuted);
    // How much of the waves is filled: the level, unless muted or silent.
    static std::optional<double> variableValue(float volume, bool isMuted);
    // Of the three waves, how many show at full strength for a variable value: one as soon as it is above 0.
    static int filledWaves(std::optional<double> variableValue);
    // The level in whole percent, halves away from zero, then " %".
    static QString percentText(float volume);

    NowPlayingIdleVolumeView(VolumeController& volumeController, QSizeF size, bool isVertical,
                             QObject* parent = nullptr);

    bool isVertical() const { return m_isVertical; }
    QSizeF size() const { return m_size; }
    const WidgetSliderStyle& sliderStyle() const { return m_sliderStyle; }
    bool isDragging() const { return m_isDragging; }

    // Where the parts lie when drawn at `area` (the face centred in it).
    struct Layout {
        QRectF symbol;
        QRectF text;
        QRectF slider;
        double textScale = 1; // of the body size: 1, down to 0.5 where the text would not fit
    };
    Layout layout(QSizeF area) const;

    void paint(QPainter& painter, const QSizeF& size) override;
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override;

private:
    QFont textFont(double scale) const;
    void slideTo(QPointF position);

    VolumeController& m_volumeController;
    QSizeF m_size;
    bool m_isVertical;
    WidgetSliderStyle m_sliderStyle;
    // The area of the last drawing, where pointer events land.
    QSizeF m_drawnArea;
    bool m_isDragging = false;
    EasedValueAnimation m_hold; // 0 released ... 1 held: the thumb grows while dragged
};

} // namespace quayline
