#pragma once

#include <QImage>
#include <QSizeF>
#include <QWidget>

#include <optional>

namespace quayline {

// What the full-size peek shows: the window's picture stretched to the window's size, or nothing (a clear area)
// without a picture.
class WindowFullSizePreviewContent : public QWidget {
    Q_OBJECT
public:
    WindowFullSizePreviewContent(std::optional<QImage> image, QSizeF windowSize, QWidget* parent = nullptr);

    const std::optional<QImage>& image() const { return m_image; }
    QSizeF windowSize() const { return m_windowSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> m_image;
    QSizeF m_windowSize;
};

} // namespace quayline
