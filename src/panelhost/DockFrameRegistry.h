#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

#include "platform/Displays.h"

namespace platform {
class Platform;
}

namespace quayline {

class AnchoredPanelHost;

// The frames of the items of one dock window, in the window's coordinates (origin top left), by frame key;
// panels anchor to them. Also live anchor probes: views whose current frame is read on demand. A change of the
// frame that the host's shown panel anchors at moves the panel, when the window is on the panel's screen.
// Main thread.
class DockFrameRegistry : public QObject {
    Q_OBJECT
public:
    explicit DockFrameRegistry(platform::Platform& platform, QObject* parent = nullptr);
    ~DockFrameRegistry() override;

    QWidget* window() const { return m_window; }
    // Held weakly.
    void setWindow(QWidget* window) { m_window = window; }

    const QHash<QString, QRectF>& frames() const { return m_frames; }
    std::optional<QRectF> frame(const QString& id) const;
    // The host whose shown panel follows these frames; held weakly, none by default.
    void setAnchoredPanelHost(AnchoredPanelHost* host);

    // Stores the rectangle unless it equals the stored one, and moves the host's panel anchored there.
    void setFrame(const QString& id, const QRectF& rect);
    void removeFrame(const QString& id);
    // Removes every frame whose id starts with the prefix and is not kept.
    void removeFrames(const QString& prefix, const QSet<QString>& keep);
    // The registered frame through the window in screen coordinates (bottom-left origin); none when absent.
    std::optional<QRectF> screenFrame(const QString& id) const;

    // Replaces the probe under the id.
    void registerProbe(const QString& id, QWidget* view);
    // Removes the probe under the id only while it is still that view: a probe that moved to another id, or one
    // that replaced it, stays.
    void removeProbe(const QString& id, const QWidget* view);
    // The probe's bounds through its window in screen coordinates; none without a probe or a window.
    std::optional<QRectF> probeScreenFrame(const QString& id) const;

Q_SIGNALS:
    void frameChanged(const QString& id);

private:
    QRectF toScreen(const QRectF& topLeftGlobal) const;
    void followAnchoredPanel(const QString& id);
    bool isOnScreen(const std::optional<platform::DisplayInfo>& screen) const;

    platform::Platform& m_platform;
    QPointer<QWidget> m_window;
    QHash<QString, QRectF> m_frames;
    QHash<QString, QPointer<QWidget>> m_probes;
    AnchoredPanelHost* m_host = nullptr;
    QPointer<QObject> m_hostGuard;
    bool m_hostIsWatched = false;
};

} // namespace quayline
