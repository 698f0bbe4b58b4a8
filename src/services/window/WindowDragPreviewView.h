#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

namespace quayline {

// The content of the floating copy of a dragged preview card: the card's snapshot stretched to fill, or a
// placeholder window symbol on a frosted rounded card when there is none. Clipped to rounded corners.
class WindowDragPreviewView : public QWidget {
    Q_OBJECT
public:
    WindowDragPreviewView(std::optional<QImage> image, double cornerRadius, QWidget* parent = nullptr);

    const std::optional<QImage>& image() const { return m_image; }
    double cornerRadius() const { return m_cornerRadius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> m_image;
    double m_cornerRadius = 0;
};

} // namespace quayline
