#pragma once

#include <QWidget>

namespace quayline {

// A miniature dock bar of the settings window: three sample app icons, a separator, the face it holds, a
// separator and two more icons, on a dark translucent bar whatever the appearance.
class MockDockBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 8;
    static constexpr int horizontalPadding = 12;
    static constexpr int verticalPadding = 8;
    static constexpr double cornerRadius = 20;

    // The bar takes the face.
    MockDockBar(double slot, QWidget* face, QWidget* parent = nullptr);

    QWidget* face() const { return m_face; }
    // The sample icons, in order.
    QList<QWidget*> icons() const { return m_icons; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_face;
    QList<QWidget*> m_icons;
};

} // namespace quayline
