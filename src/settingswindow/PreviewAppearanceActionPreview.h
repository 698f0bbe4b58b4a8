#pragma once

#include "settings/store/PreviewAction.h"

#include <QWidget>

#include <vector>

namespace quayline {

// The strip of window-action glyphs a preview card shows, in the given order, as the appearance settings draw it:
// the bare row, or with the pill style a thin material capsule around it.
class PreviewAppearanceActionPreview : public QWidget {
    Q_OBJECT
public:
    static constexpr double spacing = 6;
    static constexpr double pillInsetX = 8;
    static constexpr double pillInsetY = 4;

    struct Style {
        std::vector<PreviewAction> actions;
        bool monochrome = false;
        bool pillStyle = true;
        double buttonSize = 18;
        bool operator==(const Style&) const = default;
    };

    explicit PreviewAppearanceActionPreview(QWidget* parent = nullptr);
    PreviewAppearanceActionPreview(std::vector<PreviewAction> actions, bool useMonochrome, bool usePillStyle,
                                   double buttonSize, QWidget* parent = nullptr);

    const Style& style() const { return m_style; }
    void setStyle(const Style& style);
    QSize sizeHint() const override;
    // Where each glyph is centred, in order.
    std::vector<QPointF> glyphCentres() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style m_style;
};

} // namespace quayline
