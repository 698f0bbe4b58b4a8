#pragma once

#include <QList>
#include <QObject>

#include <optional>
#include <sys/types.h>

namespace platform {
class Platform;
}

namespace quayline {

// Why the frontmost app's windows could not be hidden.
enum class ActiveWindowHiderFailure { stashFailed, noFrontmostApp, noVisibleWindow, notOnDesktop, stashUnavailable };

// Stashes windows off every space and gives them back.
class ActiveWindowHider : public QObject {
    Q_OBJECT
public:
    explicit ActiveWindowHider(platform::Platform& platform);
    ~ActiveWindowHider() override;

    // Moves the frontmost app's visible windows into the stash space; the reason when it cannot.
    std::optional<ActiveWindowHiderFailure> hideActiveWindows();
    // Moves every stashed window back to where it was and forgets it.
    void restoreHiddenWindows();
    // Brings one stashed window back onto its space.
    void restoreWindow(quint32 windowNumber);
    // The stashed windows of one process, in stash order, and putting them all back.
    QList<quint32> stashedWindowIDs(pid_t pid) const;
    void restoreWindowsOfProcess(pid_t pid);

    struct HiddenWindow {
        quint32 windowNumber = 0;
        quint64 spaceID = 0; // the space it came from
        pid_t ownerPid = 0;
        bool operator==(const HiddenWindow&) const = default;
    };
    const QList<HiddenWindow>& hiddenWindows() const { return m_hiddenWindows; }

private:
    platform::Platform& m_platform;
    QList<HiddenWindow> m_hiddenWindows;
    std::optional<quint64> m_stashSpaceID;
};

} // namespace quayline
