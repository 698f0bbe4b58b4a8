#pragma once

#include "dock/DockSettings.h"

#include <QRectF>
#include <QWidget>

#include <functional>

namespace quayline {

// The dock bar of one display. For now it holds no items: it takes the size an empty bar has under the
// settings and reports its frames through the callbacks the container hands it.
class DockView final : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void(const QRectF&)> onIconsFrameChange; // the icon row in window coordinates
        std::function<void(double)> onEffectiveIconSizeChange;
        std::function<bool()> isDockHovered;
        std::function<void(bool)> setDockDropActive; // a drop is in progress on the bar
    };

    DockView(const DockSettings& settings, QString screenIdentifier, double availableRowLength, Callbacks callbacks,
             QWidget* parent = nullptr);

    // The size of an empty bar: one icon slot with the row's outer padding, the taskbar along the whole row.
    static QSizeF barSize(const DockSettings& settings, DockPosition position, double availableRowLength);

    void setSettings(const DockSettings& settings, double availableRowLength);
    QSizeF barSize() const;
    const Callbacks& callbacks() const { return m_callbacks; }

    // Where the bar rests in its window, slides left out: reported through the callbacks when it changes.
    void setRestingFrame(const QRectF& windowRect);

private:
    DockSettings m_settings;
    QString m_screenIdentifier;
    double m_availableRowLength;
    Callbacks m_callbacks;
    QRectF m_reportedIconsFrame;
    double m_reportedIconSize = 0;
};

} // namespace quayline
