#pragma once

#include <QObject>

namespace platform {
class Platform;
}

namespace quayline {

// Stashes windows off every space and gives them back. Nothing is stashed until the preview panels
// hide windows.
class ActiveWindowHider : public QObject {
    Q_OBJECT
public:
    explicit ActiveWindowHider(platform::Platform& platform);
    ~ActiveWindowHider() override;

    // Moves every stashed window back to where it was and forgets it.
    void restoreHiddenWindows();
    // Brings one stashed window back onto its space.
    void restoreWindow(quint32 windowNumber);

private:
    platform::Platform& m_platform;
};

} // namespace quayline
