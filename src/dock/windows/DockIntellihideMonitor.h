#pragma once

#include "dock/windows/WindowSample.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

namespace platform {
class Platform;
}

namespace quayline {

class SettingsChanges;

// Tells, per screen, whether a window of another application overlaps that screen's dock. Works only
// while auto-hide is on in its window-overlap mode; the presence monitor feeds it the window samples of
// every refresh. Main thread.
class DockIntellihideMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(QHash<QString, bool> overlapByScreen READ overlapByScreen NOTIFY overlapByScreenChanged)
public:
    explicit DockIntellihideMonitor(platform::Platform& platform);
    ~DockIntellihideMonitor() override;

    // Keyed by the stable screen identifier; a missing entry means nothing is known (no overlap).
    const QHash<QString, bool>& overlapByScreen() const { return m_overlapByScreen; }
    bool isActive() const { return m_isActive; }

    // The dock's frame on the screen, in screen coordinates (bottom-left origin).
    void setDockFrame(const QString& screen, const QRectF& frame);
    void removeDockFrame(const QString& screen);
    QRectF dockFrame(const QString& screen) const { return m_dockFramesByScreen.value(screen); }
    // The samples of the presence monitor's latest sweep.
    void updateWindows(const QList<WindowSample>& samples);

    void setOnStateInvalidated(std::function<void()> callback) { m_onStateInvalidated = std::move(callback); }

Q_SIGNALS:
    // Once per screen whose entry changed (and once when the map is emptied).
    void overlapByScreenChanged();

private:
    void observeSettings();
    void recomputeOverlap(const QList<QRectF>& windowFrames);
    QHash<QString, QRectF> quartzDockFrames() const;
    void invalidate();

    platform::Platform& m_platform;
    QHash<QString, bool> m_overlapByScreen;
    QHash<QString, QRectF> m_dockFramesByScreen;
    std::unique_ptr<SettingsChanges> m_settingsTask;
    bool m_isActive = false;
    std::function<void()> m_onStateInvalidated;
};

} // namespace quayline
