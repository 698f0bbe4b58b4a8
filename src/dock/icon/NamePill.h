#pragma once

#include "kit/DockBackgroundConfiguration.h"
#include "kit/MediaTooltipInfo.h"
#include "platform/Appearance.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;

namespace quayline {

// The rounded pill with an item's name, or a media item's title, artist and details. It measures its text once,
// at its ideal single-line size, and lays the visible text out at that width.
class NamePill {
public:
    struct Inputs {
        QString name;
        // Cut alone, on one line, when the name is too wide (TooltipData::elidablePart).
        QString elidablePart;
        bool isFocused = false;
        bool isSubdued = false;
        double textSize = 12;
        std::optional<MediaTooltipInfo> mediaInfo;
        DockBackgroundConfiguration backgroundConfiguration;
        std::optional<double> maxContentWidth;
        bool operator==(const Inputs&) const = default;
    };

    static constexpr double horizontalPadding = 10;
    static constexpr double verticalPadding = 6;
    static constexpr double cornerRadius = 12;

    explicit NamePill(Inputs inputs);

    const Inputs& inputs() const { return m_inputs; }

    // The ideal size of the text content, as the hidden measuring copy reports it.
    QSizeF measuredTooltipTextSize() const { return m_measuredTooltipTextSize; }
    bool hasMeasuredWidth() const { return m_hasMeasuredWidth; }
    // Measures the text (the hidden copy); until then the pill is a transparent placeholder.
    void measure();
    // What the measuring copy writes; an equal size changes nothing. Answers whether it changed.
    bool setMeasuredTooltipTextSize(const QSizeF& size);
    // None until measured; the width rounded up to a whole point, at most maxContentWidth.
    std::optional<double> measuredWidth() const;
    // Lines of the plain name: more than one only when its single line is wider than the maximum width and it has
    // no elidable part.
    int lineLimit() const;
    QStringList visibleLines() const; // the plain name's laid-out lines
    // The media layout's third line: duration and app name, those present, joined by " · ".
    std::optional<QString> infoLine() const;

    // The pill's ideal size, padding included.
    QSizeF size() const;
    // Opacity 0 until measured.
    double opacity() const { return measuredWidth() ? 1.0 : 0.0; }

    // Draws the pill with its top-left corner at the painter's origin. An animating owner may give the content
    // width on its way to the measured one, and how far the focus look has come in (0...1).
    void paint(QPainter& painter, platform::ColorScheme scheme, const QColor& accentColor,
               std::optional<double> contentWidth = std::nullopt,
               std::optional<double> focusAmount = std::nullopt) const;
    // The two halves of paint: the rounded background with the focus look, and the text over it.
    void paintFrame(QPainter& painter, platform::ColorScheme scheme, const QColor& accentColor,
                    std::optional<double> contentWidth = std::nullopt,
                    std::optional<double> focusAmount = std::nullopt) const;
    void paintText(QPainter& painter, platform::ColorScheme scheme,
                   std::optional<double> contentWidth = std::nullopt) const;

    static double labelHeight(double textSize);
    // min(0.6 × the visible frame's width, max(200, 22 × text size)).
    static double maxContentWidth(double visibleFrameWidth, double textSize);

private:
    struct MediaLine {
        QString text;
        QFont font;
        int lineLimit = 1;
    };

    QFont nameFont() const;
    bool keepsOneLine() const;
    std::vector<MediaLine> mediaLines() const;
    QSizeF contentSize() const;

    Inputs m_inputs;
    QSizeF m_measuredTooltipTextSize;
    bool m_hasMeasuredWidth = false;
    // The laid-out size, kept until the measurement changes: the pill's animations ask for it on every frame.
    mutable std::optional<QSizeF> m_size;
};

} // namespace quayline
