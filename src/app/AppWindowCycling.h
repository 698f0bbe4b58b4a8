/*
 * Gives window cycling one interface over three collaborators, with each window named by its
 * 32-bit number. The calls that focus or look for a window answer through a completion, while the
 * list of an app's windows and the test against the spaces are returned directly.
 */
#pragma once

#include "core/WindowCyclingProtocol.h"

namespace paneforge {
class Paneforge;
}

namespace platform {
class Platform;
}

namespace quayline {

class QuaylineService;

// Window cycling's view of the window package, the window service and the spaces.
class AppWindowCycling final : public WindowCyclingProtocol {
public:
    AppWindowCycling(platform::Platform& platform, paneforge::Paneforge& facade, QuaylineService& service);

    QList<quint32> windowsOfApp(const platform::RunningApp& app) override;
    void focusWindow(quint32 windowNumber, FocusCompletion completion) override;
    void findWindow(quint32 windowNumber, std::function<void(bool found)> completion) override;
    bool isWindowOffAllSpaces(quint32 windowNumber) override;
    void restoreStashedWindow(quint32 windowNumber) override;
    void focusFoundWindow(quint32 windowNumber, FocusCompletion completion) override;
    void centerMouseInWindow(quint32 windowNumber) override;

private:
    // None of the three is owned: they are held by reference and must outlive this object.
    platform::Platform& m_platform;
    paneforge::Paneforge& m_facade;
    QuaylineService& m_service;
};

} // namespace quayline
