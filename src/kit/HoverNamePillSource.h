#pragma once

#include "kit/DockIconHoverState.h"
#include "kit/TooltipData.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace quayline {

// Makes a widget of a panel publish the dock's name pill while the pointer is over it: its name with its bounds,
// never focused, magnified or subdued, with no media, the name doubling as the anchor's id. The request goes to
// the nearest TooltipAnchorCollector above the widget. Owned by (a child of) the widget.
class HoverNamePillSource : public QObject {
    Q_OBJECT
public:
    HoverNamePillSource(QWidget* view, QString name);

    const QString& name() const { return m_name; }
    void setName(QString name);
    DockIconHoverState& hoverState() { return m_hoverState; }
    const DockIconHoverState& hoverState() const { return m_hoverState; }
    QWidget* view() const { return m_view; }
    // The request while hovered, with the view's bounds in `relativeTo`'s coordinates (the view's own when null).
    std::optional<TooltipData> tooltip(const QWidget* relativeTo = nullptr) const;

Q_SIGNALS:
    void tooltipChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void published();

    QPointer<QWidget> m_view;
    QString m_name;
    DockIconHoverState m_hoverState;
};

} // namespace quayline
