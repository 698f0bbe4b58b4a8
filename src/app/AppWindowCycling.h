#pragma once

#include "core/WindowCyclingProtocol.h"

namespace paneforge {
class Paneforge;
}

namespace quayline {

class ActiveWindowHider;
class QuaylineService;

// Window cycling's view of the window package, the window service and the window hider.
class AppWindowCycling final : public WindowCyclingProtocol {
public:
    AppWindowCycling(paneforge::Paneforge& facade, QuaylineService& service, ActiveWindowHider& hider);

    QList<quint32> windowsOfApp(const platform::RunningApp& app) override;
    void focusWindow(quint32 windowNumber, FocusCompletion completion) override;
    void findWindow(quint32 windowNumber, std::function<void(bool found)> completion) override;
    bool isWindowOffAllSpaces(quint32 windowNumber) override;
    void restoreStashedWindow(quint32 windowNumber) override;
    void focusFoundWindow(quint32 windowNumber, FocusCompletion completion) override;
    void centerMouseInWindow(quint32 windowNumber) override;

private:
    paneforge::Paneforge& m_facade;
    QuaylineService& m_service;
    ActiveWindowHider& m_hider;
};

} // namespace quayline
