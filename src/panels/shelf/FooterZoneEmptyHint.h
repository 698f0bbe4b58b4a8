#pragma once

#include "settings/store/DockPosition.h"

#include <QWidget>

namespace quayline {

// The placeholder of a shelf page with nothing to list: the page's symbol and a short message, side by side on a
// bottom or top dock and stacked on a left or right one, centred in all the space offered. Takes no pointer input.
class FooterZoneEmptyHint : public QWidget {
    Q_OBJECT

public:
    struct Inputs {
        QString systemImage;
        QString message;
        double iconSize = 48;
        DockPosition dockPosition = DockPosition::bottom;
    };

    explicit FooterZoneEmptyHint(Inputs inputs, QWidget* parent = nullptr);

    const Inputs& inputs() const { return m_inputs; }
    bool stacksVertically() const;
    double symbolSize() const { return 0.3 * m_inputs.iconSize; }
    // Where the symbol and the message are drawn in the hint's rectangle.
    QRectF symbolRect() const;
    QRectF messageRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF messageSize() const;
    Inputs m_inputs;
};

} // namespace quayline
