#pragma once

#include <QMarginsF>
#include <QPalette>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace quayline {

class SettingsObservation;

// The rounded card a block of a panel sits on: the dock's idle card, or, darkened, a translucent wash of the
// label colour with a thin border. It follows `panelCornerRadius` while it lives.
class DrawerContainer : public QWidget {
    Q_OBJECT
public:
    struct Look {
        double hovered = 0; // 0 at rest, 1 hovered; between while the hover animates
        bool darkened = false;
        double cornerRadius = 6;
    };

    // `content` (may be null) is placed inside with no padding of its own.
    DrawerContainer(bool isHovered, bool darkened, QWidget* content, QWidget* parent = nullptr);
    ~DrawerContainer() override;

    // The corner radius of every card inside a panel of outer radius `outerRadius`: the larger of
    // outerRadius - panelSpacing - 2 and 6, with the spacing read now.
    static double innerCornerRadius(double outerRadius);
    // The same for the current panelCornerRadius.
    static double currentInnerCornerRadius();
    // Draws the card's background into `rect`, in the colours of `palette`; dock nodes draw the same look.
    static void paintBackground(QPainter& painter, const QRectF& rect, const Look& look, const QPalette& palette);

    bool isHovered() const { return m_isHovered; }
    void setHovered(bool hovered);
    bool darkened() const { return m_darkened; }
    double cornerRadius() const { return m_cornerRadius; }
    QWidget* content() const { return m_content; }
    // Rounded to whole pixels, as widget layouts place.
    void setContentPadding(const QMarginsF& padding);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void readCornerRadius();

    bool m_isHovered = false;
    bool m_darkened = false;
    double m_cornerRadius = 6;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    std::unique_ptr<SettingsObservation> m_cornerRadiusObservation;
};

} // namespace quayline
