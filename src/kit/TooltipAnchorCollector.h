#pragma once

#include "kit/TooltipAnchorKey.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace quayline {

// Gathers the name-pill requests that the widgets of a panel publish (HoverNamePillSource), the first of the
// tree that has one winning, with the anchor in the root's coordinates. The panel hands the result to its name
// pill overlay. A child of the root widget.
class TooltipAnchorCollector : public QObject {
    Q_OBJECT
public:
    explicit TooltipAnchorCollector(QWidget* root);

    QWidget* root() const { return m_root; }
    const std::optional<TooltipData>& tooltip() const { return m_tooltip; }
    // Collects again; tells tooltipChanged when the result differs.
    void refresh();
    // The collector of the nearest widget at or above `widget` that has one.
    static TooltipAnchorCollector* above(const QWidget* widget);

Q_SIGNALS:
    void tooltipChanged(const std::optional<TooltipData>& tooltip);

private:
    QPointer<QWidget> m_root;
    std::optional<TooltipData> m_tooltip;
};

} // namespace quayline
