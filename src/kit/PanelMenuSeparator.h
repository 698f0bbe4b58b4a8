#pragma once

#include <QWidget>

namespace quayline {

// A hairline between groups of a menu-like panel, inset from both sides.
class PanelMenuSeparator : public QWidget {
    Q_OBJECT
public:
    static constexpr int verticalPadding = 4;
    static constexpr int horizontalPadding = 10;

    explicit PanelMenuSeparator(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quayline
