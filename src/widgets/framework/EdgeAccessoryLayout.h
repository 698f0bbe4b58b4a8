#pragma once

#include <QLayout>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace quayline {

// Places a primary widget and, beside one of its edges, a small accessory: with reserved space the layout grows by a
// strip along that edge (at least `gap` thick) and centres the accessory in it; without, the accessory floats half a
// gap outside the primary widget and the layout is the primary widget's size. The first item is the primary, the
// second the accessory; further items are neither measured nor placed.
class EdgeAccessoryLayout : public QLayout {
public:
    enum class Edge { top, leading, bottom, trailing };

    struct Placement {
        QRectF primary;
        QRectF accessory; // empty without an accessory
    };

    EdgeAccessoryLayout(Edge edge, double gap, bool reservesAccessorySpace, QWidget* parent = nullptr);
    ~EdgeAccessoryLayout() override;

    Edge edge() const { return m_edge; }
    double gap() const { return m_gap; }
    bool reservesAccessorySpace() const { return m_reserves; }
    // Either change measures and places again; the edge is fixed.
    void setGap(double gap);
    void setReservesAccessorySpace(bool reserves);
    // How often the items were measured for a size (tests: a repeated request measures nothing).
    int measurements() const { return m_measurements; }

    // The layout's size for a primary of `primary` and, when present, an accessory of `accessory`.
    static QSizeF size(Edge edge, double gap, bool reserves, const QSizeF& primary,
                       const std::optional<QSizeF>& accessory);
    // Where the two go in `bounds`.
    static Placement place(Edge edge, double gap, bool reserves, const QRectF& bounds,
                           const std::optional<QSizeF>& accessory);

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    void invalidate() override;
    Qt::Orientations expandingDirections() const override { return {}; }

private:
    std::optional<QSizeF> accessorySize() const;

    Edge m_edge;
    double m_gap;
    bool m_reserves;
    std::vector<QLayoutItem*> m_items;
    mutable std::optional<QSize> m_cachedSize;
    mutable int m_measurements = 0;
};

} // namespace quayline
