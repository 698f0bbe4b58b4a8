#pragma once

#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>

namespace quayline {

class VolumeController;
class WidgetSlider;

// The now-playing tile's face while nothing plays and it shows the volume: a speaker symbol, the level in
// percent and a slider that sets it, stacked for a horizontal or a vertical dock. It follows the shared volume
// controller, whoever changes the level.
class NowPlayingIdleVolumeView : public QWidget {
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
    // The level in whole percent, halves away from zero, then " %".
    static QString percentText(float volume);

    NowPlayingIdleVolumeView(VolumeController& volumeController, QSizeF size, bool isVertical,
                             QWidget* parent = nullptr);

    bool isVertical() const { return m_isVertical; }
    WidgetSlider* slider() const { return m_slider; }
    // Where the parts lie now.
    QRectF symbolRect() const { return m_symbolRect; }
    QRectF textRect() const { return m_textRect; }
    // The share of the body size the text is drawn at: 1, down to 0.5 where it would not fit.
    double textScale() const { return m_textScale; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    QFont textFont(double scale) const;
    void follow();

    VolumeController& m_volumeController;
    QSizeF m_size;
    bool m_isVertical;
    WidgetSlider* m_slider;
    QRectF m_symbolRect;
    QRectF m_textRect;
    double m_textScale = 1;
};

} // namespace quayline
