/*
 * Declares a helper that writes the opacity of a node it does not own, driven by a selection
 * state's signal and a frame ticker. The platform and the node are held by reference and must
 * outlive it. A null selection state is allowed and leaves the node at full opacity.
 */
#pragma once

#include "dock/magnification/DockFrameTicker.h"

#include <QMetaObject>
#include <QString>

#include <chrono>

namespace platform {
class Platform;
}

namespace quayline {

class DockNode;
class DockSelectionState;

// Dims a node to half opacity while a drag is over the app icon it stands for, easing out over 0.15 s.
class DragToAppDimModifier {
public:
    static constexpr double dimmedOpacity = 0.5;
    static constexpr std::chrono::milliseconds duration{150};

    DragToAppDimModifier(const platform::Platform& platform, DockNode& target, QString iconId,
                         const DockSelectionState* selectionState);
    ~DragToAppDimModifier();

    // The ticker and the signal connection call back through this object's address, which a copy
    // would not share.
    DragToAppDimModifier(const DragToAppDimModifier&) = delete;
    DragToAppDimModifier& operator=(const DragToAppDimModifier&) = delete;

    bool isAnimating() const { return m_ticker.isRunning(); }
    const QString& iconId() const { return m_iconId; }

private:
    double targetOpacity() const;
    void follow();
    // Returns true while the fade has time left.
    bool frame();

    const platform::Platform& m_platform;
    DockNode& m_target;
    QString m_iconId;
    const DockSelectionState* m_selectionState;
    double m_from = 1;
    double m_to = 1;
    std::chrono::nanoseconds m_start{0};
    DockFrameTicker m_ticker;
    QMetaObject::Connection m_connection;
};

} // namespace quayline
