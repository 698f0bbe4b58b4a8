#pragma once

#include "dock/bar/DockNode.h"

#include <QColor>
#include <QObject>

#include <optional>

namespace quayline {

// The dot on the dock's profile button while an update waits for the user: an 8 × 8 accent-colour circle,
// a node of the button's tree over its top trailing corner, shown only while updateStatus of
// UpdaterState::shared() is available.
class UpdateNotificationDot : public DockNode {
public:
    static constexpr double diameter = 8;

    UpdateNotificationDot();
    ~UpdateNotificationDot() override;

    // None: the dock's accent colour (the custom one when set), read when drawn.
    void setColor(std::optional<QColor> color);

    void paint(QPainter& painter) const override;

private:
    void followStatus();

    std::optional<QColor> m_color;
    QObject m_connections;
};

} // namespace quayline
